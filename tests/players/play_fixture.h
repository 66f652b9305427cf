// tests/players/play_fixture.h
// A game registered as `planets` registers it, headless with no service (the port
// refuses), moved into a test room of block tiles: a floor of `par_block` tiles along the
// bottom row, a wall, a column of passable tiles and a strip of ice, laid out by a picture
// of characters. The tile kinds are the test's own stand-ins, children of the groups
// `par_block` and `par_passable` that the player collides with.
#pragma once

#include "game/players/avatars/obj_player.h"
#include "runtime/grid.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace play_test {

class test_tile final : public rt::Instance {};

// One cell a character: '#' block, 'p' passable, 'i' ice (a block), '.' empty.
struct RoomPicture {
    std::vector<std::string> rows;
};

// An empty room of 48 x 21 cells with a floor along its bottom row.
inline RoomPicture floor_room() {
    RoomPicture p;
    p.rows.assign(21, std::string(48, '.'));
    p.rows[20] = std::string(48, '#');
    return p;
}

class PlayGame : public test_support::HeadlessGame {
public:
    // in_play_room: the tiles are made in rm_play itself (where the HUD acts) rather than
    // in a room of the test's own.
    explicit PlayGame(const RoomPicture& picture, bool with_canvas = false, bool in_play_room = false)
        : HeadlessGame("play") {
        register_planets();
        add_tile_kinds();
        rt::RoomInfo room;
        room.name = "rm_test_blocks";
        room.width = 48 * rt::grid_cell;
        room.height = 32 * rt::grid_cell;
        room.background = rt::make_color_rgb(120, 170, 230);
        for (size_t r = 0; r < picture.rows.size(); ++r)
            for (size_t col = 0; col < picture.rows[r].size(); ++col) {
                const char ch = picture.rows[r][col];
                const rt::KindIndex k = ch == '#' ? block : ch == 'p' ? passable : ch == 'i' ? ice : rt::kind_none;
                if (k != rt::kind_none)
                    room.instances.push_back({k, double(col) * rt::grid_cell, double(r) * rt::grid_cell});
            }
        test_room = game.rooms.add(std::move(room));
        start(with_canvas);
        frame(3);
        game.room_goto(in_play_room ? ctx->rm_play : test_room);
        frame();
        if (in_play_room) {
            for (const auto& t : game.rooms.get(test_room)->instances) game.instance_create(t.x, t.y, t.kind);
            game.views[0].enabled = true;
        }
    }
    // Creates the local player standing with its feet on the given cell row, at a column.
    game::obj_player* spawn(int col, int row) {
        auto* p = game.instance_create_as<game::obj_player>(col * 32.0, row * 32.0 - 32, game.kinds.find("obj_player"));
        return p;
    }
    game::obj_player* player() {
        return dynamic_cast<game::obj_player*>(game.instance_first(game.kinds.find("obj_player")));
    }
    void hold(int key) { game.input.key_down(key); }
    void let_go(int key) { game.input.key_up(key); }
    // One press of a key: down for a frame, then up for a frame.
    void tap(int key) {
        hold(key);
        frame();
        let_go(key);
        frame();
    }
    int test_room = -1;
    rt::KindIndex par_block = rt::kind_none, par_passable = rt::kind_none, block = rt::kind_none,
                  passable = rt::kind_none, ice = rt::kind_none;

private:
    rt::SpriteId tile_sprite(const char* name, rt::Color c) {
        rt::SpriteInfo s;
        s.name = name;
        s.width = s.height = 32;
        s.painter = [c](rt::Pixmap& p, int) {
            p.fill(rt::Pixmap::rgba(c));
            p.outline_rect(0, 0, 32, 32, rt::Pixmap::rgba(rt::make_color_rgb(40, 30, 20)));
        };
        return game.sprites.add(std::move(s));
    }
    rt::KindIndex tile_kind(const char* name, rt::KindIndex parent, rt::SpriteId sprite) {
        rt::KindInfo k;
        k.name = name;
        k.parent = parent;
        k.sprite = sprite;
        k.make = [] { return std::make_unique<test_tile>(); };
        return game.kinds.add(std::move(k));
    }
    void add_tile_kinds() {
        par_block = game.kinds.find("par_block");
        if (par_block == rt::kind_none) par_block = tile_kind("par_block", rt::kind_none, -1);
        par_passable = game.kinds.find("par_passable");
        if (par_passable == rt::kind_none) par_passable = tile_kind("par_passable", rt::kind_none, -1);
        block = tile_kind("obj_test_block", par_block, tile_sprite("spr_test_block", rt::make_color_rgb(140, 92, 56)));
        passable = tile_kind("obj_test_passable", par_passable,
                             tile_sprite("spr_test_passable", rt::make_color_rgb(180, 130, 70)));
        ice = game.kinds.find("obj_block_ic");
        if (ice == rt::kind_none)
            ice = tile_kind("obj_block_ic", par_block, tile_sprite("spr_test_ice", rt::make_color_rgb(150, 210, 246)));
    }
};

} // namespace play_test
