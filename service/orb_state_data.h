// service/orb_state_data.h
// The client's account state and its local copies of the service's data: store
// mirrors, globals, sessions, friends, achievements, statistics, highscores, teams,
// versus, data blocks, update flags and location. Records are maps keyed by text,
// as the rest of the client reads them.
#pragma once

#include "runtime/value.h"
#include "service/orb_buffer.h"
#include "service/orb_scripts.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace service {

// Hashes a key given as any text, so a record is read by a literal without building
// a string for it.
struct OrbTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using OrbRecord = std::unordered_map<std::string, rt::Value, OrbTextHash, std::equal_to<>>;
// The record's field, made (0) when it has none.
inline rt::Value& orb_record_field(OrbRecord& r, std::string_view key) {
    auto it = r.find(key);
    if (it == r.end()) it = r.emplace(std::string(key), rt::Value()).first;
    return it->second;
}
using OrbValueMap = std::map<std::string, rt::Value, std::less<>>;

struct OrbHighscoreList {
    std::string title;
    std::vector<std::string> names;
    std::vector<double> scores;
};

struct OrbSessionEntry {
    uint32_t id = 0;
    int type = 0;
    int players = 0;
    std::string tag;
};

struct OrbBlock {
    int id = 0;
    int opened = 0;
    int locked = 0;
    ScriptRef callback_open = script_none;
    OrbBuffer buffer{0};
    // The changed range [change_min, change_max); 2^30 and -1 while nothing changed.
    int64_t change_min = 1073741824;
    int64_t change_max = -1;
    // Opens sent since the last close whose content has not arrived; content that comes
    // while none is outstanding, or while the block is opened, is ignored.
    int requested = 0;
    // The latest open asked for a lock: only then does a close send the release.
    bool lock_asked = false;
};

struct OrbAccountState {
    std::string __login_username, __login_password, __login_token;
    int __login_error = 0;
    std::string __login_save_code;
    std::map<std::string, double, std::less<>> __login_accounts;
    int __register_status = -2;
    int __loggedin = 0;
    int __player_isguest = 0;
    std::string __name;
    int64_t __player_id = 0;
    int __self_admininfo = 0;
    int64_t __master_player = -1;
    uint32_t __num_logins = 0;
};

struct OrbDataState {
    OrbValueMap __ini_game, __ini_player;
    int32_t __ini_game_limit = 0, __ini_player_limit = 0;
    OrbValueMap __global;
    std::map<std::string, double, std::less<>> __global_prec;
    std::vector<std::string> __global_changed;
    std::map<uint32_t, OrbSessionEntry> __session;
    std::vector<uint32_t> __sessionList;
    int __session_id = 0;
    std::map<uint32_t, OrbRecord> __friend;   // "name", "user_id", "online"
    // The service's answer to the last friend request; -1 until one arrives.
    double _friend_request_result = -1;
    std::vector<uint32_t> __friend_idmap;
    std::map<std::string, OrbRecord, std::less<>> __achievement;
    std::vector<std::string> __achievement_idmap;
    std::map<uint32_t, std::string> __achievement_idmap2;
    std::map<std::string, OrbRecord, std::less<>> __stat;
    std::vector<std::string> __stat_idmap;
    std::map<uint32_t, std::string> __stat_ids;   // statistic id → short name
    std::map<uint32_t, OrbHighscoreList> __highscore;
    std::vector<uint32_t> __highscore_ids;
    std::array<double, 10> __team_score{};
    int __vs_ready = 0;
    int32_t __vs_time = 0;
    std::map<int, OrbBlock> __bdb_cache;
    int __update_avaiable = 0;
    int __received_update = 0;
    uint32_t __loc_isonum = 0;
    std::string __loc_countrycode, __loc_countryname, __loc_languages;
    int __team = 0, __maxteam = 2;
    int __update_canapply = 1;
    double __screen_capture = 0;   // marker set by XRelay_screen_capture
};

} // namespace service
