// service/orb_self.cpp
// Own variables: a change is queued by name in __self_changed and sent at the next
// send phase; "x", "y", "speed" and "direction" set as numbers are the own position.
#include "service/orb_self.h"

#include "service/orb_errors.h"

namespace service {

namespace {
// Records the player's own position and variables as they are set, and reads back what other
// players published. The four position parts each raise a bit in __self_position_changed, so a new
// x (1) and direction (8) leave 9; other names go to __self and are queued in __self_changed. The
// previous value moves up on every set, so setting the same number twice makes previous and
// current equal. orb_self_set is the entry that picks the number or text path.
void set_position_part(Orb& o, int bit, double& current, double& previous, double v) {
    if (v != current) o.__self_position_changed |= bit;
    previous = current;
    current = v;
}
} // namespace

void XRelay_variable_player_set_real(Orb& o, std::string_view name, double value) {
    if (name == "x") return set_position_part(o, 1, o.__self_x, o.__self_prev_x, value);
    if (name == "y") return set_position_part(o, 2, o.__self_y, o.__self_prev_y, value);
    if (name == "speed") return set_position_part(o, 4, o.__self_speed, o.__self_prev_speed, value);
    if (name == "direction") return set_position_part(o, 8, o.__self_direction, o.__self_prev_direction, value);
    auto it = o.__self.find(name);
    if (it != o.__self.end()) {
        // Compared before the assignment below, since afterwards the old value is gone; an equal
        // value queues nothing.
        if (it->second.to_number() != value) o.__self_changed.emplace_back(name);
        it->second = value;
        return;
    }
    o.__self.emplace(std::string(name), rt::Value(value));
    // The default precision is given only when the variable is first created, so later sets leave
    // a changed precision alone.
    o.__self_prec[std::string(name)] = o.__default_prec;
    o.__self_changed.emplace_back(name);
}

// Has no position case: "x" set as text becomes an ordinary variable in __self and leaves the own
// position untouched.
void XRelay_variable_player_set_string(Orb& o, std::string_view name, const std::string& text) {
    auto it = o.__self.find(name);
    if (it != o.__self.end()) {
        // The comparison is by text, so a stored number that prints the same is replaced without
        // being queued.
        if (it->second.to_string() != text) o.__self_changed.emplace_back(name);
        it->second = rt::Value(text);
        return;
    }
    o.__self.emplace(std::string(name), rt::Value(text));
    o.__self_prec[std::string(name)] = o.__default_prec;
    o.__self_changed.emplace_back(name);
}

int orb_self_set(Orb& o, std::string_view name, const rt::Value& value) {
    XRelay_verify(o);
    if (value.is_number()) XRelay_variable_player_set_real(o, name, value.number());
    else XRelay_variable_player_set_string(o, name, value.text());
    return 0;
}

std::optional<rt::Value> XRelay_other_published(const Orb& o, int64_t id, std::string_view variable) {
    const OrbOtherPlayer* p = o.__player.find(id);
    return p ? p->published(variable) : std::nullopt;
}

double orb_other_get_real(const Orb& o, int64_t id, std::string_view variable) {
    const OrbOtherPlayer* p = o.__player.find(id);
    if (!p) return 0.0;
    if (const double* d = p->motion.shown(variable)) return *d;
    const std::optional<rt::Value> v = p->published(variable);
    // Text is not converted: a variable published as text reads as 0, the same as an unknown one.
    return v && v->is_number() ? v->number() : 0.0;
}

std::string orb_other_get_string(const Orb& o, int64_t id, std::string_view variable) {
    const std::optional<rt::Value> v = XRelay_other_published(o, id, variable);
    return v && v->is_string() ? v->text() : std::string();
}

// Reading takes the flag: after a 1, further calls answer 0 until image_index is published again.
int XRelay_other_index_changed(Orb& o, int64_t id) {
    OrbOtherPlayer* p = o.__player.find(id);
    if (!p) return 0;
    const int changed = p->image_index_changed ? 1 : 0;
    p->image_index_changed = false;
    return changed;
}

} // namespace service
