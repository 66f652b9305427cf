// game/players/core/tamper_checks.cpp
// The tamper checks and their bans (see tamper_checks.h).
#include "game/players/core/tamper_checks.h"

#include "game/items/obj_shop.h"
#include "game/players/core/game_context.h"
#include "game/players/core/orb_player_store.h"
#include "game/players/core/safe_ini_player.h"
#include "runtime/platform.h"
#include "service/orb_admin.h"
#include "service/orb_logout.h"
#include "service/orb_others.h"
#include "service/orb_stores.h"
#include "service/orb_time.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game {

namespace {

constexpr size_t tamper_log_lines = 64;
// Falls add gravity (at most 10) only while the fall speed is below 10.
constexpr double fall_speed_limit = 20;
// The ice pushes a fast walk by 0.2 to 0.3 a frame.
constexpr double ice_push_max = 0.3;
constexpr std::string_view ban_record_section = "qk5m3tzv9pbxn4c";

std::string number_text(double v) { return rt::Value(v).to_string(); }

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

// A check that compares the gem count with a Base64 copy of it, as numbers (a missing
// count shows as "" and counts as 0); the failure's text is made only on a failure.
void check_gem_copy(GameContext& ctx, const std::string& check, const std::string& copy_b64,
                    std::string (*describe)(const std::string& count, const std::string& copy)) {
    OrbPlayerStore store(ctx.orb);
    const std::string count = safe_ini_player_read_string(store, "status", "gems");
    const std::string copy = rt::base64_decode(copy_b64);
    if (rt::parse_number(copy) == rt::parse_number(count)) return tamper_check(ctx, check, true, "");
    tamper_check(ctx, check, false, describe(count, copy), TamperAction::ban);
}

} // namespace

std::string ban_record_key(std::string name) { return std::string(ban_record_section) + ">" + lower(std::move(name)); }

void tamper_ban(GameContext& ctx, const std::string& name, bool record_and_logout) {
    // Nobody to ban before a login (or after the logout).
    if (service::orb_self_playerid(ctx.orb) == 0) return;
    TamperLog& t = ctx.tamper;
    t.ban_due = true;
    if (!record_and_logout) return;
    if (t.record_due.empty()) t.record_due = name;
    t.logout_due = true;
}

void tamper_flush(GameContext& ctx) {
    TamperLog& t = ctx.tamper;
    if (!t.ban_due) return;
    const std::string record = std::move(t.record_due);
    const bool logout = t.logout_due;
    t.ban_due = t.logout_due = false;
    t.record_due.clear();
    service::Orb& o = ctx.orb;
    const int64_t id = service::orb_self_playerid(o);
    if (id == 0) return;
    if (!record.empty())
        service::orb_ini_game_write(o, rt::Value(std::string(ban_record_section)), rt::Value(lower(record)),
                                    rt::Value(service::orb_time(o) + tamper_ban_seconds));
    if (t.banned != id) {
        t.banned = id;
        service::orb_admin_ban(o, id, "HACK", tamper_ban_seconds);
    }
    if (!logout) return;
    service::orb_logout(o);
    ctx.game.room_goto(ctx.rm_login);
}

void tamper_check(GameContext& ctx, std::string_view check, bool passes, std::string_view detail, TamperAction action) {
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
    if (action != TamperAction::log) tamper_ban(ctx, service::orb_self_name(ctx.orb), action == TamperAction::ban_record_logout);
}

void tamper_check_name(GameContext& ctx, const std::string& name_at_creation) {
    const std::string now = service::orb_self_name(ctx.orb);
    const bool passes = now == name_at_creation || service::orb_self_admin_rights(ctx.orb) > 0;
    if (passes) return tamper_check(ctx, "name", true, "");
    tamper_check(ctx, "name", false, "the own name \"" + now + "\" is not \"" + name_at_creation + "\"");
    tamper_ban(ctx, name_at_creation, true);
}

void tamper_check_level(GameContext& ctx, const std::string& shown_level, const std::string& name_at_creation) {
    OrbPlayerStore store(ctx.orb);
    if (!store.orb_ini_player_exists("status", "level")) return tamper_check(ctx, "level", true, "");
    const std::string plain = store.orb_ini_player_read("status", "level").to_string();
    if (shown_level == plain) return tamper_check(ctx, "level", true, "");
    tamper_check(ctx, "level", false, "the shown level " + shown_level + " is not the stored level " + plain);
    tamper_ban(ctx, name_at_creation, true);
}

void tamper_check_speed(GameContext& ctx, double hsp, double vsp, double movespeed, double jumpspeed, bool noclip) {
    const bool sideways = std::fabs(hsp) <= std::fabs(movespeed) + (noclip ? 0 : ice_push_max);
    const bool upright = noclip ? std::fabs(vsp) <= std::fabs(jumpspeed) : vsp >= -std::fabs(jumpspeed) && vsp < fall_speed_limit;
    if (sideways && upright) return tamper_check(ctx, "speed", true, "");
    tamper_check(ctx, "speed", false,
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
        if (agree) {
            tamper_check(ctx, std::string("stats ") + key, true, "");
            continue;
        }
        tamper_check(ctx, std::string("stats ") + key, false,
                     std::string("status>") + key + " is " + plain + ", its shadow copy " + shadow, TamperAction::ban);
    }
}

void tamper_check_gems(GameContext& ctx, const std::string& hud_copy) {
    check_gem_copy(ctx, "gems", hud_copy, [](const std::string& shown, const std::string& copy) {
        return "the HUD shows " + shown + " gems, its copy holds " + copy;
    });
}

void tamper_check_stored_gems(GameContext& ctx) {
    const std::string& copy_b64 = ctx.globals.gems;
    if (copy_b64.empty()) return tamper_check(ctx, "stored gems", true, "");
    check_gem_copy(ctx, "stored gems", copy_b64, [](const std::string& stored, const std::string& copy) {
        return "the stored count " + stored + " is not the game's copy " + copy;
    });
}

} // namespace game
