// game/planets/tile_store_keys.cpp
// The special tiles' store keys and the clock rule (see tile_store_keys.h).
#include "game/planets/tile_store_keys.h"

#include "runtime/platform.h"
#include "runtime/value.h"

#include <cmath>

namespace game {

namespace {

std::string cell(double x, double y) { return rt::format_number(x) + rt::format_number(y); }

} // namespace

std::string planet_tile_key(std::string_view planet_name, std::string_view code) {
    return std::string(planet_name) + std::string(code);
}

std::string slot_cell_key(int slot, double x, double y) {
    return std::to_string(slot) + "_" + rt::format_number(x) + "_" + rt::format_number(y);
}

std::string atm_time_key(int slot, double x, double y) { return rt::base64_encode(std::to_string(slot)) + cell(x, y); }

std::string seed_key(std::string_view planet_name, double x, double y) {
    return std::string(planet_name) + "S" + cell(x, y);
}

std::string drop_key(std::string_view planet_name, std::string_view kind, double x, double y) {
    return std::string(planet_name) + std::string(kind) + cell(x, y);
}

// An unreadable time (NaN) counts as ready, so the next collection writes a sound one.
bool clock_ready(double until, double now) { return !(now < until); }

double clock_seconds_left(double until, double now) {
    if (clock_ready(until, now)) return 0;
    return std::ceil(until - now);
}

std::string clock_bubble(double until, double now, std::string_view ready_text) {
    if (clock_ready(until, now)) return std::string(ready_text);
    return rt::format_number(clock_seconds_left(until, now));
}

} // namespace game
