// tests/planets/tile_fixture.h
// A loaded planet of the whole game without a service, with tiles put on free cells, the
// button held on them frame by frame as the local player's step hands it over, and the
// rules' random draws handed in one by one.
#pragma once

#include "planet_game.h"

#include "game/items/inventory_store.h"
#include "game/planets/planet_record.h"
#include "game/planets/tile_break.h"
#include "game/planets/tile_rules.h"
#include "game/players/hud/obj_gui.h"
#include "runtime/dialogs.h"

#include <deque>
#include <utility>

namespace tile_test {

// The rules' draws: the queued values in turn, then the low end of each range.
struct Draws {
    std::deque<int64_t> values;
    std::vector<std::pair<int64_t, int64_t>> asked;
    game::RuleDraw fn() {
        return [this](int64_t lo, int64_t hi) {
            asked.emplace_back(lo, hi);
            if (values.empty()) return lo;
            const int64_t v = values.front();
            values.pop_front();
            return v;
        };
    }
};

class TileGame : public planet_test::PlanetGame {
public:
    explicit TileGame(bool with_canvas = false) : PlanetGame(with_canvas) {
        play("EARTH", 0, game::encode_planet_record(game::planet_template(game::PlanetTemplate::planet)));
        select("break_tool");
        frame();
    }
    // Without the local player the world shows the planet through a fixed, unzoomed view.
    void without_player() {
        game.with(game.kinds.find("obj_player"), [&](rt::Instance& i) { game.instance_destroy(i.id); });
        game.with(game.kinds.find("obj_gui"), [](rt::Instance& i) {
            if (auto* gui = dynamic_cast<game::obj_gui*>(&i)) {
                gui->target_zoom_w = 1408;
                gui->target_zoom_h = 800;
            }
        });
        game.views[0].w = 1408;
        game.views[0].h = 800;
        frame();
    }

    game::obj_tile* put(const std::string& kind, double x, double y) {
        const game::TileKind* k = game::tile_kind_by_name(kind);
        return k ? game::tile_create(game, *k, x, y) : nullptr;
    }
    // The button held on the cell's centre for one frame, the player standing on the cell.
    game::obj_tile* hold(double x, double y, double power = 0.25, bool pressed = false) {
        return hold_from(x, y, x, y, power, pressed);
    }
    game::obj_tile* hold_from(double x, double y, double px, double py, double power = 0.25, bool pressed = false) {
        game::TileHold h;
        h.x = x + 16;
        h.y = y + 16;
        h.player_x = px;
        h.player_y = py;
        h.power = power;
        h.pressed = pressed;
        game::obj_tile* t = game::tiles_hold(game, h, draws.fn());
        frame();
        return t;
    }
    game::obj_tile* at(const std::string& kind, double x, double y) {
        game::obj_tile* found = nullptr;
        game.with(game.kinds.find(kind), [&](rt::Instance& i) {
            if (i.x == x && i.y == y) found = dynamic_cast<game::obj_tile*>(&i);
        });
        return found;
    }
    double count(const std::string& key) { return game::inventory_item_get(inventory(), rt::Value(key)); }
    double status(const std::string& key) {
        auto it = orb().__ini_player.find("status>" + key);
        return it == orb().__ini_player.end() ? 0 : it->second.to_number();
    }
    rt::ScriptedDialogs& dialogs() { return dynamic_cast<rt::ScriptedDialogs&>(*game.platform().dialogs); }
    // A stand-in pick-up kind, so scattered gems can be counted.
    rt::KindIndex gem_kind() {
        rt::KindIndex k = game.kinds.find("obj_gem");
        if (k == rt::kind_none) k = game.kinds.add<rt::Instance>("obj_gem");
        return k;
    }

    Draws draws;
};

} // namespace tile_test
