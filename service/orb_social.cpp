// service/orb_social.cpp
// Queries over the pushed copies of friends, highscore lists, achievements and
// statistics, and the messages that carry the player's own changes:
//   58  friend request: string name
//   43  highscore: s32 list id, f64 score, u8 0 (add) or 1 (replace)
//   45  guest highscore: s32 list id, string name, f64 score, u8 0
//   41  achievement reached: u32 id (empty for an undefined short name)
//   55  statistic value: u32 id, f64 value (empty when undefined or not a number)
#include "service/orb_social.h"

#include "service/orb_errors.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <algorithm>
#include <cmath>

namespace service {

namespace {

// A position or id given as a number: its whole part, or -1 when it is none.
int64_t whole(double v) { return std::isfinite(v) && v >= 0 && v < 4294967296.0 ? static_cast<int64_t>(v) : -1; }

// Finds a friend's record by id. The fraction is dropped, so 7.9 finds friend 7; a negative,
// non-finite or too large number finds none. The pointer leads into __friend and holds only while
// that entry stays there.
const OrbRecord* friend_of(const Orb& o, double user_id) {
    const int64_t id = whole(user_id);
    if (id < 0) return nullptr;
    auto it = o.__friend.find(static_cast<uint32_t>(id));
    return it == o.__friend.end() ? nullptr : &it->second;
}

// The same lookup for highscore lists. The -1 from whole must be turned away before the cast: as
// uint32_t it would become 4294967295, a key the map could hold.
const OrbHighscoreList* list_of(const Orb& o, double list_id) {
    const int64_t id = whole(list_id);
    if (id < 0) return nullptr;
    auto it = o.__highscore.find(static_cast<uint32_t>(id));
    return it == o.__highscore.end() ? nullptr : &it->second;
}

// Reads through find because the record is const and a query must not add fields, as
// orb_record_field would. A missing field counts as 0.
double record_number(const OrbRecord& r, const char* field) {
    auto it = r.find(field);
    return it == r.end() ? 0.0 : it->second.to_number();
}

// The text twin of record_number: a missing field gives empty text, and a number stored in the
// field comes back as its text form.
std::string record_text(const OrbRecord& r, const char* field) {
    auto it = r.find(field);
    return it == r.end() ? std::string() : it->second.to_string();
}

// Changes only the ASCII letters A to Z. Bytes of multi-byte UTF-8 characters lie outside that
// range and pass through unchanged.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Shared by add and replace, which differ only in the last byte. The list is checked before
// XRelay_preparesend, so a refused score never begins a message.
void send_highscore(Orb& o, double list_id, double score, uint8_t replace) {
    if (!orb_highscore_list_exists(o, list_id)) {
        XRelay_error_always(o, "Highscore list does not exist.");
        return;
    }
    // The body is built in _b, which every message of this client shares: begin, write the fields
    // in wire order, send, with no other message started in between.
    XRelay_preparesend(o);
    // whole runs again here because list_id is still the caller's number: 3.7 passed the check as
    // list 3 and must go out as 3.
    o._b.s32(static_cast<int32_t>(whole(list_id)));
    o._b.f64(score);
    o._b.u8(replace);
    XRelay_send(o, wire::msg_highscore_entry);
}

// Turns a position into a short name through one of the order vectors. Positions count from 0:
// with two names, 1.5 gives the second, while 2 and -1 give empty text.
template <class Map>
std::string at_position(const std::vector<std::string>& order, double position, const Map&) {
    const int64_t i = whole(position);
    return i >= 0 && static_cast<size_t>(i) < order.size() ? order[static_cast<size_t>(i)] : std::string();
}

} // namespace

// ---- friends ------------------------------------------------------------------------------

double orb_friend_count(const Orb& o) { return static_cast<double>(o.__friend.size()); }

// The list order lives in __friend_idmap, since __friend itself is sorted by id. The result is a
// user id, ready for orb_friend_isonline and orb_friend_name.
rt::Value orb_friend_get(const Orb& o, double position) {
    const int64_t i = whole(position);
    if (i < 0 || static_cast<size_t>(i) >= o.__friend_idmap.size()) return 0.0;
    return static_cast<double>(o.__friend_idmap[static_cast<size_t>(i)]);
}

// Passes on the number stored under "online"; an unknown friend reads as 0, the same as one whose
// record lacks the field.
double orb_friend_isonline(const Orb& o, double user_id) {
    const OrbRecord* f = friend_of(o, user_id);
    return f ? record_number(*f, "online") : 0.0;
}

std::string orb_friend_name(const Orb& o, double user_id) {
    const OrbRecord* f = friend_of(o, user_id);
    return f ? record_text(*f, "name") : std::string();
}

// The public entry: it checks both argument types, stores the callback, then sends. A wrong type
// leaves the earlier callback in place and sends nothing.
void orb_friend_send_request(Orb& o, const rt::Value& name, const rt::Value& script) {
    if (!script.is_number() || !name.is_string()) {
        XRelay_error(o, "server_friend_send_request: Expected a string as the first arument and a real as the second "
                        "argument. Keep in mind a callback script should be provided as a resource, not as a script. "
                        "There shouldn't be quotes around the script name.");
        return;
    }
    // Stored before the message goes out. There is one slot per client, so a second request
    // replaces the callback of the first.
    o.__friendrequest_callb = static_cast<ScriptRef>(script.number());
    XRelay_friend_send_request(o, name.text());
}

// Sends without touching __friendrequest_callb, so whatever callback was stored last stays in
// force.
void XRelay_friend_send_request(Orb& o, std::string_view name) {
    XRelay_preparesend(o);
    o._b.string(name);
    XRelay_send(o, wire::msg_friend_request);
}

// ---- highscores ---------------------------------------------------------------------------

double orb_highscore_list_count(const Orb& o) { return static_cast<double>(o.__highscore_ids.size()); }

// Gives 0 outside the list, so walk positions from 0 to orb_highscore_list_count - 1.
double orb_highscore_list_id(const Orb& o, double position) {
    const int64_t i = whole(position);
    if (i < 0 || static_cast<size_t>(i) >= o.__highscore_ids.size()) return 0;
    return o.__highscore_ids[static_cast<size_t>(i)];
}

int orb_highscore_list_exists(const Orb& o, double list_id) { return list_of(o, list_id) ? 1 : 0; }

std::string orb_highscore_list_title(const Orb& o, double list_id) {
    const OrbHighscoreList* l = list_of(o, list_id);
    return l ? l->title : std::string();
}

double orb_highscore_count(const Orb& o, double list_id) {
    const OrbHighscoreList* l = list_of(o, list_id);
    return l ? static_cast<double>(l->names.size()) : 0.0;
}

// names and scores are parallel vectors: the same position in both describes one entry, so any
// change must keep them the same length and order.
std::string orb_highscore_name(const Orb& o, double list_id, double position) {
    const OrbHighscoreList* l = list_of(o, list_id);
    const int64_t i = whole(position);
    if (!l || i < 0 || static_cast<size_t>(i) >= l->names.size()) return std::string();
    return l->names[static_cast<size_t>(i)];
}

// The two failures differ in type: an unknown list gives empty text, a position outside a known
// list gives the number 0.
rt::Value orb_highscore_score(const Orb& o, double list_id, double position) {
    const OrbHighscoreList* l = list_of(o, list_id);
    if (!l) return std::string();
    const int64_t i = whole(position);
    if (i < 0 || static_cast<size_t>(i) >= l->scores.size()) return 0.0;
    return l->scores[static_cast<size_t>(i)];
}

// Exact, case-sensitive search for the first match. A name missing from a known list gives -1, but
// an unknown list gives 0, which is also the first position; orb_highscore_list_exists tells them
// apart.
double orb_highscore_find_pos(const Orb& o, double list_id, std::string_view name) {
    const OrbHighscoreList* l = list_of(o, list_id);
    if (!l) return 0;
    auto it = std::find(l->names.begin(), l->names.end(), name);
    return it == l->names.end() ? -1.0 : static_cast<double>(it - l->names.begin());
}

// Lowercases each entry's name but takes __name as it stands: "Bob" in the list matches a __name
// of "bob". The first match wins, and 0 also stands for no entry.
double orb_highscore_self_score(const Orb& o, double list_id) {
    const OrbHighscoreList* l = list_of(o, list_id);
    if (!l) return 0;
    for (size_t i = 0; i < l->names.size(); ++i)
        if (lower(l->names[i]) == o.__name) return l->scores[i];
    return 0;
}

void orb_highscore_add(Orb& o, double list_id, double score) { send_highscore(o, list_id, score, 0); }
void orb_highscore_replace(Orb& o, double list_id, double score) { send_highscore(o, list_id, score, 1); }

// Stores the callback before the list is checked, so an unknown list sends nothing yet still
// leaves the new callback in its slot.
void orb_highscore_add_guest(Orb& o, double list_id, std::string_view name, double score, const rt::Value& script) {
    if (!script.is_number()) {
        XRelay_error(o, "server_highscore_add_guest: Expected a real as the callback script, but found a string.");
        return;
    }
    o.__callback_guest_highscore = static_cast<ScriptRef>(script.number());
    XOrb_highscore_add_guest(o, list_id, name, score);
}

// Same body as send_highscore with the name between list id and score; that order is the wire
// layout and must hold. The last byte is fixed at 0, so a guest's score is never sent as a
// replacement.
void XOrb_highscore_add_guest(Orb& o, double list_id, std::string_view name, double score) {
    if (!orb_highscore_list_exists(o, list_id)) {
        XRelay_error_always(o, "Highscore list does not exist.");
        return;
    }
    XRelay_preparesend(o);
    o._b.s32(static_cast<int32_t>(whole(list_id)));
    o._b.string(name);
    o._b.f64(score);
    o._b.u8(0);
    XRelay_send(o, wire::msg_highscore_guest);
}

// ---- achievements and statistics ----------------------------------------------------------

double orb_achievement_count(const Orb& o) { return static_cast<double>(o.__achievement.size()); }

// __achievement is sorted by short name, so positions go through __achievement_idmap, which keeps
// its own order.
std::string orb_achievement_find(const Orb& o, double position) {
    return at_position(o.__achievement_idmap, position, o.__achievement);
}

std::string orb_achievement_description(const Orb& o, std::string_view short_name) {
    auto it = o.__achievement.find(short_name);
    return it == o.__achievement.end() ? std::string() : record_text(it->second, "text");
}

// Returns the stored "value", which orb_achievement_reach sets to 1 without waiting for the
// service.
double orb_achievement_isreached(const Orb& o, std::string_view short_name) {
    auto it = o.__achievement.find(short_name);
    return it == o.__achievement.end() ? 0.0 : record_number(it->second, "value");
}

// The message is sent whether or not the name is known; an unknown name just leaves the body
// without an id.
void orb_achievement_reach(Orb& o, std::string_view short_name) {
    XRelay_preparesend(o);
    if (auto it = o.__achievement.find(short_name); it != o.__achievement.end()) {
        o._b.u32(static_cast<uint32_t>(record_number(it->second, "id")));
        // Done after the id is read and before the send, so a query straight after this call
        // already sees the achievement as reached.
        it->second["value"] = 1.0;
    }
    XRelay_send(o, wire::msg_achievement_reached);
}

double orb_statistic_count(const Orb& o) { return static_cast<double>(o.__stat.size()); }

std::string orb_statistic_find(const Orb& o, double position) { return at_position(o.__stat_idmap, position, o.__stat); }

std::string orb_statistic_description(const Orb& o, std::string_view short_name) {
    auto it = o.__stat.find(short_name);
    return it == o.__stat.end() ? std::string() : record_text(it->second, "text");
}

double orb_statistic_get(const Orb& o, std::string_view short_name) {
    auto it = o.__stat.find(short_name);
    return it == o.__stat.end() ? 0.0 : record_number(it->second, "value");
}

// Updates the local copy and sends the same number. For an unknown name or a text value the copy
// stays as it was and the message goes out with an empty body.
void orb_statistic_set(Orb& o, std::string_view short_name, const rt::Value& value) {
    XRelay_preparesend(o);
    // Both conditions guard the whole body: the id and the value are written together or not at
    // all.
    if (auto it = o.__stat.find(short_name); it != o.__stat.end() && value.is_number()) {
        it->second["value"] = value.number();
        o._b.u32(static_cast<uint32_t>(record_number(it->second, "id")));
        o._b.f64(value.number());
    }
    XRelay_send(o, wire::msg_statistic_value);
}

} // namespace service
