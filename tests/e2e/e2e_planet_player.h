// tests/e2e/e2e_planet_player.h
// A player of the whole game, headless, against the real server on loopback: logged in
// through the game's own result script (a name-only login), in rm_menu, with the planet
// box and button at hand, its sent frames recorded, and short ways to reach the world,
// its tiles and the placement of a held item.
#pragma once

#include "e2e_sessions_helpers.h"
#include "game/items/inventory_store.h"
#include "game/items/obj_inventory.h"
#include "game/planets/obj_tile.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "game/planets/planet_lifecycle.h"
#include "game/planets/planet_rows.h"
#include "game/players/core/game_context.h"
#include "game/players/setup/game_setup.h"
#include "game/players/login/login_screen.h"
#include "game/players/menus/obj_button_planet.h"
#include "game/players/login/obj_notification.h"
#include "game/players/login/obj_textbox.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_accounts.h"
#include "service/orb_errors.h"
#include "service/orb_stores.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace e2e_planets {

using e2e_sess::RecordingSockets;
using e2e_support::Server;

class Player {
public:
    Player(int port, std::string name) : name_(std::move(name)) {
        char t[] = "/tmp/planets-e2e-planet-XXXXXX";
        dir_ = ::mkdtemp(t) ? t : "";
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
    RecordingSockets* sent = nullptr;
    std::vector<std::string> chat;

private:
    std::string name_;
    std::string dir_;
};

inline bool run_all(std::initializer_list<Player*> players, const std::function<bool()>& done, int max_frames = 3000) {
    return e2e_support::run_games_until(players, [](Player& p) -> rt::Game& { return p.game; }, done, max_frames);
}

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
