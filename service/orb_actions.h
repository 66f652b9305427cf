// service/orb_actions.h
// The action queue (first in, first out; the head is the current action), its
// accessors, the queued work of the protocol step and the callback-slot setters.
#pragma once

#include "service/orb_state.h"
#include "wire/compact_value.h"

#include <string>
#include <string_view>

namespace service {

enum OrbActionId : int {
    action_none = 0,
    action_player_login = 1,
    action_player_logout = 2,
    action_chat = 3,
    action_sync_once = 4,
    action_resource_list = 6,
    action_sound_play = 7,
    action_sound_loop = 8,
    action_sound_stop = 9,
    action_p2p = 10,
    action_instance_destroy = 11,
    action_sync_extended = 13,
    action_sync_full = 14,
    action_friend_online = 15,
    action_friend_offline = 16,
    action_disconnect = 19,
    action_kick = 20,
    action_room_goto = 21,
    action_room_next = 22,
    action_room_previous = 23,
    action_room_restart = 24,
    action_sound_stop_index = 25,
    action_sound_stop_all = 26,
    action_session_change = 28,
    action_vs_end = 29,
    action_vs_begin = 30,
    action_player_present = 31,
    action_player_left = 32,
    action_login_result = 34,
    action_register_result = 35,
    action_friend_request_result = 36,
    action_bdb_opened = 40,
    action_guest_highscore_result = 41,
    action_data_update_result = 50,
    action_auth_token = 51,
};

// Appends an action; orb_action_add_argument then gives it its arguments.
// The sender is kept as the exact 64-bit id it is. A full queue refuses the action (and
// the arguments given to it), counting it.
void XAction(Orb& o, int id, int64_t from);
void XAction1(Orb& o, int id, int64_t from, const rt::Value& arg0);
// Appends a named argument to the action queued last (nothing when none is queued).
void orb_action_add_argument(Orb& o, const rt::Value& v, std::string_view name = {});
void orb_action_add_argument(Orb& o, rt::Value&& v, std::string_view name = {});
// A received value, stored in the slot's own text storage.
void orb_action_add_argument(Orb& o, const wire::CompactView& v, std::string_view name = {});

int orb_action_get_id(const Orb& o);
rt::Value orb_action_get_sender(const Orb& o);
// The head's sender as the exact id (orb_action_get_sender answers it as a number).
int64_t orb_action_get_sender_id(const Orb& o);
rt::Value orb_action_get_argument_real(const Orb& o, int i);
std::string orb_action_get_argument_string(const Orb& o, int i);
int XRelay_action_get_argument_isreal(const Orb& o, int i);
rt::Value orb_action_get_argument(Orb& o, int i);
std::string orb_action_get_argument_name(const Orb& o, int i);
int orb_action_goto_next(Orb& o);

void XRelay_script_push(Orb& o, ScriptRef script);

// Callback-slot setters: the argument must be a number naming an existing script.
void orb_script_set_chat_receive(Orb& o, const rt::Value& script);
void orb_script_set_chat_verify(Orb& o, const rt::Value& script);
void orb_script_set_kick(Orb& o, const rt::Value& script);
void orb_script_set_connection_lost(Orb& o, const rt::Value& script);
void orb_script_set_drawchat(Orb& o, const rt::Value& script);
void orb_script_set_login(Orb& o, const rt::Value& script);
void orb_script_set_logout(Orb& o, const rt::Value& script);
void orb_script_set_p2p(Orb& o, const rt::Value& script);
void orb_script_set_roomid(Orb& o, const rt::Value& script);
void orb_script_set_session_change(Orb& o, const rt::Value& script);
void orb_script_set_vs_end(Orb& o, const rt::Value& script);
void orb_script_set_vs_begin(Orb& o, const rt::Value& script);
void orb_script_set_data_update_result(Orb& o, const rt::Value& script);
void orb_script_set_authentication_token_received(Orb& o, const rt::Value& script);

// Calls a slot or result script when it names an existing script (a missing script is
// reported, never called).
rt::Value XRelay_call_script(Orb& o, ScriptRef ref, ScriptCall call);

} // namespace service
