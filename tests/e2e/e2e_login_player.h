// tests/e2e/e2e_login_player.h
// A player at the login screen: the whole game as `planets` starts it, headless, against
// the real server on loopback, with a save folder of its own, driven by scripted input
// in the runner's format (frame numbers relative to now: "+N mouse X Y").
#pragma once

#include "tests/support/honest_game.h"
#include "game/players/core/game_context.h"
#include "game/players/setup/game_setup.h"
#include "game/players/login/login_results.h"
#include "game/players/login/login_screen.h"
#include "game/players/login/obj_button_login.h"
#include "game/players/login/obj_checkbox_no_account.h"
#include "game/players/login/obj_notification.h"
#include "game/players/login/obj_textbox.h"
#include "runtime/app_runner.h"
#include "runtime/dialogs.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace e2e_login {

class Player {
public:
    Player(int port, std::string save_dir) : save_dir_(std::move(save_dir)) {
        game.set_platform(rt::make_headless_platform());
        game::GameOptions o;
        o.server_host = "127.0.0.1";
        o.server_port = port;
        o.save_dir = save_dir_;
        o.headless = true;
        game::register_game(game, o);
        ctx = game::find_context(game);
        game.start();
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() {
        test_support::expect_no_tamper_ban(honest, ctx);
        game.game_end();   // logs out, as closing the game does
    }

    service::Orb& orb() { return ctx->orb; }
    void frame() {
        script_.apply(game);
        game.frame();
        if (loading() == 1) saw_loading = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Whether the Continue button's spinner turned at the end of some frame: the answer can
    // come back within the frames of the press itself, so this is what a test can rely on.
    bool saw_loading = false;
    // Runs frames until the condition holds: a bounded wait, never a timing assertion.
    bool run_until(const std::function<bool()>& done, int max_frames = 3000) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool at_login_screen() {
        return run_until([&] { return game.room() == ctx->rm_login && service::orb_info_isresponding(orb()) == 1; });
    }
    // Plays a script whose frame numbers count from the next frame ("+1 ..."), to its end.
    void play(const std::string& relative) {
        std::istringstream in(relative);
        std::string line, absolute;
        int64_t last = game.frame_count();
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            const auto space = line.find(' ');
            const int64_t at = game.frame_count() + std::stoll(line.substr(1, space - 1));
            last = std::max(last, at);
            absolute += "frame " + std::to_string(at) + line.substr(space) + "\n";
        }
        std::string error;
        ASSERT_TRUE(script_.parse(absolute, error)) << error;
        while (game.frame_count() <= last + 1) frame();
    }
    // The script of a click on the middle of an instance of the kind.
    std::string click(const char* kind, double dx, double dy) {
        rt::Instance* i = game.instance_first(game.kinds.find(kind));
        if (!i) return "";
        std::ostringstream s;
        s << "+1 mouse " << i->x + dx << " " << i->y + dy << "\n+2 press left\n";
        return s.str();
    }
    // Clicks a text box and types the text into it.
    void type_into(const char* kind, const std::string& text) {
        play(click(kind, 128, 24) + "+4 type " + text + "\n");
    }
    void tick_no_account() { play(click("obj_checkbox_no_account", 16, 16)); }
    void press_continue() { play(click("obj_button_login", 128, 28)); }

    std::string notification() {
        auto* n = dynamic_cast<game::obj_notification*>(game.instance_first(game.kinds.find("obj_notification")));
        return n ? n->text : "";
    }
    void clear_notification() {
        if (auto* n = dynamic_cast<game::obj_notification*>(game.instance_first(game.kinds.find("obj_notification"))))
            n->text = "";
    }
    bool shows(const std::string& text, int max_frames = 3000) {
        return run_until([&] { return notification() == text; }, max_frames);
    }
    int loading() {
        auto* b = dynamic_cast<game::obj_button_login*>(game.instance_first(game.kinds.find("obj_button_login")));
        return b ? b->loading : -1;
    }
    std::string box_text(const char* kind) { return game::textbox_text(game, kind); }
    bool asked(const std::string& text) {
        const auto* d = dynamic_cast<const rt::ScriptedDialogs*>(game.platform().dialogs.get());
        if (!d) return false;
        for (const auto& a : d->asked())
            if (a.text == text) return true;
        return false;
    }

    rt::Game game;
    game::GameContext* ctx = nullptr;
    bool honest = true;   // false in a story that tampers on purpose

private:
    std::string save_dir_;
    rt::InputScript script_;
};

// Registers a new account through the screen (the no-account box ticked, the e-mail
// typed), then logs in with it; true when the player reached rm_menu.
inline bool register_and_log_in(Player& p, const std::string& name, const std::string& password,
                                const std::string& email) {
    p.type_into("obj_textbox_username", name);
    p.type_into("obj_textbox_password", password);
    p.tick_no_account();
    p.type_into("obj_textbox_email", email);
    p.press_continue();
    if (!p.shows(game::register_success_text(name))) return false;
    p.tick_no_account();
    p.press_continue();
    return p.run_until([&] { return p.game.room() == p.ctx->rm_menu; });
}

} // namespace e2e_login
