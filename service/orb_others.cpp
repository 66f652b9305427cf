// service/orb_others.cpp
// Queries over other-player records and the own player (see orb_others.h).
#include "service/orb_others.h"

#include "service/orb_errors.h"
#include "service/orb_self.h"

#include <algorithm>
#include <cctype>

namespace service {

namespace {
// Answers questions about other players from the record table and about the own player from fields
// of Orb. Lookups by id or position fall back to a default instead of failing, so callers need no
// existence check first. Variable queries share XRelay_other_published, which keeps existence,
// kind and value consistent with each other.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    // The size test must come first, because std::equal reads as many characters from b as a has.
    // The unsigned cast keeps bytes above 127 valid for tolower.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

int orb_other_count(const Orb& o) { return static_cast<int>(o.__player.size()); }

int64_t orb_other_find(const Orb& o, int i) {
    // The negative test precedes the cast, which would turn -1 into a huge index.
    if (i < 0 || static_cast<size_t>(i) >= o.__player.size()) return 0;
    return o.__player.row(static_cast<size_t>(i)).id;
}

int64_t orb_other_find_by_name(const Orb& o, std::string_view name) {
    for (const OrbOtherPlayer& p : o.__player) {
        const rt::Value* v = p.slot(OtherSlot::name);
        // A record without a name yet is passed over.
        if (v && equal_ignoring_case(v->to_string(), name)) return p.id;
    }
    return -1;
}

int orb_other_exists(const Orb& o, int64_t id, std::string_view variable) {
    return XRelay_other_published(o, id, variable) ? 1 : 0;
}

int orb_other_isreal(const Orb& o, int64_t id, std::string_view variable) {
    const std::optional<rt::Value> v = XRelay_other_published(o, id, variable);
    return v && v->is_string() ? 0 : 1;
}

rt::Value orb_other_get(Orb& o, int64_t id, std::string_view variable) {
    XRelay_verify(o);
    std::optional<rt::Value> v = XRelay_other_published(o, id, variable);
    return v ? std::move(*v) : rt::Value(0.0);
}

double orb_other_admin_rights(const Orb& o, int64_t id) {
    // Rights held in __player_rights win over the record and also answer for a player without one.
    auto told = o.__player_rights.find(id);
    if (told != o.__player_rights.end()) return told->second;
    const OrbOtherPlayer* p = o.__player.find(id);
    return p ? p->admininfo : 0.0;
}
double orb_other_has_changed(const Orb& o, int64_t id) {
    const OrbOtherPlayer* p = o.__player.find(id);
    return p ? p->has_changed : 0.0;
}

std::string orb_self_name(const Orb& o) { return o.__name; }
int64_t orb_self_playerid(const Orb& o) { return o.__player_id; }
int orb_self_admin_rights(const Orb& o) { return o.__self_admininfo; }
int orb_self_isguest(const Orb& o) { return o.__player_isguest; }
int orb_self_ismaster(const Orb& o) { return o.__player_id == o.__master_player ? 1 : 0; }
int64_t orb_master_player(const Orb& o) { return o.__master_player; }

void orb_self_set_precision(Orb& o, std::string_view name, double precision) {
    auto it = o.__self_prec.find(name);
    // An unknown name is ignored and gets no entry; XRelay_send_self reads this precision when it
    // next sends the variable.
    if (it != o.__self_prec.end()) it->second = precision;
}

} // namespace service
