// service/orb_globals.cpp
// Global variables. A set queues the name when its text form changes (so a number that
// moves by less than 0.005 may stay unsent), and a name new to this client gets the
// default precision.
#include "service/orb_globals.h"

#include "service/orb_errors.h"

namespace service {

namespace {

void set(Orb& o, std::string_view name, rt::Value value) {
    auto it = o.__global.find(name);
    if (it != o.__global.end()) {
        if (it->second.to_string() != value.to_string()) o.__global_changed.emplace_back(name);
        it->second = std::move(value);
        return;
    }
    o.__global.emplace(std::string(name), std::move(value));
    o.__global_prec[std::string(name)] = o.__default_prec;
    o.__global_changed.emplace_back(name);
}

const rt::Value* find(const Orb& o, std::string_view name) {
    auto it = o.__global.find(name);
    return it == o.__global.end() ? nullptr : &it->second;
}

} // namespace

void orb_global_set(Orb& o, std::string_view name, const rt::Value& value) {
    XRelay_verify(o);
    if (value.is_number()) orb_global_set_real(o, name, value.number());
    else orb_global_set_string(o, name, value.text());
}

void orb_global_set_real(Orb& o, std::string_view name, double value) { set(o, name, value); }
void orb_global_set_string(Orb& o, std::string_view name, const std::string& value) { set(o, name, value); }

rt::Value orb_global_get(Orb& o, std::string_view name) {
    XRelay_verify(o);
    const rt::Value* v = find(o, name);
    return v ? *v : rt::Value(0.0);
}

int orb_global_exists(const Orb& o, std::string_view name) { return find(o, name) ? 1 : 0; }

int orb_global_isreal(const Orb& o, std::string_view name) {
    const rt::Value* v = find(o, name);
    return v && v->is_string() ? 0 : 1;
}

double orb_global_get_real(const Orb& o, std::string_view name) {
    const rt::Value* v = find(o, name);
    return v ? v->number() : 0.0;
}

std::string orb_global_get_string(const Orb& o, std::string_view name) {
    const rt::Value* v = find(o, name);
    return v ? v->text() : std::string();
}

} // namespace service
