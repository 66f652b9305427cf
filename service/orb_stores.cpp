// service/orb_stores.cpp
// Store mirrors, reads, writes and deletes. Reads never ask the service; only its
// pushes (parsed in xrelay_msg_data.cpp) and the client's own writes change a mirror.
// Game-store operations other than the existence test need a connection (the guard
// reports and the result is 0); player-store operations work offline and queue their
// messages.
#include "service/orb_stores.h"

#include "service/orb_errors.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

namespace service {

namespace {

// Handed to XRelay_writevariable for both stores. It plays no part in the mirror, which keeps the
// value exactly as written.
constexpr double kStorePrecision = 0.01;
constexpr const char* kTypeError = "GameINI: section & key should be string, but found one or more reals.";

// Reports the error itself, so callers simply return 0. One number among the two is enough to
// refuse: section "a" with key 5 fails.
bool texts(Orb& o, const rt::Value& section, const rt::Value& key) {
    if (section.is_string() && key.is_string()) return true;
    XRelay_error(o, kTypeError);
    return false;
}

// The connection guard after an earlier settings guard: reports only when disconnected.
bool connected(Orb& o) { return orb_info_isconnected(o) || XRelay_require_connection(o); }

// Builds the flat key of mirror and messages: section "hero" and key "hp" give "hero>hp". The
// existence tests come here without texts, so numbers are turned into text for them.
std::string join(const rt::Value& section, const rt::Value& key) { return section.to_string() + ">" + key.to_string(); }

// What sets the two stores apart: the mirror, as a pointer to a member so one constant serves
// every Orb, the variable kind, and the two message ids. The helpers below take it and need no
// branch per store.
struct Store {
    OrbValueMap OrbDataState::*mirror;
    int kind;
    int value_msg;
    int delete_msg;
};
constexpr Store game_store{&OrbDataState::__ini_game, var_kind_ini_game, wire::msg_ini_game_value,
                           wire::msg_ini_game_delete};
constexpr Store player_store{&OrbDataState::__ini_player, var_kind_ini_player, wire::msg_ini_player_value,
                             wire::msg_ini_player_delete};

// Null when the key is absent. The pointer leads into the mirror: writes to other keys leave it
// valid, erasing its own key does not.
const rt::Value* find(const Orb& o, const Store& s, std::string_view key) {
    const OrbValueMap& m = o.*s.mirror;
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

// An absent key reads as empty text, whereas the public reads return the number 0 when a guard
// stops them.
rt::Value read(const Orb& o, const Store& s, std::string_view key) {
    const rt::Value* v = find(o, s, key);
    return v ? *v : rt::Value(std::string());
}

// The mirror changes first and decides whether to send: writing 5 twice to one key sends a single
// message. A read right after the call sees the new value, whatever the service does later.
void write(Orb& o, const Store& s, std::string_view key, const rt::Value& value) {
    if (!XOrb_ini_write(o.*s.mirror, key, value)) return;
    XRelay_preparesend(o);
    XRelay_writevariable(o, o._b, s.kind, key, value, kStorePrecision);
    XRelay_send(o, s.value_msg);
}

// Unlike write, this sends even when the mirror has no such key. The key is read again after the
// entry is gone, so it must not be a view of the mirror's own key text.
void erase(Orb& o, const Store& s, std::string_view key) {
    OrbValueMap& m = o.*s.mirror;
    if (auto it = m.find(key); it != m.end()) m.erase(it);
    XRelay_preparesend(o);
    o._b.string(key);
    XRelay_send(o, s.delete_msg);
}

// Rebuilds the value as a plain number or a plain text, the two forms a store holds.
rt::Value as_store_value(const rt::Value& v) { return v.is_number() ? rt::Value(v.number()) : rt::Value(v.text()); }

// Counts the keys alone, separator included; values add nothing. The key "a>é" counts 3, though it
// takes 4 bytes in UTF-8.
double size_of(const OrbValueMap& m) {
    double n = 0;
    for (const auto& [key, value] : m) {
        // Characters, not bytes: a UTF-8 continuation byte starts no character.
        for (unsigned char c : key)
            if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

} // namespace

// Returns 1 when the mirror gained or changed a value, 0 when it already held an equal one. A new
// key counts as a change even if its value is 0 or empty. It sends nothing itself.
int XOrb_ini_write(OrbValueMap& mirror, std::string_view key, const rt::Value& value) {
    auto it = mirror.find(key);
    if (it == mirror.end()) {
        mirror.emplace(std::string(key), value);
        return 1;
    }
    // Compared before the assignment below, which overwrites the old value.
    const bool changed = !(it->second == value);
    it->second = value;
    return changed ? 1 : 0;
}

// ---- game store ---------------------------------------------------------------------------

rt::Value orb_ini_game_read(Orb& o, const rt::Value& section, const rt::Value& key) {
    XRelay_verify(o);
    if (!texts(o, section, key)) return 0.0;
    // Comes after the type check, so a wrong argument is reported first even while disconnected.
    // The write below asks for the connection first instead.
    if (!connected(o)) return 0.0;
    return read(o, game_store, join(section, key));
}

// Takes a const Orb, so it runs none of the guards and answers from the mirror alone.
int orb_ini_game_exists(const Orb& o, const rt::Value& section, const rt::Value& key) {
    return XRelay_ini_game_exists(o, join(section, key));
}

int orb_ini_game_write(Orb& o, const rt::Value& section, const rt::Value& key, const rt::Value& value) {
    if (!XRelay_require_connection(o)) return 0;
    if (!texts(o, section, key)) return 0;
    write(o, game_store, join(section, key), as_store_value(value));
    // The result is 0 on success too; it does not tell whether the value was written or sent.
    return 0;
}

int orb_ini_game_delete(Orb& o, const rt::Value& section, const rt::Value& key) {
    XRelay_verify(o);
    if (!texts(o, section, key)) return 0;
    if (!connected(o)) return 0;
    erase(o, game_store, join(section, key));
    return 0;
}

double orb_ini_game_size(const Orb& o) { return size_of(o.__ini_game); }
double orb_ini_game_size_limit(const Orb& o) { return o.__ini_game_limit; }

// The XRelay forms take the joined key, such as "hero>hp", and skip the type, settings and
// connection checks that the orb forms make.
int XRelay_ini_game_exists(const Orb& o, std::string_view key) { return find(o, game_store, key) ? 1 : 0; }
// 0 covers both an absent key and a text value; the existence test tells them apart.
int XRelay_ini_game_isreal(const Orb& o, std::string_view key) {
    const rt::Value* v = find(o, game_store, key);
    return v && v->is_number() ? 1 : 0;
}
double XRelay_ini_game_read_real(const Orb& o, std::string_view key) {
    const rt::Value* v = find(o, game_store, key);
    return v ? v->number() : 0.0;
}
std::string XRelay_ini_game_read_string(const Orb& o, std::string_view key) {
    const rt::Value* v = find(o, game_store, key);
    return v ? v->text() : std::string();
}
void XRelay_ini_game_write_real(Orb& o, std::string_view key, double value) { write(o, game_store, key, value); }
void XRelay_ini_game_write_string(Orb& o, std::string_view key, const std::string& value) {
    write(o, game_store, key, rt::Value(value));
}
void XRelay_ini_game_delete(Orb& o, std::string_view key) { erase(o, game_store, key); }

// ---- player store -------------------------------------------------------------------------

rt::Value orb_ini_player_read(Orb& o, const rt::Value& section, const rt::Value& key) {
    XRelay_verify(o);
    if (!texts(o, section, key)) return 0.0;
    // No connection check here, so the last mirrored value is still returned offline.
    return read(o, player_store, join(section, key));
}

int orb_ini_player_exists(const Orb& o, const rt::Value& section, const rt::Value& key) {
    return XRelay_ini_player_exists(o, join(section, key));
}

int orb_ini_player_write(Orb& o, const rt::Value& section, const rt::Value& key, const rt::Value& value) {
    XRelay_verify(o);
    if (!texts(o, section, key)) return 0;
    // The mirror takes the value even while offline, so later reads in the same game see it.
    write(o, player_store, join(section, key), as_store_value(value));
    return 0;
}

int orb_ini_player_delete(Orb& o, const rt::Value& section, const rt::Value& key) {
    XRelay_verify(o);
    if (!texts(o, section, key)) return 0;
    erase(o, player_store, join(section, key));
    return 0;
}

double orb_ini_player_size(const Orb& o) { return size_of(o.__ini_player); }
double orb_ini_player_size_limit(const Orb& o) { return o.__ini_player_limit; }

int XRelay_ini_player_exists(const Orb& o, std::string_view key) { return find(o, player_store, key) ? 1 : 0; }
int XRelay_ini_player_isreal(const Orb& o, std::string_view key) {
    const rt::Value* v = find(o, player_store, key);
    return v && v->is_number() ? 1 : 0;
}
double XRelay_ini_player_read_real(const Orb& o, std::string_view key) {
    const rt::Value* v = find(o, player_store, key);
    return v ? v->number() : 0.0;
}
std::string XRelay_ini_player_read_string(const Orb& o, std::string_view key) {
    const rt::Value* v = find(o, player_store, key);
    return v ? v->text() : std::string();
}
// Shares write with the game store, so an unchanged value sends nothing here either.
void XRelay_ini_player_write_real(Orb& o, std::string_view key, double value) { write(o, player_store, key, value); }
void XRelay_ini_player_write_string(Orb& o, std::string_view key, const std::string& value) {
    write(o, player_store, key, rt::Value(value));
}
// Sends the delete even for a key the mirror never held.
void XRelay_ini_player_delete(Orb& o, std::string_view key) { erase(o, player_store, key); }

} // namespace service
