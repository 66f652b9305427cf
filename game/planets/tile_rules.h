// game/planets/tile_rules.h
// The rules that run on the acting player's client only: what one break reward gives
// (on_break), what one placement gives (on_build), what the editing tool edits
// (on_wrench), and how experience turns into levels (on_level). They change the player's
// own stores and inventory; what the others must learn (a lock placed or broken) goes to
// everyone on the planet as peer messages.
#pragma once

#include "runtime/game.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace game {

// The rules' random draws: a whole number from lo to hi, both ends included. The game
// draws from the platform's random numbers; tests hand each value in turn.
using RuleDraw = std::function<int64_t(int64_t lo, int64_t hi)>;
RuleDraw platform_draw(rt::Game& g);

// Tile numbers the rules know by name.
inline constexpr int tile_land_lock = 149, tile_ruby_lock = 155, tile_emerald_flag = 170;
inline constexpr int tile_sign = 151, tile_gold = 154, tile_dirt_seed_harvest = 200;
inline constexpr int tile_portal = 183, tile_gingerbread = 184;
// The bedrock under the spawn block is no item; its break reward carries this number.
inline constexpr int tile_bedrock_under_spawn = 92;

inline constexpr int xp_per_action = 25;         // on_level's maximum for a break or a placement
inline constexpr int lock_lockout_frames = 90;   // no placing for this long after a lock
inline constexpr std::size_t sign_text_max = 64; // characters
inline constexpr std::size_t portal_text_max = 10;

// Quest numbers of "quests" "current" that these rules advance.
inline constexpr int quest_break = 1, quest_level = 3, quest_place = 4;

// One break reward of the tile number; `code` is the broken tile's code.
void on_break(rt::Game& g, int tile, const std::string& code, const RuleDraw& draw);
// One placement of the item key.
void on_build(rt::Game& g, const std::string& key, const RuleDraw& draw);
// The editing tool on a tile: the sign, portal and gingerbread texts.
void on_wrench(rt::Game& g, int tile, const std::string& code);
// Adds 0 to `max` experience; a level-up when level × 100 < xp.
void on_level(rt::Game& g, int max, const RuleDraw& draw);

// The sign's text as stored: its first 64 characters; a multi-byte character is kept
// whole or not at all.
std::string sign_text_cut(std::string_view typed);
// A destination as stored: only A-Z, a-z and 0-9, then the first 10 of those.
std::string portal_text_filter(std::string_view typed);

} // namespace game
