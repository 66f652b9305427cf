// runtime/tables.cpp: the kind table and the room table.
#include "runtime/game.h"

#include <algorithm>
#include <cstdio>

namespace rt {

KindIndex KindTable::add(KindInfo info) {
    KindIndex index = info.index;
    if (index < 0) {
        // The next free index past every fixed one, so fixed indexes never move.
        index = static_cast<KindIndex>(kinds_.size());
    }
    if (static_cast<size_t>(index) >= kinds_.size()) kinds_.resize(static_cast<size_t>(index) + 1);
    info.index = index;
    if (auto& old = kinds_[static_cast<size_t>(index)]) {
        // Registering a kind again replaces it; a different kind at a taken index would
        // silently change what that number means, so it is refused.
        if (old->name != info.name) {
            std::fprintf(stderr, "kind index %d is taken by %s; %s not registered\n", index, old->name.c_str(),
                         info.name.c_str());
            return kind_none;
        }
        by_name_.erase(old->name);
    }
    if (!info.name.empty()) by_name_[info.name] = index;
    kinds_[static_cast<size_t>(index)] = std::move(info);
    return index;
}

const KindInfo* KindTable::get(KindIndex k) const {
    if (k < 0 || static_cast<size_t>(k) >= kinds_.size() || !kinds_[static_cast<size_t>(k)]) return nullptr;
    return &*kinds_[static_cast<size_t>(k)];
}

KindInfo* KindTable::get_mut(KindIndex k) {
    if (k < 0 || static_cast<size_t>(k) >= kinds_.size() || !kinds_[static_cast<size_t>(k)]) return nullptr;
    return &*kinds_[static_cast<size_t>(k)];
}

KindIndex KindTable::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? kind_none : it->second;
}

bool KindTable::is_a(KindIndex k, KindIndex ancestor) const {
    // Bounded walk: a parent cycle in a broken table must not hang the game.
    for (int guard = 0; guard < 64 && k >= 0; ++guard) {
        if (k == ancestor) return true;
        const KindInfo* i = get(k);
        if (!i) return false;
        k = i->parent;
    }
    return false;
}

int RoomTable::add(RoomInfo info) {
    if (info.index < 0) {
        int next = 0;
        for (const auto& r : rooms_) next = std::max(next, r.index + 1);
        info.index = next;
    }
    for (auto& r : rooms_)
        if (r.index == info.index) {
            r = std::move(info);
            return r.index;
        }
    rooms_.push_back(std::move(info));
    return rooms_.back().index;
}

const RoomInfo* RoomTable::get(int room) const {
    for (const auto& r : rooms_)
        if (r.index == room) return &r;
    return nullptr;
}

RoomInfo* RoomTable::get_mut(int room) {
    for (auto& r : rooms_)
        if (r.index == room) return &r;
    return nullptr;
}

int RoomTable::find(std::string_view name) const {
    for (const auto& r : rooms_)
        if (r.name == name) return r.index;
    return -1;
}

int RoomTable::next(int room) const {
    for (size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].index == room) return i + 1 < rooms_.size() ? rooms_[i + 1].index : -1;
    return -1;
}

int RoomTable::previous(int room) const {
    for (size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].index == room) return i > 0 ? rooms_[i - 1].index : -1;
    return -1;
}

} // namespace rt
