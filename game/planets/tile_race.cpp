// game/planets/tile_race.cpp
// The checkpoint and the race flags (see tile_race.h).
#include "game/planets/tile_race.h"

#include "game/planets/local_player.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_p2p.h"
#include "service/orb_others.h"

#include <ctime>

namespace game {

namespace {
// Lets tiles react to the local player's touch by changing state kept on the world object, not on
// the tiles. A checkpoint stores its code and position there, while the two flags share the
// world's race value: the start flag raises it to 1 and the end flag clears it and sends the
// finish line to the session.
constexpr int p2p_chat_line = 3;
} // namespace

void obj_checkpoint::on_step() {
    obj_world* w = world_find(*game);
    if (!w || !player_touches(*game, *this)) return;
    // This repeats on every step of contact, so the checkpoint touched last is the one that holds.
    w->checkpoint = code;
    w->checkpoint_x = x;
    w->checkpoint_y = y;
}

bool obj_race_flag::is_end() const { return tile && tile->name == "obj_block_wi"; }

void obj_race_flag::on_step() {
    obj_world* w = world_find(*game);
    if (!w || !player_touches(*game, *this)) return;
    if (!is_end()) {
        if (w->race == 0) w->race = 1;
        return;
    }
    // An end flag counts only during a race. Clearing the value at once means that standing on the
    // flag sends one line, not one per step.
    if (w->race != 1) return;
    w->race = 0;
    int minute = 0, second = 0;
    const rt::Clock* clock = game->platform().clock.get();
    local_minute_second(clock ? clock->unix_seconds() : 0, minute, second);
    service::Orb& o = planets(*game).orb;
    service::orb_p2p_send(o, p2p_chat_line, service::p2p_target_session,
                          {rt::Value(race_finish_line(service::orb_self_name(o), minute, second))});
}

// The numbers are not padded, so minute 5 and second 7 read as 5:7.
std::string race_finish_line(const std::string& name, int minute, int second) {
    return "`2" + name + "`1 has finished at `2" + std::to_string(minute) + ":" + std::to_string(second) + "`1!";
}

void local_minute_second(int64_t unix_seconds, int& minute, int& second) {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm local{};
    // A time that cannot be converted gives 0:0, so both outputs are always set.
    if (!::localtime_r(&t, &local)) {
        minute = second = 0;
        return;
    }
    minute = local.tm_min;
    // A leap second reads as 60; the line counts 0 to 59.
    second = local.tm_sec > 59 ? 59 : local.tm_sec;
}

void register_race_tiles(rt::Game& g) {
    set_tile_class(g, "obj_block_wy", [] { return std::make_unique<obj_checkpoint>(); });
    for (const char* flag : {"obj_block_wu", "obj_block_wi"})
        set_tile_class(g, flag, [] { return std::make_unique<obj_race_flag>(); });
}

} // namespace game
