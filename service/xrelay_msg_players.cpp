// service/xrelay_msg_players.cpp
// Handlers of the messages about other players: their variables, positions, presence
// and rights, the master player, chat lines and peer messages.
#include "service/orb_actions.h"
#include "service/orb_errors.h"
#include "service/orb_players.h"
#include "service/xrelay_dispatch.h"
#include "service/xrelay_framing.h"
#include "wire/compact_value.h"
#include "wire/message_ids.h"
#include "wire/position.h"

#include <cmath>

namespace service::msg {

namespace {
// Turns relay messages about other players into session state and into actions for the game. A
// handler decodes first, returns if r.ok() has turned false, and only then touches the player
// table, the rights table, a motion or the action list. The exception is p2p, which fills its
// action while still reading and withdraws it on failure. Presence messages make and erase the
// records that the variable, position and rights handlers look up by id.
OrbOtherPlayer* find_player(Orb& o, int64_t id) { return o.__player.find(id); }
std::string id_text(int64_t id) { return std::to_string(id); }

// Counts characters by skipping UTF-8 continuation bytes, those of the form 10xxxxxx: "é" is the
// bytes C3 A9 and counts 1. Nothing is validated, so a stray continuation byte simply adds
// nothing.
size_t utf8_length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

void player_variable(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t id = XOrb_cache_player_read(o, r);
    const OrbVariableEntry e = XRelay_readvariable(o, r, var_kind_self);
    if (!r.ok()) return;
    OrbOtherPlayer* rec = find_player(o, id);
    if (!rec) {
        XRelay_debug_dialog(o, [&] {
            return "Server is sending corrupt player info (variables): Player does not exist (id = " + id_text(id) + ")";
        });
        return;
    }
    rec->publish(e.name, e.value);
}

void player_4d_full(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t id = XOrb_cache_player_read(o, r);
    const wire::Position4 p = wire::read_full4d(r);
    if (!r.ok()) return;
    if (OrbOtherPlayer* rec = find_player(o, id)) XRelay_take_target(o, rec->motion, p);
}

void compact_4d(Orb& o, wire::Reader& r, uint8_t id, int) {
    const int64_t player = XOrb_cache_player_read(o, r);
    if (!r.ok()) return;
    OrbOtherPlayer* rec = find_player(o, player);
    wire::Position4 target;
    // A compact position is decoded against the player's last target, so the record is looked up
    // before the body is read. An unknown player gets a default target, which lets the body be
    // read through before the error is reported.
    if (rec) target = {rec->motion.to_x, rec->motion.to_y, rec->motion.to_speed, rec->motion.to_direction};
    const wire::Position4 p = wire::read_compact4d(r, static_cast<uint8_t>(id - wire::msg_4d_compact), target);
    if (!r.ok()) return;
    if (!rec) {
        XRelay_debug_dialog(o, [&] {
            return "Server is sending corrupt player info (4D): Player does not exist (id = " + id_text(player) + ")";
        });
        return;
    }
    OrbMotion& m = rec->motion;
    // Spreads the gap between the shown position and the new target over the delay: 30 across and
    // 40 down with a delay of 10 gives 50 / 10 = 5. A delay of 0 would divide by zero. This comes
    // before XRelay_take_target, while the motion still has its old state.
    if (m.delay == 0) {
        m.speed_correction = 0;
    } else {
        const double dx = p.x - m.x, dy = p.y - m.y;
        m.speed_correction = std::sqrt(dx * dx + dy * dy) / m.delay;
    }
    XRelay_take_target(o, m, p);
}

void player_presence(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint8_t type = r.u8();
    const int64_t id = XOrb_cache_player_read(o, r);
    if (!r.ok()) return;
    // Types 0 and 2 bring a player in and carry a name after the id; 1 and 3 take one out and
    // carry none. Other types change nothing.
    if (type == 0 || type == 2) {
        const std::string_view name = r.text();
        if (!r.ok()) return;
        if (find_player(o, id)) {
            XRelay_debug_dialog(o, "The server is sending corrupt data: The player that was supposed to login, is "
                                   "already logged in.");
            return;
        }
        // No session holds this many: a service announcing more is flooding.
        if (o.__player.size() >= max_other_players) {
            if (!o.players_flood_told) XRelay_log(o, "More players announced than a session holds: the rest are ignored");
            o.players_flood_told = true;
            return;
        }
        // The record gets its name before the action is queued, so a game that handles the arrival
        // can already look the player up.
        OrbOtherPlayer& rec = o.__player.add(id);
        rec.name.assign(name);
        rec.publish("name", wire::CompactView::of(name));
        XAction(o, type == 0 ? action_player_login : action_player_present, id);
        orb_action_add_argument(o, wire::CompactView::of(name));
    } else if (type == 1 || type == 3) {
        // The departure of an unknown id is reported but still queued. The record is gone by then,
        // so the action identifies the player by id alone.
        if (!o.__player.erase(id))
            XRelay_debug_dialog(o, "Player possibly logged out without calling orb_logout, and is now stuck in the "
                                   "server.");
        XAction(o, type == 1 ? action_player_logout : action_player_left, id);
    }
}

void player_rights(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t id = XOrb_cache_player_read(o, r);
    const uint8_t rights = r.u8();
    if (!r.ok()) return;
    // Every relayed peer message comes with its sender's rights, so the table holds one
    // entry per sender heard from; it starts again past a bound no session reaches.
    constexpr size_t max_told = 4096;
    // A known sender is overwritten in place even at the bound; a new one clears the table and
    // becomes its only entry.
    if (o.__player_rights.size() >= max_told && !o.__player_rights.contains(id)) o.__player_rights.clear();
    o.__player_rights[id] = static_cast<double>(rights);
    if (OrbOtherPlayer* rec = find_player(o, id)) rec->admininfo = static_cast<double>(rights);
    else XRelay_debug_dialog(o, "Server is sending corrupt admin info");
}

void master_player(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t id = XOrb_cache_player_read(o, r);
    if (r.ok()) o.__master_player = id;
}

void chat(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t sender = XOrb_cache_player_read(o, r);
    const int32_t colour = r.s32();
    const std::string_view text = r.text();
    if (!r.ok()) return;
    XAction(o, action_chat, sender);
    orb_action_add_argument(o, static_cast<double>(colour));
    orb_action_add_argument(o, wire::CompactView::of(text));
    orb_action_add_argument(o, static_cast<double>(utf8_length(text)));
}

void p2p(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t sender = XOrb_cache_player_read(o, r);
    const uint8_t message = r.u8();
    const uint8_t count = r.u8();
    if (!r.ok()) return;
    // The values go straight into the action's arguments; a body cut short takes it back.
    XAction(o, action_p2p, sender);
    orb_action_add_argument(o, static_cast<double>(message));
    orb_action_add_argument(o, static_cast<double>(count));
    // With a count of 3 and two values in the body, the third read fails, its result is still
    // appended and the loop ends.
    for (int i = 0; i < count && r.ok(); ++i) orb_action_add_argument(o, wire::read_compact_view(r));
    // Takes the last action, so nothing between XAction and here may queue another one.
    if (!r.ok()) o.__actions.pop_back();
}

} // namespace service::msg
