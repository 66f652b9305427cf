// wire/id_index_table.h
// Player id -> cache index for the sending side of the player-id cache: open addressing
// with linear probing over a power-of-two table kept at most half full, so a lookup is a
// hash and, mostly, one probe in one block of memory. A server holds one per client and
// looks it up for every message it relays, where a node-based map's pointer chasing
// dominated. It starts at 16 slots and grows with the ids defined (254 at most).
#pragma once

#include <cstdint>
#include <vector>

namespace wire {

class IdIndexTable {
public:
    // The index of id, or 0 (never a cache index) when it has none.
    uint8_t find(int64_t id) const {
        if (slots_.empty()) return 0;
        for (size_t i = home(id);; i = (i + 1) & mask()) {
            const Slot& s = slots_[i];
            if (s.index == 0) return 0;
            if (s.id == id) return s.index;
        }
    }

    // Maps id (not in the table) to index (2-255).
    void insert(int64_t id, uint8_t index) {
        if (2 * (count_ + 1) > slots_.size()) grow();
        size_t i = home(id);
        while (slots_[i].index != 0) i = (i + 1) & mask();
        slots_[i] = Slot{id, index};
        ++count_;
    }

    // Removes id when it is there; the entries after it in its run move back, so no
    // lookup stops early at the hole.
    void erase(int64_t id) {
        if (slots_.empty()) return;
        size_t i = home(id);
        for (;; i = (i + 1) & mask()) {
            if (slots_[i].index == 0) return;
            if (slots_[i].id == id) break;
        }
        for (size_t j = (i + 1) & mask(); slots_[j].index != 0; j = (j + 1) & mask()) {
            const size_t k = home(slots_[j].id);
            // Slot j may fill the hole at i unless its home lies cyclically in (i, j].
            const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
            if (stays) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i] = Slot{};
        --count_;
    }

    void clear() {
        slots_.clear();
        count_ = 0;
    }
    size_t size() const { return count_; }

private:
    struct Slot {
        int64_t id = 0;
        uint8_t index = 0;   // 0: empty
    };

    size_t mask() const { return slots_.size() - 1; }
    size_t home(int64_t id) const {
        // Fibonacci hashing: the high bits of the product spread consecutive ids.
        const uint64_t h = static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 40) & mask();
    }
    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        count_ = 0;
        for (const Slot& s : old)
            if (s.index != 0) insert(s.id, s.index);
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

} // namespace wire
