// service/orb_state_options.h
// Options, callback slots and chat-box defaults, set by XRelay_init_front.
#pragma once

#include "runtime/color.h"
#include "runtime/value.h"
#include "service/orb_scripts.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace service {

// The start value of both player object fields. __obj starts at -1 instead, so a test for one
// marker does not catch the other.
inline constexpr int object_none = -100000;

// The initialisers here are the values reset_state restores, since it assigns a fresh OrbState; a
// field added without one would lack a defined start value if it is a plain number.
struct OrbOptionsState {
    int __set = 0;
    int __simple_mode = 1;
    double __version_num = 0;
    int __obj_player = object_none;
    int __obj_other_player = object_none;
    int __obj = -1;
    int __show_errors = 1;
    int __message_reporting = 255;
    int __hide_login = 0;
    int __sync_sprite = 1;
    int __sync_imageindex = 0;
    int __enable_speed_polyfill = 1;
    double __self_last_x = 0, __self_last_y = 0;
    int __in_action = 0;
    int __can_sync = 1;
    std::unordered_map<std::string, rt::Value> __variable_map;
    int __instanceVarC = 0;
    int __ls_allow_guest = 1;
    ScriptRef __login_finish_script = script_none;
    ScriptRef __register_finish_script = script_none;
    // Written by orb_friend_send_request just before its message goes out; one slot, so the latest
    // request's script counts.
    ScriptRef __friendrequest_callb = script_none;
    // Filled by orb_highscore_add_guest in the same way, and kept apart so that a friend request
    // and a guest score can be pending together.
    ScriptRef __callback_guest_highscore = script_none;

    // The fourteen callback slots.
    ScriptRef __script_chat_recv = script_none;
    ScriptRef __chat_verify_script = script_none;
    ScriptRef __script_kick = script_none;
    ScriptRef __script_noconnection = script_none;
    ScriptRef __chat_colorscript = script_none;
    ScriptRef __script_login = script_none;
    ScriptRef __script_logout = script_none;
    ScriptRef __script_p2p = script_none;
    ScriptRef __script_room = script_none;
    ScriptRef __script_session = script_none;
    ScriptRef __script_vs_end = script_none;
    ScriptRef __script_vs_begin = script_none;
    ScriptRef __script_data_update_result = script_none;
    ScriptRef __script_auth_token = script_none;

    int __draw_enabled = 1;
    int __last_font = -1;
};

// Part of OrbState as well, so a reset empties the chat lines along with the settings.
struct OrbChatState {
    int __chat = 0, __chat_typing = 0, __chat_teamonly = 0, __chat_directclose = 0, __chat_small = 0;
    // The highlight falls from 1 to 0 by a fraction each frame, so it is no whole number.
    double __chat_highl = 0;
    double __chat_openani = 0;
    int __chat_font = -1;
    int __chat_bind = 2;
    int __chat_pos = 1;
    double __chat_height = 200;
    // The box's rectangle: set by orb_chat_bind_pos, recomputed each frame for bindings 1 to 9.
    double __chat_x1 = 0, __chat_y1 = 0, __chat_x2 = 0, __chat_y2 = 0;
    // Toggle and submit start as the same key, so one press can mean either and the box's state
    // has to decide.
    int __chat_togglekey = 13, __chat_submitkey = 13, __chat_teamkey = 17;
    rt::Color __chat_textcol = rt::c_black;
    // Equal parts of 192 out of 255: a light grey.
    rt::Color __chat_bgcol = rt::make_color_rgb(0xC0, 0xC0, 0xC0);
    double __chat_bgalpha = 0.6;
    std::string __language_team = "[TEAM]";
    std::vector<std::string> __chattext;
    std::vector<double> __chattime;
    std::vector<rt::Color> __chatcol;
    // 64 bits wide like __player_id; a narrower type would cut ids short.
    std::vector<int64_t> __chatsender;
    std::vector<std::string> __chatsendername;
};

} // namespace service
