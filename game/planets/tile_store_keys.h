// game/planets/tile_store_keys.h
// The game-store keys of what special tiles remember, and the one clock rule of the tiles
// that wait on the service clock (the ATM, the seeds).
//
// Keys are joined without separators, as the entries are stored:
//   planet name + tile code        "sign_text", "portal_text", "gingerbread"
//   slot "_" x "_" y               "itembox", "chest", "chestamount"
//   Base64(decimal slot) + x + y   "time"
//   planet name + "S" + x + y      "seeds"
//   planet name + kind + x + y     "drop"
// The slot keys carry separators: joined bare, slot 1 at (320, 0) and slot 132 at (0, 0)
// would both be 13200, and two planets would share one display block's or chest's entry.
// The Base64 form of "time" cannot collide that way (each group of four starts with a
// letter, x with a digit), so it stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace game {

inline constexpr std::string_view section_sign_text = "sign_text";
inline constexpr std::string_view section_portal_text = "portal_text";
inline constexpr std::string_view section_gingerbread = "gingerbread";
inline constexpr std::string_view section_itembox = "itembox";
inline constexpr std::string_view section_chest = "chest";
inline constexpr std::string_view section_chest_amount = "chestamount";
inline constexpr std::string_view section_atm_time = "time";
inline constexpr std::string_view section_seeds = "seeds";

// Planet name + tile code: "HOME" and "deco_x64y736" give "HOMEdeco_x64y736".
std::string planet_tile_key(std::string_view planet_name, std::string_view code);
// Slot, x and y with "_" between them: 12, 320, 640 give "12_320_640".
std::string slot_cell_key(int slot, double x, double y);
// Base64 of the decimal slot + x + y: 12, 320, 640 give "MTI=320640".
std::string atm_time_key(int slot, double x, double y);
// Planet name + "S" + x + y: "HOME", 64, 736 give "HOMES64736".
std::string seed_key(std::string_view planet_name, double x, double y);
// Planet name + stack kind + x + y: "HOME", "obj_wall_qwd", 64, 736 give "HOMEobj_wall_qwd64736".
std::string drop_key(std::string_view planet_name, std::string_view kind, double x, double y);

// The clock rule: a tile that waits until the service-clock second `until` is ready from
// that second on, and until then shows the whole seconds left rounded up, so the count
// never shows 0 while the tile still waits and the tile never waits while it shows 0.
bool clock_ready(double until, double now);
// The whole seconds left, rounded up; 0 exactly when clock_ready.
double clock_seconds_left(double until, double now);
// The bubble of a waiting tile: the seconds left as text, or `ready_text` once ready.
std::string clock_bubble(double until, double now, std::string_view ready_text);

} // namespace game
