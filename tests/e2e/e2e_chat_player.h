// tests/e2e/e2e_chat_player.h
// A player of the chat stories: the whole game as `planets` starts it, headless, against
// the real server on loopback. It registers and logs in through the service with the
// login screen's own result script (so the game's login gates and name handling run),
// then enters a planet: the planet's session by tag and rm_play with its world object
// and chat panel. Where the local player is not built by the game yet, a bare instance
// of that name stands in, carrying the variables the chat reads and writes.
#pragma once

#include "tests/support/honest_game.h"
#include "../support/e2e_client.h"
#include "../support/e2e_server.h"
#include "game/planets/obj_world.h"
#include "game/players/core/game_context.h"
#include "game/players/setup/game_setup.h"
#include "game/players/login/login_screen.h"
#include "game/players/chat/obj_chat.h"
#include "runtime/app_runner.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_accounts.h"
#include "service/orb_errors.h"
#include "service/orb_others.h"
#include "service/orb_sessions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace e2e_chat {

using e2e_support::Server;

// The server's settings: cheap password hashing, and the moderator account.
inline constexpr const char* kConfig = "[accounts]\nhash_iterations = 1000\n[rights]\nTL_moderator = 1\n";

class stand_in final : public rt::Instance {};

// A peer message as the game handled it, and where the local player was asked to go
// right after the handler ran.
struct Seen {
    int kind = 0;
    int64_t sender = 0;
    std::vector<rt::Value> values;
    double target_x = 0, target_y = 0;
};

class GamePlayer {
public:
    GamePlayer(int port, std::string name_, bool with_canvas = false, const std::string& settings = "")
        : name(std::move(name_)) {
        char t[] = "/tmp/planets-e2e-chat-XXXXXX";
        dir_ = ::mkdtemp(t) ? t : "";
        if (!settings.empty()) std::ofstream(dir_ + "/settings.ini") << settings;
        game.set_platform(rt::make_headless_platform());
        game::GameOptions o;
        o.server_host = "127.0.0.1";
        o.server_port = port;
        o.save_dir = dir_;
        o.headless = true;
        game::register_game(game, o);
        for (const char* kind : {"obj_player"})
            if (game.kinds.find(kind) == rt::kind_none) game.kinds.add<stand_in>(kind);
        ctx = game::find_context(game);
        auto shown = ctx->hooks.notify;
        ctx->hooks.notify = [this, shown](const std::string& text) {
            notes.push_back(text);
            if (shown) shown(text);
        };
        ctx->hooks.on_p2p = [this](double kind, double sender, const std::vector<rt::Value>& values) {
            Seen s{static_cast<int>(kind), static_cast<int64_t>(sender), values};
            if (rt::Instance* p = player()) {
                s.target_x = p->get("target_x").to_number();
                s.target_y = p->get("target_y").to_number();
            }
            seen.push_back(std::move(s));
        };
        if (with_canvas) {
            runner_ = std::make_unique<rt::HeadlessRunner>(game);
            runner_->start();
        } else {
            game.start();
        }
    }
    GamePlayer(const GamePlayer&) = delete;
    GamePlayer& operator=(const GamePlayer&) = delete;
    ~GamePlayer() {
        test_support::expect_no_tamper_ban(honest, ctx);
        game.game_end();
        runner_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    service::Orb& o() { return ctx->orb; }
    int64_t id() { return o().__player_id; }
    void frame() {
        if (runner_) runner_->run(1);
        else game.frame();
    }
    bool run_until(const std::function<bool()>& done, int max_frames = 3000) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // Registers "TL_" + name and logs in; true once the game reached rm_menu.
    bool log_in() {
        if (!run_until([&] { return game.room() == ctx->rm_login && service::orb_info_isresponding(o()) == 1; })) {
            ADD_FAILURE() << name << ": no login screen with a service";
            return false;
        }
        int registered = e2e_support::kNoAnswer;
        const auto on_register = o().scripts.add("test_register", [&](const service::ScriptCall& call) {
            registered = static_cast<int>(call.args.at(0).to_number());
            return rt::Value(0.0);
        });
        service::orb_register(o(), "TL_" + name, "secret12", "secret12", name + "@planets.example", on_register);
        if (!run_until([&] { return registered != e2e_support::kNoAnswer; }) || registered != 1) {
            ADD_FAILURE() << name << ": registration answered " << registered;
            return false;
        }
        service::orb_login_set_username(o(), "TL_" + name);
        service::orb_login_set_password(o(), "secret12");
        service::orb_login_execute(o(), static_cast<double>(game::find_login_screen(game)->on_login_script));
        return run_until([&] { return game.room() == ctx->rm_menu; });
    }

    // Joins the planet's session and goes to rm_play; true once the session is joined.
    bool enter(const std::string& planet) {
        service::orb_session_create_ext(o(), 1, planet);
        if (!run_until([&] { return service::orb_session_current_id(o()) != 0; })) return false;
        ctx->globals.planet_name = planet;
        game.room_goto(ctx->rm_play);
        frame();
        if (game.room() != ctx->rm_play || !chat()) return false;
        if (!world()) game.instance_create(0, 0, game.kinds.find("obj_world"));
        if (!player()) game.instance_create(320, 256, game.kinds.find("obj_player"));
        world()->planet_owner = "";
        world()->admin = 0;
        player()->set("username", rt::Value(service::orb_self_name(o())));
        ctx->globals.access = 1;
        return true;
    }

    game::obj_chat* chat() {
        return dynamic_cast<game::obj_chat*>(game.instance_first(game.kinds.find("obj_chat")));
    }
    game::obj_world* world() { return game::world_find(game); }
    int tiles() { return game.instance_number(ctx->planets.kinds.par_building); }
    rt::Instance* player() { return game.instance_first(game.kinds.find("obj_player")); }
    rt::OffscreenCanvas* canvas() { return runner_ ? &runner_->canvas() : nullptr; }

    // The history, newest first, without its empty lines.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        if (game::obj_chat* c = chat())
            for (const auto& l : c->messages)
                if (!l.empty()) out.push_back(l);
        return out;
    }
    int count_line(const std::string& text) {
        int n = 0;
        for (const auto& l : lines()) n += l == text ? 1 : 0;
        return n;
    }
    bool has_line(const std::string& text) { return count_line(text) > 0; }
    bool noted(const std::string& text) {
        for (const auto& n : notes)
            if (n == text) return true;
        return false;
    }
    int seen_count(int kind) {
        int n = 0;
        for (const auto& s : seen) n += s.kind == kind ? 1 : 0;
        return n;
    }
    // Types a line into the chat as a player does: Enter opens the keyboard, the text is
    // typed, Enter closes it and sends.
    void type(const std::string& text) {
        press(rt::vk::enter);
        game.input.type_text(text);
        frame();
        press(rt::vk::enter);
    }
    void press(int key) {
        game.input.key_down(key);
        frame();
        game.input.key_up(key);
        frame();
        frame();
    }

    std::string name;
    rt::Game game;
    game::GameContext* ctx = nullptr;
    bool honest = true;   // false in a story that tampers on purpose
    std::vector<std::string> notes;
    std::vector<Seen> seen;

private:
    std::string dir_;
    std::unique_ptr<rt::HeadlessRunner> runner_;
};

// Frames of every player until done() holds (bounded).
inline bool run_all(std::initializer_list<GamePlayer*> players, const std::function<bool()>& done,
                    int max_frames = 3000) {
    return e2e_support::run_games_until(
        players, [](GamePlayer& p) -> GamePlayer& { return p; }, done, max_frames);
}

} // namespace e2e_chat
