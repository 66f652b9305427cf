// service/xrelay_msg_core.cpp
// Handlers of the connection-level messages: acceptance, limits, time, version answer,
// ping, location, cache definitions, service errors, kick, room and sound commands,
// versus state, team scores and the small answers that only become actions.
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_actions.h"
#include "service/orb_connection.h"
#include "service/orb_errors.h"
#include "service/orb_logout.h"
#include "service/orb_players.h"
#include "service/xrelay_dispatch.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

namespace service::msg {

void connect(Orb& o, wire::Reader&, uint8_t, int) { XRelay_connection_accepted(o); }

void server_error(Orb& o, wire::Reader& r, uint8_t, int) {
    const std::string_view text = r.text();
    // The report is made only when errors are shown.
    if (r.ok() && o.__show_errors) XRelay_error(o, "SERVER ERROR: " + std::string(text));
}

// All three numbers are read before the first is stored, so a frame that ends early leaves the old
// limits and login count as they were.
void limits(Orb& o, wire::Reader& r, uint8_t, int) {
    const int32_t game = r.s32();
    const int32_t player = r.s32();
    const uint32_t logins = r.u32();
    if (!r.ok()) return;
    o.__ini_game_limit = game;
    o.__ini_player_limit = player;
    o.__num_logins = logins;
}

void time(Orb& o, wire::Reader& r, uint8_t, int) {
    const int32_t t = r.s32();
    if (!r.ok()) return;
    // Keeps the offset between the local clock in seconds and the service's time: at 5000.25 local
    // seconds and t = 1200 it is 3800.25, and local seconds minus the offset give service time
    // again.
    o.__subtract_time = static_cast<double>(o.platform().clock->micros()) / 1000000.0 - t;
}

void update(Orb& o, wire::Reader&, uint8_t id, int) {
    o.__update_avaiable = id == wire::msg_update_available ? 1 : 0;
    // Set for either answer, so a 0 in the flag above can be told from no answer yet.
    o.__received_update = 1;
}

void ping(Orb& o, wire::Reader& r, uint8_t id, int) {
    const uint8_t v = r.u8();
    if (!r.ok()) return;
    // One byte carries the ping in steps of 3, and the high id continues where the low one ends:
    // 255 gives 765 under the low id, 0 gives 768 under the high one, and 10 gives 30 or 798.
    o.__socket_ping = v * 3.0 + (id == wire::msg_ping_high ? 768 : 0);
    ++o.ping_count;
    // The reply leaves with this step's flush.
    XRelay_preparesend(o);
    XRelay_send(o, wire::msg_ping);
}

void location(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint32_t iso = r.u32();
    // The declarators are evaluated left to right, so their order is the wire order and must not
    // be changed.
    const std::string_view code = r.text(), name = r.text(), languages = r.text();
    if (!r.ok()) return;
    o.__loc_isonum = iso;
    o.__loc_countrycode.assign(code);
    o.__loc_countryname.assign(name);
    o.__loc_languages.assign(languages);
}

void name_cache(Orb& o, wire::Reader& r, uint8_t id, int) {
    const uint8_t index = r.u8();
    const std::string_view name = r.text();
    const uint8_t type = r.u8();
    if (!r.ok()) return;
    // The distance from the first definition id is the variable kind, so the third id defines for
    // kind 2. Indices 0 and 1 are refused there, because in an entry they mark a name sent in
    // full.
    XRelay_define_name(o, id - wire::msg_name_cache, index, name, type);
}

void player_cache(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint8_t index = r.u8();
    const int64_t id = r.player_id();
    if (!r.ok()) return;
    XRelay_define_player(o, index, id);
}

// The reader is not checked here: a cut text still ends in the fatal error.
void fatal(Orb& o, wire::Reader& r, uint8_t, int) {
    const std::string text = r.string();
    XRelay_fatal(o, text);
}

void disconnect(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint8_t status = r.u8();
    std::string reason = r.string();
    if (!r.ok()) return;
    o.__statuscode = status;
    XAction1(o, action_kick, 0.0, rt::Value(std::move(reason)));
    // The logout runs inside the parse, so later frames of this step meet a logged-out
    // client; the kick action itself waits for the dispatch.
    orb_logout(o);
}

void resource(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint8_t kind = r.u8();
    if (r.ok()) XAction(o, action_resource_list, static_cast<double>(kind));
}

void sound(Orb& o, wire::Reader& r, uint8_t, int) {
    const int32_t snd = r.s32();
    const uint8_t what = r.u8();
    // An unknown command is skipped without failing the reader, so the connection stays up.
    if (!r.ok() || what > 2) return;
    // Relies on the three sound actions having consecutive numbers from action_sound_play on; what
    // = 2 queues the third.
    XAction(o, action_sound_play + what, static_cast<double>(snd));
}

void room_command(Orb& o, wire::Reader& r, uint8_t id, int) {
    switch (id) {
    case wire::msg_room_goto: {
        const int32_t room = r.s32();
        if (r.ok()) XAction1(o, action_room_goto, 0.0, static_cast<double>(room));
        break;
    }
    case wire::msg_room_next: XAction(o, action_room_next, 0.0); break;
    case wire::msg_room_previous: XAction(o, action_room_previous, 0.0); break;
    // Any other id the table routes here restarts the room.
    default: XAction(o, action_room_restart, 0.0); break;
    }
}

void sound_stop(Orb& o, wire::Reader& r, uint8_t id, int) {
    // Stopping all sounds takes no index, so it returns before a read that could fail the reader.
    if (id == wire::msg_sound_stop_all) {
        XAction(o, action_sound_stop_all, 0.0);
        return;
    }
    const int32_t snd = r.s32();
    if (r.ok()) XAction1(o, action_sound_stop_index, 0.0, static_cast<double>(snd));
}

void team_score(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint8_t team = r.u8();
    const float score = r.f32();
    // The team indexes the score array directly, so only 0 to 9 may pass.
    if (!r.ok() || team > 9) return;
    o.__team_score[team] = score;
}

void vs(Orb& o, wire::Reader& r, uint8_t id, int) {
    if (id == wire::msg_vs_ready) {
        o.__vs_ready = 1;
        XAction(o, action_vs_begin, 0.0);
    } else if (id == wire::msg_vs_time) {
        const int32_t t = r.s32();
        if (r.ok()) o.__vs_time = t;
    } else {
        XAction(o, action_vs_end, 0.0);
        o.__vs_ready = 0;
        // Players and instances are cleared during the parse, while the end action is only queued:
        // code run by that action finds them already gone.
        XRelay_clear_players(o);
        XRelay_clear_instances(o);
    }
}

// The values are dropped, but reading them still fails a frame shorter than 8 bytes.
void udp_info(Orb&, wire::Reader& r, uint8_t, int) {
    (void)r.u32();
    (void)r.u32();
}

void data_update(Orb& o, wire::Reader& r, uint8_t, int) {
    const int32_t v = r.s32();
    if (r.ok()) XAction(o, action_data_update_result, static_cast<double>(v));
}

void auth_token(Orb& o, wire::Reader& r, uint8_t, int) {
    std::string token = r.string();
    if (r.ok()) XAction1(o, action_auth_token, 0.0, rt::Value(std::move(token)));
}

// An unread payload does no harm, as the reader is bounded to its own frame.
void ignored(Orb&, wire::Reader&, uint8_t, int) {}

void unknown(Orb& o, wire::Reader& r, uint8_t id, int) {
    // The added 1 counts the id byte, as the size in a frame header does: a 4-byte payload is
    // reported as 5.
    if (o.__show_errors)
        XRelay_debug(o, [&] { return "Unknown mid: " + std::to_string(id) + "; Size: " + std::to_string(r.size() + 1); });
}

} // namespace service::msg
