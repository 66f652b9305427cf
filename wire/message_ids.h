// wire/message_ids.h
// Message ids of the protocol, both directions. Where one name covers several ids
// (a range, or two ids with one meaning) the first id carries the name and the
// others a suffix; the payloads are documented with the codecs and handlers.
#pragma once

#include <cstdint>

namespace wire {

enum MessageId : uint8_t {
    msg_connect = 1,
    msg_login = 2,
    msg_player_variable = 3,
    msg_player_4d_full = 4,
    msg_player_presence = 5,
    msg_global_variable = 6,
    msg_team_score = 7,
    msg_sync_extended = 8,
    msg_instance_destroy = 9,
    msg_chat = 10,
    msg_chat_mode = 11,
    msg_ini_player_value = 12,
    msg_ini_game_value = 14,
    msg_server_error = 16,
    msg_ini_player_delete = 17,
    msg_ini_game_delete = 18,
    msg_vs_ready = 19,
    msg_resource = 20,
    msg_sound = 21,
    msg_p2p = 22,
    msg_has_account = 23,
    msg_player_id = 24,
    msg_sync_window = 25,
    msg_sync_once = 26,
    msg_sync_once_alt = 27,
    msg_sync_extended_alt = 28,
    msg_sync_full = 29,
    msg_sync_full_alt = 30,
    msg_resource_sprite = 31,
    msg_kick = 32,
    msg_ban = 33,
    msg_unban = 34,
    msg_limits = 35,
    msg_achievement_def = 40,
    msg_achievement_reached = 41,
    msg_highscore_list = 42,
    msg_highscore_entry = 43,
    msg_highscore_clear = 44,
    msg_highscore_guest = 45,
    msg_friend = 46,
    msg_friend_online = 47,
    msg_friend_offline = 48,
    msg_self_rights = 49,
    msg_self_guest = 50,
    msg_player_rights = 51,
    msg_register = 52,
    msg_master_player = 53,
    msg_statistic_def = 54,
    msg_statistic_value = 55,
    msg_time = 56,
    msg_friend_request = 58,
    msg_ignored_60 = 60,
    msg_instance_variable = 61,
    msg_instance_4d = 62,
    msg_instance_owner = 63,
    msg_version = 65,
    msg_update_available = 65,   // the same id, service to client
    msg_update_none = 66,
    msg_bdb_open = 75,
    msg_bdb_lock = 76,
    msg_bdb_write = 77,
    msg_room_goto = 80,
    msg_room_next = 81,
    msg_room_previous = 82,
    msg_room_restart = 83,
    msg_sound_stop = 84,
    msg_sound_stop_all = 85,
    msg_vs_time = 90,
    msg_vs_end = 91,
    msg_session = 92,
    msg_session_join = 93,
    msg_session_list = 94,
    msg_udp_info = 97,
    msg_ignored_98 = 98,
    msg_ping = 100,
    msg_ping_high = 101,         // ping of a round trip of 768 ms or more
    msg_self_name = 131,
    msg_location = 132,
    msg_name_cache = 133,        // 133 + variable kind, up to 138
    msg_name_cache_last = 138,
    msg_player_cache = 140,
    msg_sending_policy = 143,
    msg_data_update = 144,
    msg_auth_token = 145,
    msg_4d_compact = 190,        // 190 + n, n < 64
    msg_4d_compact_last = 253,
    msg_fatal = 254,
    msg_disconnect = 255,
};

constexpr bool is_name_cache(uint8_t id) { return id >= msg_name_cache && id <= msg_name_cache_last; }
constexpr bool is_4d_compact(uint8_t id) { return id >= msg_4d_compact && id <= msg_4d_compact_last; }

} // namespace wire
