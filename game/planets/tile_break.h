// game/planets/tile_break.h
// Breaking and editing tiles with the button held. The local player's step hands over,
// on every frame on which the left button (or a touch) is held, the held point, the
// player's position and the breaking power; the front tile under the point that passes
// the checks takes it:
//   1. the player stands in the tile's reach box (x − 96 to x + 128, y likewise, edges in);
//   2. a cover-checked wall has no block or decoration over it;
//   3. the drawer is not being dragged; 4. the player has access; 5. the tile is not broken;
//   and the spawn block and its bedrock only for the privileged names.
// The first touch (progress 0) clears every tile's progress and marks this one with 0.1;
// the breaking tool then adds 0.2 + power per frame and breaks the tile above 10: the
// removal goes to everyone on the planet, the rewards are granted, the save timer armed.
// The editing tool edits on the frame the button went down. A kind adds steps of its own
// at the stages of obj_tile::on_hold (before any check, before the access check, after
// the checks, at a completed break, after the tools).
//
// Only the front tile takes a frame, so two tiles that share the point (a block and a
// wall without the cover check behind it) break one after the other instead of clearing
// each other's progress on every frame.
#pragma once

#include "game/planets/tile_kinds.h"
#include "game/planets/tile_rules.h"
#include "runtime/game.h"

#include <cstdint>

namespace game {

class obj_tile;

inline constexpr double break_speed_base = 0.2;
inline constexpr double break_first_touch = 0.1;
inline constexpr double break_threshold = 10;
inline constexpr int break_reset_frames = 360;
inline constexpr double reach_before = 96, reach_after = 128;
inline constexpr int p2p_tile_removed = 2;
// The Moon Rock's bonus: one draw from 1 to 2999 per break; 1234 gives a Golden Moon Rock.
inline constexpr int moon_bonus_range = 2999, moon_bonus_win = 1234;

struct TileHold {
    double x = 0, y = 0;               // the held point, room coordinates
    double player_x = 0, player_y = 0; // the local player's position
    double power = 0;                  // breaking power (`weapon_power`)
    bool pressed = false;              // the button went down on this frame
};

// The held button on the front tile under the point; the tile that took it, or null.
obj_tile* tiles_hold(rt::Game& g, const TileHold& h, const RuleDraw& draw);
obj_tile* tiles_hold(rt::Game& g, const TileHold& h);
// The held button on one tile; false when a check refused it (nothing changed then).
bool tile_hold(obj_tile& t, const TileHold& h, const RuleDraw& draw);

// The number of rewards of one break for a draw r from 0 to odds.total() − 1: the first
// `zero` values give none, the next `one` values one, the rest two.
int reward_count(const RewardOdds& odds, int64_t r);

// The tile number that a tile's break rewards carry (92 for the bedrock under the spawn).
int tile_reward_number(const TileKind& kind);

} // namespace game
