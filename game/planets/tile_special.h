// game/planets/tile_special.h
// The tile kinds of the planet's start and ownership that differ from the common tile:
//   obj_block_qq (spawn block) and obj_block_br (the bedrock under it): only the
//     privileged names break or edit them; `dest` 1 removes them at their next step (no
//     message, no gems); the spawn block arms the world's save 3 frames after its creation.
//   obj_block_sl (small flag): draws the green 3 × 3-cell square around itself.
// The Land Lock is a common tile; its ownership lives in the rules and the world.
#pragma once

#include "game/planets/obj_tile.h"

namespace game {

class obj_spawn_tile final : public obj_tile {
public:
    void on_create() override;
    void on_step() override;
    bool takes_hold() const override;

    int dest = 0;

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
    bool set_own(std::string_view key, const rt::Value& v) override;
};

class obj_small_flag final : public obj_tile {
public:
    void on_draw(rt::Canvas& c) override;
};

// Binds the classes to their kinds; after register_tile_kinds.
void register_special_tiles(rt::Game& g);

// Whether the local player's name is privileged (the planets' hook; nobody without it).
bool own_name_privileged(rt::Game& g);

} // namespace game
