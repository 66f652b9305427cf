// service/xrelay_dispatch.cpp
// XRelay_step and the table of message handlers.
//
// Parse loop: frames are cut with wire::peek_frame against the frame cap. A complete
// frame's payload goes to its handler through a Reader bounded to that frame, so a
// handler can never read into the next one; the next frame starts after this one
// whatever the handler read. A bad frame (size 0, beyond the cap, a field past its end,
// an undefined cache index) drops the connection and discards what is buffered.
#include "service/xrelay_dispatch.h"

#include "service/orb_actions.h"
#include "service/orb_connection.h"
#include "service/orb_errors.h"
#include "service/orb_players.h"
#include "service/xrelay_framing.h"
#include "wire/frame.h"
#include "wire/message_ids.h"

#include <array>
#include <cstring>

namespace service {

namespace {
// Turns the bytes buffered in o._rr into handler calls and then sends the client's own state, once
// per step. The parser looks each frame's id up in a table of 256 handlers and keeps an unfinished
// frame at the front of the buffer for the next step. o.parse_dropped is shared between the parser
// and XRelay_drop_connection: once it is set, the loop ends and the buffer is emptied.
std::array<MessageHandler, 256> make_table() {
    std::array<MessageHandler, 256> t{};
    // Filled first, so an id without its own entry reaches msg::unknown and no entry is null.
    t.fill(&msg::unknown);
    using namespace wire;
    t[msg_connect] = &msg::connect;
    t[msg_login] = &msg::login;
    t[msg_player_variable] = &msg::player_variable;
    t[msg_player_4d_full] = &msg::player_4d_full;
    t[msg_player_presence] = &msg::player_presence;
    t[msg_global_variable] = &msg::global_variable;
    t[msg_team_score] = &msg::team_score;
    t[msg_sync_extended] = &msg::sync_instance;
    t[msg_instance_destroy] = &msg::instance_destroy;
    t[msg_chat] = &msg::chat;
    // Ids that share a handler are told apart by the id, which the parser passes along.
    t[msg_ini_player_value] = &msg::ini_value;
    t[msg_ini_game_value] = &msg::ini_value;
    t[msg_server_error] = &msg::server_error;
    t[msg_ini_player_delete] = &msg::ini_delete;
    t[msg_ini_game_delete] = &msg::ini_delete;
    t[msg_vs_ready] = &msg::vs;
    t[msg_resource] = &msg::resource;
    t[msg_sound] = &msg::sound;
    t[msg_p2p] = &msg::p2p;
    t[msg_has_account] = &msg::has_account;
    t[msg_player_id] = &msg::player_id;
    t[msg_sync_window] = &msg::sync_window;
    t[msg_sync_once] = &msg::sync_instance;
    t[msg_sync_once_alt] = &msg::sync_instance;
    t[msg_sync_extended_alt] = &msg::sync_instance;
    t[msg_sync_full] = &msg::sync_instance;
    t[msg_sync_full_alt] = &msg::sync_instance;
    t[msg_limits] = &msg::limits;
    t[msg_achievement_def] = &msg::achievement_def;
    t[msg_achievement_reached] = &msg::achievement_reached;
    t[msg_highscore_list] = &msg::highscore_list;
    t[msg_highscore_entry] = &msg::highscore_entry;
    t[msg_highscore_clear] = &msg::highscore_clear;
    t[msg_highscore_guest] = &msg::highscore_guest;
    t[msg_friend] = &msg::friend_def;
    t[msg_friend_online] = &msg::friend_online;
    t[msg_friend_offline] = &msg::friend_online;
    t[msg_self_rights] = &msg::self_rights;
    t[msg_self_guest] = &msg::self_guest;
    t[msg_player_rights] = &msg::player_rights;
    t[msg_register] = &msg::register_result;
    t[msg_master_player] = &msg::master_player;
    t[msg_statistic_def] = &msg::statistic_def;
    t[msg_statistic_value] = &msg::statistic_value;
    t[msg_time] = &msg::time;
    t[msg_friend_request] = &msg::friend_request;
    t[msg_ignored_60] = &msg::ignored;
    t[msg_instance_variable] = &msg::instance_variable;
    t[msg_instance_4d] = &msg::instance_4d;
    t[msg_instance_owner] = &msg::instance_owner;
    t[msg_update_available] = &msg::update;
    t[msg_update_none] = &msg::update;
    t[msg_bdb_open] = &msg::bdb_open;
    t[msg_bdb_lock] = &msg::bdb_lock;
    // Both ends of the range are included.
    for (int id = msg_room_goto; id <= msg_room_restart; ++id) t[static_cast<size_t>(id)] = &msg::room_command;
    t[msg_sound_stop] = &msg::sound_stop;
    t[msg_sound_stop_all] = &msg::sound_stop;
    t[msg_vs_time] = &msg::vs;
    t[msg_vs_end] = &msg::vs;
    t[msg_session] = &msg::session;
    t[msg_session_list] = &msg::session_list;
    t[msg_udp_info] = &msg::udp_info;
    t[msg_ignored_98] = &msg::ignored;
    t[msg_ping] = &msg::ping;
    t[msg_ping_high] = &msg::ping;
    t[msg_self_name] = &msg::self_name;
    t[msg_location] = &msg::location;
    for (int id = msg_name_cache; id <= msg_name_cache_last; ++id) t[static_cast<size_t>(id)] = &msg::name_cache;
    t[msg_player_cache] = &msg::player_cache;
    t[msg_data_update] = &msg::data_update;
    t[msg_auth_token] = &msg::auth_token;
    for (int id = msg_4d_compact; id <= msg_4d_compact_last; ++id) t[static_cast<size_t>(id)] = &msg::compact_4d;
    t[msg_fatal] = &msg::fatal;
    t[msg_disconnect] = &msg::disconnect;
    return t;
}
const std::array<MessageHandler, 256> table = make_table();
} // namespace

// A uint8_t cannot exceed 255, so the index always lies within the table.
MessageHandler message_handler(uint8_t id) { return table[id]; }

void XRelay_drop_connection(Orb& o, std::string_view why) {
    // When a handler causes the drop, this flag stops the parse loop once that handler returns.
    o.parse_dropped = true;
    XRelay_connection_lost(o, why);
}

void XRelay_parse(Orb& o, int room) {
    OrbBuffer& rr = o._rr;
    // The buffer's position is the count of bytes received and not yet parsed, counted from its
    // start.
    const size_t end = rr.pos;
    size_t pos = 0;
    // Cleared on each parse, or a drop in an earlier one would keep this loop from starting.
    o.parse_dropped = false;
    wire::FrameView f;
    while (pos < end && !o.parse_dropped) {
        const auto status =
            wire::peek_frame(std::span<const uint8_t>(rr.data() + pos, end - pos), o.config.frame_cap, f);
        // The frame's remaining bytes have yet to arrive; pos stays at its start, so the tail is
        // kept below.
        if (status == wire::FrameStatus::incomplete) break;
        if (status == wire::FrameStatus::bad) {
            XRelay_drop_connection(o, "bad frame size");
            break;
        }
        wire::Reader r(f.payload);
        message_handler(f.id)(o, r, f.id, room);
        // A read past the payload shows only after the handler returns. The second test avoids
        // dropping the connection again when the handler has already done so.
        if (!r.ok() && !o.parse_dropped) XRelay_drop_connection(o, "bad frame " + std::to_string(f.id));
        pos += f.total;
    }
    if (o.parse_dropped) {
        // Nothing after a bad frame can be trusted to start on a frame boundary.
        rr.rewind();
        return;
    }
    // Moves the unfinished tail to the front. With end = 100 and two frames of 40 and 45 bytes
    // parsed, pos is 85: the last 15 bytes go to the start of _rb, the buffers swap, and _rr.pos
    // becomes 15.
    if (pos < end) {
        const size_t left = end - pos;
        // The spare buffer becomes the receive buffer, so it must hold the tail and should not be
        // smaller than the one it replaces.
        if (o._rb.size() < rr.size()) o._rb.resize(rr.size());
        std::memmove(o._rb.data(), rr.data() + pos, left);
        std::swap(o._rr, o._rb);
        // After the swap rr names the buffer with the tail, since it refers to o._rr itself.
        o._rr.pos = left;
        o._rb.rewind();
        XRelay_debug(o, [&] { return "Bytes left: " + std::to_string(left); });
    } else {
        rr.rewind();
        // A burst grew the buffers: once it is parsed, the memory goes back.
        constexpr size_t keep = 64u << 10, start = 512;
        // Replacing a buffer loses its contents, so this happens only in the branch where nothing
        // is left. A buffer of exactly 65536 bytes is kept; a larger one shrinks to 512.
        if (rr.size() > keep) rr = OrbBuffer(start);
        if (o._rb.size() > keep) o._rb = OrbBuffer(start);
    }
}

int XRelay_step(Orb& o, int room) {
    if (o.hooks.network_update) o.hooks.network_update(o);
    XRelay_parse(o, room);
    // Tested after the parse, so a login state changed by a handler counts in this same step.
    if (o.__loggedin) {
        XRelay_send_globals(o);
        XRelay_send_self(o);
        XRelay_send_instances(o);
        XRelay_send_position(o);
    }
    if (o.__socket_connected) {
        // The count is taken up front, so scripts queued by a running script wait for the next
        // step: with three queued and the first adding one, three run now and the fourth later.
        // The empty test covers a script that clears the queue.
        const size_t n = o.__socket_script_queue.size();
        for (size_t i = 0; i < n && !o.__socket_script_queue.empty(); ++i) {
            // Copied and removed before it runs, so the script may change the queue freely.
            const ScriptRef s = o.__socket_script_queue.front();
            o.__socket_script_queue.pop_front();
            if (s == script_queued_login) {
                // A queued login is a marker rather than a script to call; without the hook it is
                // simply used up.
                if (o.hooks.XRelay_login_execute) o.hooks.XRelay_login_execute(o);
            } else {
                XRelay_call_script(o, s, {});
            }
        }
    }
    XRelay_interpolate_players(o);
    // Comes last, so that what the sends and scripts above have written can go out in this step.
    XRelay_flush(o);
    return 0;
}

} // namespace service
