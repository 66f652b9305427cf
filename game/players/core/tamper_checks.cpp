// game/players/core/tamper_checks.cpp
// The tamper checks as log lines (see tamper_checks.h).
#include "game/players/core/tamper_checks.h"

#include "game/items/obj_shop.h"
#include "game/players/core/game_context.h"
#include "game/players/core/orb_player_store.h"
#include "game/players/core/safe_ini_player.h"
#include "runtime/platform.h"
#include "service/orb_others.h"

#include <cmath>

namespace game {

namespace {

constexpr size_t tamper_log_lines = 64;
// Falls add gravity (at most 10) only while the fall speed is below 10.
constexpr double fall_speed_limit = 20;
// The ice pushes a fast walk by 0.2 to 0.3 a frame.
constexpr double ice_push_max = 0.3;

std::string number_text(double v) { return rt::Value(v).to_string(); }

} // namespace

void tamper_check(GameContext& ctx, std::string_view check, bool passes, std::string_view detail) {
    TamperLog& log = ctx.tamper;
    const std::string key(check);
    if (passes) {
        log.open.erase(key);
        return;
    }
    if (!log.open.insert(key).second) return;
    std::string line = "tamper check " + key + ": ";
    line.append(detail);
    tamper_log(line);   // the standard error, as the shop's checks write theirs
    log.lines.push_back(std::move(line));
    if (log.lines.size() > tamper_log_lines) log.lines.pop_front();
}

void tamper_check_name(GameContext& ctx, const std::string& name_at_creation) {
    const std::string now = service::orb_self_name(ctx.orb);
    tamper_check(ctx, "name", now == name_at_creation, "the own name \"" + now + "\" is not \"" + name_at_creation + "\"");
}

void tamper_check_level(GameContext& ctx, const std::string& shown_level) {
    OrbPlayerStore store(ctx.orb);
    if (!store.orb_ini_player_exists("status", "level")) return tamper_check(ctx, "level", true, "");
    const std::string plain = store.orb_ini_player_read("status", "level").to_string();
    tamper_check(ctx, "level", shown_level == plain,
                 "the shown level " + shown_level + " is not the stored level " + plain);
}

void tamper_check_speed(GameContext& ctx, double hsp, double vsp, double movespeed, double jumpspeed, bool noclip) {
    const bool sideways = std::fabs(hsp) <= std::fabs(movespeed) + (noclip ? 0 : ice_push_max);
    const bool upright = noclip ? std::fabs(vsp) <= std::fabs(jumpspeed) : vsp >= -std::fabs(jumpspeed) && vsp < fall_speed_limit;
    tamper_check(ctx, "speed", sideways && upright,
                 "speed " + number_text(hsp) + ", " + number_text(vsp) + " beyond walking speed " + number_text(movespeed) +
                     " and jump speed " + number_text(jumpspeed));
}

void tamper_check_stats(GameContext& ctx) {
    OrbPlayerStore store(ctx.orb);
    const std::string shadow_section = safe_ini_section("status");
    for (const char* key : {"level", "gems", "xp"}) {
        bool agree = true;
        std::string plain, shadow;
        if (store.orb_ini_player_exists("status", key) && store.orb_ini_player_exists(shadow_section, key)) {
            plain = store.orb_ini_player_read("status", key).to_string();
            shadow = safe_ini_player_read_string(store, "status", key);
            agree = plain == shadow;
        }
        tamper_check(ctx, std::string("stats ") + key, agree,
                     std::string("status>") + key + " is " + plain + ", its shadow copy " + shadow);
    }
}

void tamper_check_gems(GameContext& ctx, const std::string& hud_copy) {
    OrbPlayerStore store(ctx.orb);
    // Compared as numbers: a missing count shows as "" and counts as 0.
    const std::string shown = safe_ini_player_read_string(store, "status", "gems");
    const std::string copy = rt::base64_decode(hud_copy);
    tamper_check(ctx, "gems", rt::parse_number(copy) == rt::parse_number(shown),
                 "the HUD shows " + shown + " gems, its copy holds " + copy);
}

} // namespace game
