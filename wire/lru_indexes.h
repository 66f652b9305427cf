// wire/lru_indexes.h
// The recency order of the cache indexes 2-255: least recently used first, initially
// in increasing order. Moving an index to the recent end is O(1) and never allocates.
#pragma once

#include <array>
#include <cstdint>

namespace wire {

class LruIndexes {
public:
    LruIndexes() { reset(); }
    void reset();
    uint8_t oldest() const { return next_[kHead]; }
    void touch(uint8_t index);   // moves index to the most recent end

private:
    // A circular list over slots 2..255 with slot 0 as its head sentinel.
    static constexpr int kHead = 0;
    std::array<uint8_t, 256> next_{};
    std::array<uint8_t, 256> prev_{};
};

inline void LruIndexes::reset() {
    next_[kHead] = 2;
    prev_[kHead] = 255;
    for (int i = 2; i <= 255; ++i) {
        next_[i] = static_cast<uint8_t>(i == 255 ? kHead : i + 1);
        prev_[i] = static_cast<uint8_t>(i == 2 ? kHead : i - 1);
    }
}

inline void LruIndexes::touch(uint8_t index) {
    if (index < 2) return;
    // unlink
    next_[prev_[index]] = next_[index];
    prev_[next_[index]] = prev_[index];
    // link before the head, i.e. at the recent end
    const uint8_t last = prev_[kHead];
    next_[last] = index;
    prev_[index] = last;
    next_[index] = kHead;
    prev_[kHead] = index;
}

} // namespace wire
