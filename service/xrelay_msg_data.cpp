// service/xrelay_msg_data.cpp
// Handlers of the messages that fill the local copies of the service's data: globals,
// the two store mirrors, achievements, highscores, friends, statistics, sessions and
// data-block contents.
#include "service/orb_actions.h"
#include "service/orb_bdb.h"
#include "service/orb_errors.h"
#include "service/xrelay_dispatch.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <algorithm>

namespace service::msg {

namespace {
// Sets a value by name; the key is made only for a name not seen before, and a text
// goes into the storage of the text the entry holds.
void set_value(OrbValueMap& m, std::string_view name, const wire::CompactView& v) {
    auto it = m.lower_bound(name);
    if (it == m.end() || it->first != name) it = m.emplace_hint(it, std::string(name), rt::Value());
    store_compact(it->second, v);
}
} // namespace

void global_variable(Orb& o, wire::Reader& r, uint8_t, int) {
    const OrbVariableEntry e = XRelay_readvariable(o, r, var_kind_global);
    if (r.ok()) set_value(o.__global, e.name, e.value);
}

void ini_value(Orb& o, wire::Reader& r, uint8_t id, int) {
    const bool game = id == wire::msg_ini_game_value;
    const OrbVariableEntry e = XRelay_readvariable(o, r, game ? var_kind_ini_game : var_kind_ini_player);
    if (!r.ok()) return;
    set_value(game ? o.__ini_game : o.__ini_player, e.name, e.value);
}

void ini_delete(Orb& o, wire::Reader& r, uint8_t id, int) {
    const std::string_view key = r.text();
    if (!r.ok()) return;
    auto& m = id == wire::msg_ini_game_delete ? o.__ini_game : o.__ini_player;
    if (auto it = m.find(key); it != m.end()) m.erase(it);
}

// Achievements and statistics are defined alike: (u32 id, text, short name), kept by short
// name in arrival order with a map from id to short name. A short name defined already keeps
// its first record and its place.
template <class Records>
void define_named(wire::Reader& r, Records& records, std::vector<std::string>& order,
                  std::map<uint32_t, std::string>& by_id) {
    const uint32_t id = r.u32();
    const std::string_view text = r.text(), short_name = r.text();
    if (!r.ok() || records.contains(short_name)) return;
    OrbRecord rec;
    rec["id"] = static_cast<double>(id);
    rec["text"] = rt::Value(text);
    rec["value"] = 0.0;
    records.emplace(std::string(short_name), std::move(rec));
    order.emplace_back(short_name);
    by_id[id] = std::string(short_name);
}

void achievement_def(Orb& o, wire::Reader& r, uint8_t, int) {
    define_named(r, o.__achievement, o.__achievement_idmap, o.__achievement_idmap2);
}

void achievement_reached(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint32_t id = r.u32();
    if (!r.ok()) return;
    auto it = o.__achievement_idmap2.find(id);
    if (it == o.__achievement_idmap2.end()) return;
    if (auto a = o.__achievement.find(it->second); a != o.__achievement.end()) orb_record_field(a->second, "value") = 1.0;
}

void highscore_list(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint32_t id = r.u32();
    const std::string_view title = r.text();
    if (!r.ok() || o.__highscore.contains(id)) return;
    o.__highscore[id].title.assign(title);
    o.__highscore_ids.push_back(id);
}

void highscore_entry(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint32_t id = r.u32();
    const std::string_view name = r.text();
    const double score = r.f64();
    if (!r.ok()) return;
    auto it = o.__highscore.find(id);
    if (it == o.__highscore.end()) return;
    it->second.names.emplace_back(name);
    it->second.scores.push_back(score);
}

void highscore_clear(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint32_t id = r.u32();
    if (!r.ok()) return;
    if (auto it = o.__highscore.find(id); it != o.__highscore.end()) {
        it->second.names.clear();
        it->second.scores.clear();
    }
}

void highscore_guest(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint8_t result = r.u8();
    if (r.ok()) XAction(o, action_guest_highscore_result, result);
}

void friend_def(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint32_t id = r.u32();
    const std::string_view name = r.text();
    if (!r.ok() || o.__friend.contains(id)) return;
    OrbRecord rec;
    rec["name"] = rt::Value(name);
    rec["user_id"] = static_cast<double>(id);
    rec["online"] = 0.0;
    o.__friend[id] = std::move(rec);
    o.__friend_idmap.push_back(id);
}

void friend_online(Orb& o, wire::Reader& r, uint8_t id, int) {
    const uint32_t user = r.u32();
    (void)r.text();
    if (!r.ok()) return;
    auto it = o.__friend.find(user);
    if (it == o.__friend.end()) return;
    const bool online = id == wire::msg_friend_online;
    orb_record_field(it->second, "online") = online ? 1.0 : 0.0;
    XAction(o, online ? action_friend_online : action_friend_offline, user);
}

void statistic_def(Orb& o, wire::Reader& r, uint8_t, int) { define_named(r, o.__stat, o.__stat_idmap, o.__stat_ids); }

void statistic_value(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint32_t id = r.u32();
    const double value = r.f64();
    if (!r.ok()) return;
    auto it = o.__stat_ids.find(id);
    auto stat = it == o.__stat_ids.end() ? o.__stat.end() : o.__stat.find(it->second);
    if (stat == o.__stat.end()) {
        XRelay_debug(o, "Unknown statistic received");
        return;
    }
    orb_record_field(stat->second, "value") = value;
}

void friend_request(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint8_t result = r.u8();
    if (!r.ok()) return;
    o._friend_request_result = result;
    XAction1(o, action_friend_request_result, result, static_cast<double>(result));
}

void bdb_open(Orb& o, wire::Reader& r, uint8_t, int) {
    const int32_t id = r.s32();
    const int32_t length = r.s32();
    if (!r.ok()) return;
    // A content longer than the rest of its frame is taken only as far as the frame goes.
    const size_t take = length < 0 ? 0 : std::min<size_t>(static_cast<size_t>(length), r.remaining());
    auto bytes = r.bytes(take);
    if (r.ok()) XOrb_bdb_received(o, id, length, bytes);
}

void bdb_lock(Orb& o, wire::Reader& r, uint8_t, int) {
    const int32_t id = r.s32();
    const uint8_t lock = r.u8();
    if (r.ok()) XOrb_bdb_lock_received(o, id, lock);
}

void session(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint16_t id = r.u16();
    if (!r.ok()) return;
    o.__session_id = id;
    XAction(o, action_session_change, id);
}

void session_list(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint8_t n = r.u8();
    // One walk to check the whole list, so a cut one leaves the old list as it was.
    wire::Reader check = r;
    for (int i = 0; i < n && check.ok(); ++i) {
        check.skip(6);
        (void)check.text();
    }
    if (!check.ok()) {
        r = check;
        return;
    }
    // The list is sent again and again mostly unchanged: the entries are updated in place.
    o.__sessionList.clear();
    for (int i = 0; i < n; ++i) {
        const uint32_t id = r.u32();
        OrbSessionEntry& e = o.__session[id];
        e.id = id;
        e.type = r.u8();
        e.players = r.u8();
        e.tag.assign(r.text());
        o.__sessionList.push_back(id);
    }
    std::erase_if(o.__session, [&](const auto& kv) {
        return std::find(o.__sessionList.begin(), o.__sessionList.end(), kv.first) == o.__sessionList.end();
    });
}

} // namespace service::msg
