// tests/e2e/e2e_planet_player.h
// A player of the whole game, headless, against the real server on loopback: logged in
// through the game's own result script (a name-only login), in rm_menu, with the planet
// box and button at hand, its sent frames recorded, and short ways to reach the world,
// its tiles and the placement of a held item.
#pragma once

#include "tests/support/honest_game.h"
#include "e2e_sessions_helpers.h"
#include "game/items/inventory_store.h"
#include "game/items/obj_inventory.h"
#include "game/planets/obj_tile.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "game/planets/planet_lifecycle.h"
#include "game/planets/planet_record.h"
#include "game/planets/planet_rows.h"
#include "game/players/core/game_context.h"
#include "game/players/setup/game_setup.h"
#include "game/players/login/login_screen.h"
#include "game/players/menus/obj_button_planet.h"
#include "game/players/chat/obj_chat.h"
#include "game/players/avatars/obj_other_player.h"
#include "game/players/login/obj_notification.h"
#include "game/players/login/obj_textbox.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_accounts.h"
#include "service/orb_bdb.h"
#include "service/orb_errors.h"
#include "service/orb_stores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace e2e_planets {

using e2e_sess::RecordingSockets;
using e2e_support::Server;

class Player {
public:
    // `settings`: the text of the game's settings.ini in its save folder ("" for none).
    Player(int port, std::string name, const std::string& settings = "") : name_(std::move(name)) {
        char t[] = "/tmp/planets-e2e-planet-XXXXXX";
        dir_ = ::mkdtemp(t) ? t : "";
        if (!settings.empty()) std::ofstream(dir_ + "/settings.ini") << settings;
        game.set_platform(rt::make_headless_platform());
        auto& p = game.platform();
        auto rec = std::make_unique<RecordingSockets>(std::move(p.sockets));
        sent = rec.get();
        p.sockets = std::move(rec);
        game::GameOptions o;
        o.server_host = "127.0.0.1";
        o.server_port = port;
        o.save_dir = dir_;
        o.headless = true;
        game::register_game(game, o);
        ctx = game::find_context(game);
        ctx->hooks.add_chat_line = [this](const std::string& line) { chat.push_back(line); };
        // The drawer's selection, as a test sets it.
        game.start();
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() {
        test_support::expect_no_tamper_ban(honest, ctx);
        game.game_end();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    service::Orb& orb() { return ctx->orb; }
    game::PlanetContext& planets() { return ctx->planets; }
    game::Inventory& inventory() { return ctx->items.inventory; }
    // The item in the hand: the drawer's selection.
    std::string held() { return game::inventory_selected_item(game); }
    void select(const std::string& key) {
        if (game::obj_inventory* d = game::inventory_drawer(game)) d->item = key;
    }
    int64_t id() { return orb().__player_id; }

    void frame() {
        game.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    bool run_until(const std::function<bool()>& done, int max_frames = 3000) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // A name-only login through the game's result script; true once in rm_menu.
    bool log_in() {
        if (!run_until([&] { return service::orb_info_isresponding(orb()) == 1; })) return false;
        game::LoginScreen* screen = game::find_login_screen(game);
        if (!screen) return false;
        service::orb_login_set_username(orb(), "TL_" + name_);
        service::orb_login_execute(orb(), rt::Value(static_cast<double>(screen->on_login_script)));
        return run_until([&] { return game.room() == ctx->rm_menu; });
    }

    // Registers "TL_" + name with a password and logs in with it through the game's
    // result script (an account of its own: rights from the server's settings, a player
    // store the server keeps); true once in rm_menu.
    bool register_and_log_in() {
        if (!run_until([&] { return service::orb_info_isresponding(orb()) == 1; })) return false;
        game::LoginScreen* screen = game::find_login_screen(game);
        if (!screen) return false;
        int registered = e2e_support::kNoAnswer;
        const auto on_register = orb().scripts.add("test_register", [&](const service::ScriptCall& call) {
            registered = static_cast<int>(call.args.at(0).to_number());
            return rt::Value(0.0);
        });
        service::orb_register(orb(), "TL_" + name_, "secret12", "secret12", name_ + "@planets.example", on_register);
        if (!run_until([&] { return registered != e2e_support::kNoAnswer; }) || registered != 1) {
            ADD_FAILURE() << name_ << ": registration answered " << registered;
            return false;
        }
        service::orb_login_set_username(orb(), "TL_" + name_);
        service::orb_login_set_password(orb(), "secret12");
        service::orb_login_execute(orb(), rt::Value(static_cast<double>(screen->on_login_script)));
        return run_until([&] { return game.room() == ctx->rm_menu; });
    }

    game::obj_textbox* planet_box() {
        return dynamic_cast<game::obj_textbox*>(game.instance_first(game.kinds.find("obj_textbox_planet")));
    }
    game::obj_button_planet* planet_button() {
        return dynamic_cast<game::obj_button_planet*>(game.instance_first(game.kinds.find("obj_button_planet")));
    }
    // Types the name into the planet box and presses the planet button.
    void press_planet(const std::string& name) {
        planet_box()->text = name;
        frame();
        planet_button()->press();
    }
    std::string notification() {
        auto* n = dynamic_cast<game::obj_notification*>(game.instance_first(game.kinds.find("obj_notification")));
        return n ? n->text : "";
    }
    void clear_notification() {
        if (auto* n = dynamic_cast<game::obj_notification*>(game.instance_first(game.kinds.find("obj_notification"))))
            n->text = "";
    }
    // Creates the planet from the menu and enters it; true once its record is read.
    bool create_and_enter(const std::string& name) {
        press_planet(name);
        if (!run_until([&] { return planet_button() && planet_button()->hint == game::text_enter_planet; })) return false;
        return enter(name);
    }
    // Enters from the menu; true once the record is read (and the block's release sent).
    bool enter(const std::string& name) {
        press_planet(name);
        const bool ok = run_until([&] { return world() && world()->loaded; });
        frames(2);
        return ok;
    }

    game::obj_world* world() { return game::world_find(game); }
    // The stored kind of a cell's layer in the room, as a save would write it ("" for none).
    std::string cell(game::Layer layer, int col, int row) {
        const game::PlanetLayers l = game::room_layers(game);
        const auto& rows = layer == game::Layer::block ? l.blocks : l.walls;
        const game::TileKind* k = rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
        return k ? std::string(k->name) : std::string();
    }
    int tiles() { return game.instance_number(planets().kinds.par_building); }

    // Holds `count` of the item and presses the build grid at the room point.
    void hold(const std::string& key, double count) {
        game::inventory_item_set(inventory(), rt::Value(key), rt::Value(count));
        select(key);
        ctx->globals.allowed = 1;   // the local player lifts the build lock-out once it stands
        frame();                    // the world's step shows the grid
    }
    void press_world(double x, double y) {
        game.input.mouse_x = x;
        game.input.mouse_y = y;
        if (game::obj_world* w = world()) w->on_mouse_pressed(rt::MouseButton::left);
    }

    // No save waiting: the save timer is off and no block is being opened or held open,
    // so this client holds no block lock that another client's load would wait for.
    bool saves_done() {
        for (const auto& [id, b] : orb().__bdb_cache)
            if (b.requested > 0 || b.opened) return false;
        return !world() || world()->alarm[0] < 0;
    }

    // Data-block writes (77) sent since the last call.
    std::vector<RecordingSockets::Frame> block_writes() {
        std::vector<RecordingSockets::Frame> out;
        for (auto& f : sent->take_frames())
            if (f.id == wire::msg_bdb_write) out.push_back(std::move(f));
        return out;
    }

    rt::Game game;
    game::GameContext* ctx = nullptr;
    bool honest = true;   // false in a story that tampers on purpose
    RecordingSockets* sent = nullptr;
    std::vector<std::string> chat;

private:
    std::string name_;
    std::string dir_;
};

inline bool run_all(std::initializer_list<Player*> players, const std::function<bool()>& done, int max_frames = 3000) {
    return e2e_support::run_games_until(players, [](Player& p) -> rt::Game& { return p.game; }, done, max_frames);
}

// Enters the planet while the players already on it play on: a save of theirs may hold the
// planet's record, and only their running games give its lock back. (Player::enter runs
// the entering game alone.)
inline bool enter_among(Player& p, const std::string& name, std::initializer_list<Player*> others,
                        int max_frames = 3000) {
    p.press_planet(name);
    for (int i = 0; i < max_frames && !(p.world() && p.world()->loaded); ++i) {
        p.game.frame();
        for (Player* o : others) o->game.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return p.world() && p.world()->loaded;
}

// Avatars and clicks, in a namespace of their own so that argument lookup on a Player
// does not meet the stories' own helpers of these names.
namespace clicks {

// The viewer's avatar of the player with that id; none while the viewer has not met it.
inline game::obj_other_player* avatar_of(Player& viewer, int64_t player_id) {
    game::obj_other_player* found = nullptr;
    viewer.game.with(viewer.game.kinds.find("obj_other_player"), [&](rt::Instance& i) {
        if (auto* a = dynamic_cast<game::obj_other_player*>(&i); a && a->player_id == player_id) found = a;
    });
    return found;
}
inline game::obj_other_player* avatar_of(Player& viewer, Player& other) { return avatar_of(viewer, other.id()); }

inline rt::Instance* me(Player& p) { return p.game.instance_first(p.game.kinds.find("obj_player")); }

// Puts the mouse over a point of the room, through the view as the window shows it.
inline void aim(Player& p, double room_x, double room_y) {
    const rt::View& v = p.game.views[0];
    const double ww = p.game.window_width, wh = p.game.window_height;
    if (v.enabled && ww > 0 && wh > 0) p.game.input.mouse_move((room_x - v.x) * ww / v.w, (room_y - v.y) * wh / v.h);
    else p.game.input.mouse_move(room_x, room_y);
}

// A left click at a room point: pressed in one frame, released in the next.
inline void click(Player& p, double room_x, double room_y) {
    aim(p, room_x, room_y);
    p.game.input.mouse_down(rt::MouseButton::left);
    p.frame();
    aim(p, room_x, room_y);
    p.game.input.mouse_up(rt::MouseButton::left);
    p.frame();
}

// A line of the player's chat: one the game added through the chat hook, or one in its
// chat panel (peer messages add theirs there).
inline bool has_line(Player& p, const std::string& part) {
    const auto has = [&](const std::string& l) { return l.find(part) != std::string::npos; };
    if (std::any_of(p.chat.begin(), p.chat.end(), has)) return true;
    const auto* panel = dynamic_cast<const game::obj_chat*>(p.game.instance_first(p.game.kinds.find("obj_chat")));
    return panel && std::any_of(panel->messages.begin(), panel->messages.end(), has);
}

// Waits until each game shows the other's avatar with its name, then puts B a little to
// the right of A on the ground and lets them settle; true once both stand so.
inline bool side_by_side(Player& a, Player& b, int settle_frames = 90) {
    if (!run_all({&a, &b}, [&] {
            game::obj_other_player* ba = avatar_of(a, b);
            return me(a) && me(b) && ba && !ba->username.empty() && avatar_of(b, a);
        }))
        return false;
    me(b)->set("target_x", me(a)->x + 96);
    me(b)->set("target_y", me(a)->y);
    run_all({&a, &b}, [] { return false; }, settle_frames);
    return true;
}

// Types a chat line as a player does: Enter opens the keyboard, the text is typed, Enter
// closes it and sends.
inline void press(Player& p, int key) {
    p.game.input.key_down(key);
    p.frame();
    p.game.input.key_up(key);
    p.frame();
    p.frame();
}
inline void type(Player& p, const std::string& text) {
    press(p, rt::vk::enter);
    p.game.input.type_text(text);
    p.frame();
    press(p, rt::vk::enter);
}

} // namespace clicks

// Holds the local player at a room point (it neither falls nor eases away), in no-clip.
inline void hold_player(Player& p, double x, double y) {
    rt::Instance* me = p.game.instance_first(p.game.kinds.find("obj_player"));
    ASSERT_NE(me, nullptr) << "the local player stands on the planet";
    me->x = x;
    me->y = y;
    me->set("target_x", rt::Value(x));
    me->set("target_y", rt::Value(y));
    p.ctx->globals.noclip = 1;
}

// The block's content as a plain client of the service reads it (without a lock).
inline std::vector<uint8_t> read_block(Server& server, int block) {
    e2e_sess::Player reader(server.port(), "TL_reader" + std::to_string(block));
    if (!reader.login()) return {};
    service::orb_bdb_open(reader.o(), block, false, reader.on_block);
    e2e_sess::run_all({&reader}, [&] { return !reader.opened_blocks.empty(); });
    const auto& buf = reader.o().__bdb_cache.at(block).buffer.bytes;
    std::vector<uint8_t> out(buf.begin(), buf.end() - 1);
    service::orb_bdb_close(reader.o(), block);
    e2e_sess::round_trip({&reader}, reader);
    return out;
}

inline int slot_of_planet(Player& p, const std::string& name) {
    return std::stoi(service::orb_ini_game_read(p.orb(), "planet_bdb_index", name).to_string());
}

// The planet's record as the service stores it, read through the index p's mirror holds.
inline game::PlanetRecord stored_record(Player& p, Server& server, const std::string& name) {
    return game::decode_planet_record(read_block(server, slot_of_planet(p, name))).record;
}

// Runs the players until none of them has a save waiting or in flight, then a few frames
// more so the closing writes and lock releases are sent.
inline bool settle(std::initializer_list<Player*> players, int max_frames = 3000) {
    const bool done = run_all(players, [players] {
        for (Player* p : players)
            if (!p->saves_done()) return false;
        return true;
    }, max_frames);
    for (int i = 0; i < 10; ++i)
        for (Player* p : players) p->frame();
    return done;
}

// Two players on one planet: A creates it under `created` and B enters it by `entered`
// (the same name, perhaps in other letters); both players are held apart above the ground.
struct TwoOnOnePlanet : ::testing::Test {
    TwoOnOnePlanet(const char* name_a, const char* name_b, std::string created, std::string entered)
        : a(server.port(), name_a), b(server.port(), name_b), created_(std::move(created)),
          entered_(std::move(entered)) {}

    void SetUp() override {
        ASSERT_GT(server.port(), 0) << "the server did not start";
        ASSERT_TRUE(a.log_in());
        ASSERT_TRUE(a.create_and_enter(created_));
        ASSERT_TRUE(b.log_in());
        ASSERT_TRUE(b.enter(entered_));
        ASSERT_TRUE(run_all({&a, &b}, [&] {
            return a.planets().session_requests == 0 && b.planets().session_requests == 0 &&
                   a.game.instance_first(a.game.kinds.find("obj_player")) &&
                   b.game.instance_first(b.game.kinds.find("obj_player"));
        }));
        hold_player(a, 400, 110);
        hold_player(b, 600, 110);
    }

    Server server;
    Player a, b;

private:
    std::string created_, entered_;
};

} // namespace e2e_planets
