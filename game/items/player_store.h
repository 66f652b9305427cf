// game/items/player_store.h
// The logged-in player's store as the game reaches it: the four operations of the
// service client's player store, behind an interface so that the inventory, the
// shadow-copy wrappers and their tests run without a service connection. The service
// client provides the real one; MemoryPlayerStore is a local stand-in that behaves the
// same way (reads answer from the local copy, a write sends only a new or changed value).
//
// It sits with the items because the inventory, the lowest of the game's layers, is its
// main user; players and planets reach it from here too.
#pragma once

#include "runtime/value.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PlayerStore {
public:
    virtual ~PlayerStore() = default;
    // The stored number or text; "" when the entry is missing.
    virtual rt::Value orb_ini_player_read(std::string_view section, std::string_view key) const = 0;
    virtual bool orb_ini_player_exists(std::string_view section, std::string_view key) const = 0;
    // Stores the value, keeping its kind (number or text).
    virtual void orb_ini_player_write(std::string_view section, std::string_view key, const rt::Value& value) = 0;
    virtual void orb_ini_player_delete(std::string_view section, std::string_view key) = 0;
};

// The storage key of an entry: section, ">" and key joined without blanks.
std::string player_store_key(std::string_view section, std::string_view key);

// An in-memory player store. It records what a service connection would have been sent:
// a write only when the entry is new or its value or kind changed, a delete always.
class MemoryPlayerStore final : public PlayerStore {
public:
    struct Sent {
        enum class Kind { write, remove } kind;
        std::string storage_key;
        rt::Value value;   // the written value; 0 for a delete
    };

    rt::Value orb_ini_player_read(std::string_view section, std::string_view key) const override;
    bool orb_ini_player_exists(std::string_view section, std::string_view key) const override;
    void orb_ini_player_write(std::string_view section, std::string_view key, const rt::Value& value) override;
    void orb_ini_player_delete(std::string_view section, std::string_view key) override;

    // Every entry, by storage key.
    const std::map<std::string, rt::Value, std::less<>>& entries() const { return entries_; }
    const std::vector<Sent>& sent() const { return sent_; }
    void clear_sent() { sent_.clear(); }

private:
    std::map<std::string, rt::Value, std::less<>> entries_;
    std::vector<Sent> sent_;
};

} // namespace game
