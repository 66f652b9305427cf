// tests/planets/planet_game.h
// The whole game as `planets` registers it, headless and without a service (the port
// refuses), with the service's answers played by the test: store entries put straight
// into the client's mirrors, a block's content handed to its callback as if it had
// arrived, session answers counted off. Optionally drawn to an off-screen canvas.
#pragma once

#include "game/items/obj_inventory.h"
#include "game/planets/obj_tile.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "game/planets/planet_lifecycle.h"
#include "game/planets/planet_rows.h"
#include "runtime/platform.h"
#include "service/orb_bdb.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace planet_test {

// Sockets that take every byte and deliver none: the client believes itself connected
// and logged in, and what it sends is kept for the test.
class SilentSockets final : public rt::Sockets {
public:
    int create() override { return 1; }
    void destroy(int) override {}
    void set_connect_timeout_ms(int) override {}
    bool connect(int, const std::string&, int) override { return true; }
    int64_t send(int, const void* data, size_t n) override {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n);
        return static_cast<int64_t>(n);
    }
    std::string resolve(const std::string&) override { return "127.0.0.1"; }
    void poll(rt::Game&) override {}
    std::vector<uint8_t> bytes;
};

class PlanetGame : public test_support::HeadlessGame {
public:
    explicit PlanetGame(bool with_canvas = false) : HeadlessGame("planet") {
        auto s = std::make_unique<SilentSockets>();
        sockets = s.get();
        game.platform().sockets = std::move(s);
        register_planets();
        ctx->hooks.add_chat_line = [this](const std::string& s) { chat.push_back(s); };
        ctx->hooks.notify = [this](const std::string& s) { notes.push_back(s); };
        start(with_canvas);
        frame(3);
        service::Orb& c = orb();
        c.__socket_connected = 1;
        c.__connection_accepted = 1;
        c.__loggedin = 1;
        c.__player_id = own_id;
        c.__name = "tester";
    }
    service::Orb& orb() { return ctx->orb; }
    game::PlanetContext& planets() { return ctx->planets; }
    game::Inventory& inventory() { return ctx->items.inventory; }
    // The item in the hand: the drawer's selection.
    std::string held() { return game::inventory_selected_item(game); }
    void select(const std::string& key) {
        if (game::obj_inventory* d = game::inventory_drawer(game)) d->item = key;
    }

    // A store entry as the service would have pushed it.
    void game_entry(const std::string& section, const std::string& key, const rt::Value& v) {
        orb().__ini_game[section + ">" + key] = v;
    }
    void player_entry(const std::string& section, const std::string& key, const rt::Value& v) {
        orb().__ini_player[section + ">" + key] = v;
    }

    // Hands the content to the block's pending open as if it had arrived, and runs its
    // callback; false when nothing waits for that block.
    bool deliver(int block, const std::vector<uint8_t>& content) {
        auto it = orb().__bdb_cache.find(block);
        if (it == orb().__bdb_cache.end() || it->second.requested == 0) return false;
        service::OrbBlock& b = it->second;
        b.requested = 0;
        b.opened = 1;
        b.locked = b.lock_asked ? 1 : 0;
        b.buffer.bytes.assign(content.begin(), content.end());
        b.buffer.bytes.resize(content.size() + 1);
        b.buffer.pos = 0;
        orb().scripts.call(b.callback_open, service::ScriptCall{{rt::Value(static_cast<double>(block))}, nullptr});
        return true;
    }
    bool waiting(int block) {
        auto it = orb().__bdb_cache.find(block);
        return it != orb().__bdb_cache.end() && it->second.requested > 0;
    }
    // What the last write to the block left in its buffer (the record a save wrote).
    std::vector<uint8_t> written(int block) { return orb().__bdb_cache.at(block).buffer.bytes; }

    // Puts the player on a planet whose record is `content`, in slot `slot`: the index
    // entries, the play room, the session answered, the record loaded.
    void play(const std::string& name, int slot, const std::vector<uint8_t>& content) {
        game_entry("planet_bdb_index", name, rt::Value(std::to_string(slot)));
        game_entry("bdb_planet_index", std::to_string(slot), rt::Value(name));
        ctx->globals.planet_name = name;
        planets().session_requests = 0;
        game.room_goto(ctx->rm_play);
        frame();
        ASSERT_TRUE(deliver(slot, content)) << "the world asked for its record";
        frame();
    }

    // Puts the local player at (x, y) and holds it there (no easing, no falling).
    rt::Instance* put_player(double x, double y) {
        rt::Instance* p = game.instance_first(game.kinds.find("obj_player"));
        if (!p) return nullptr;
        p->x = x;
        p->y = y;
        p->set("target_x", rt::Value(x));
        p->set("target_y", rt::Value(y));
        ctx->globals.noclip = 1;
        return p;
    }

    game::obj_world* world() { return game::world_find(game); }
    std::string cell(game::Layer layer, int col, int row) {
        const game::PlanetLayers l = game::room_layers(game);
        const auto& rows = layer == game::Layer::block ? l.blocks : l.walls;
        const game::TileKind* k = rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
        return k ? std::string(k->name) : std::string();
    }
    int tiles() { return game.instance_number(planets().kinds.par_building); }

    static constexpr int64_t own_id = 7;
    SilentSockets* sockets = nullptr;
    std::vector<std::string> chat, notes;
};

} // namespace planet_test
