// game/items/player_store.cpp
// The in-memory player store (see player_store.h).
#include "game/items/player_store.h"

namespace game {

// Both parts go into one flat map key: section "a" and key "b" become "a>b". Reads, writes and
// deletes all build it here, so they agree on the form.
std::string player_store_key(std::string_view section, std::string_view key) {
    std::string k;
    k.reserve(section.size() + 1 + key.size());
    k.append(section).append(">").append(key);
    return k;
}

rt::Value MemoryPlayerStore::orb_ini_player_read(std::string_view section, std::string_view key) const {
    // A missing entry reads as an empty string, the same as a stored empty string;
    // orb_ini_player_exists tells the two apart.
    const auto it = entries_.find(player_store_key(section, key));
    return it == entries_.end() ? rt::Value("") : it->second;
}

bool MemoryPlayerStore::orb_ini_player_exists(std::string_view section, std::string_view key) const {
    return entries_.find(player_store_key(section, key)) != entries_.end();
}

void MemoryPlayerStore::orb_ini_player_write(std::string_view section, std::string_view key, const rt::Value& value) {
    auto k = player_store_key(section, key);
    const auto it = entries_.find(k);
    // Value's equality compares kind and value: 5 and "5" differ, numbers compare as numbers.
    if (it != entries_.end() && it->second == value) return;
    // The map takes a copy of the key, and the next line moves the key into the sent list, so this
    // order must stay.
    entries_.insert_or_assign(k, value);
    sent_.push_back({Sent::Kind::write, std::move(k), value});
}

void MemoryPlayerStore::orb_ini_player_delete(std::string_view section, std::string_view key) {
    auto k = player_store_key(section, key);
    if (const auto it = entries_.find(k); it != entries_.end()) entries_.erase(it);
    // A delete is recorded even when the key was absent, unlike a write that changes nothing. The
    // 0 merely fills the value field.
    sent_.push_back({Sent::Kind::remove, std::move(k), rt::Value(0)});
}

} // namespace game
