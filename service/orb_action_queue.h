// service/orb_action_queue.h
// The queued actions of the client (see orb_actions.h) and their arguments.
//
// A message queues one action, so the queue is on the parse's hot path. The actions sit
// in one dense array and their arguments in one shared run of slots behind it, each
// action naming its part of the run; both are kept when the queue drains, so a steady
// stream of actions allocates nothing once the slots and their texts have grown to fit,
// and a busy frame's actions take a few contiguous kilobytes rather than one block each.
//
// The queue is bounded: past `max_actions` queued, or `max_text_bytes` of queued texts, an
// action is refused and counted (its arguments go to a scratch slot), so a flooding peer
// costs a bounded amount of memory. Once drained after a flood, the slots and the texts
// grown past what a steady stream needs are given back.
#pragma once

#include "runtime/value.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace service {

// One argument of an action: its value and, for the sync actions, its name.
struct OrbActionArg {
    rt::Value value;
    std::string name;
};

// An action taken out of the queue, with its own copy of the arguments: the driver
// hands it on while the handlers queue and drop further actions.
struct OrbAction {
    int type = 0;
    int64_t from = 0;   // a player id (exact), or a small number for some actions
    std::vector<OrbActionArg> args;
};

// A queued action as the queue shows it. The arguments are the queue's own slots: the
// view holds until the queue next changes.
struct OrbActionView {
    int type = 0;
    int64_t from = 0;
    std::span<const OrbActionArg> args;
};

// First in, first out; the head is the current action.
class OrbActionQueue {
public:
    // Five frames of the driver's passes; a text-heavy flood meets the byte bound first.
    static constexpr size_t max_actions = 50000;
    static constexpr size_t max_text_bytes = 16u << 20;

    bool empty() const { return head_ == tail_; }
    size_t size() const { return tail_ - head_; }
    OrbActionView front() const { return view(head_); }
    OrbActionView back() const { return view(tail_ - 1); }
    OrbActionView operator[](size_t i) const { return view(head_ + i); }

    // Appends an action of that type and sender with no arguments; false (and counted in
    // dropped()) when the queue is full. The arguments of a refused action are taken and lost.
    bool push_back(int type, int64_t from) {
        if (size() >= max_actions || text_bytes_ >= max_text_bytes) {
            refused_ = true;
            ++dropped_;
            flooded_ = true;
            return false;
        }
        refused_ = false;
        if (tail_ == entries_.size()) entries_.emplace_back();
        Entry& e = entries_[tail_++];
        e.type = type;
        e.first = static_cast<uint32_t>(args_used_);
        e.count = 0;
        e.text = 0;
        e.from = from;
        return true;
    }
    // The next argument's slot of the last action queued (its old content is there to be
    // overwritten: a reused slot keeps its texts' storage). The queue must not be empty.
    OrbActionArg& add_argument() {
        if (refused_) return scratch_;
        if (args_used_ == args_.size()) args_.emplace_back();
        ++entries_[tail_ - 1].count;
        return args_[args_used_++];
    }
    // Counts a text stored in the slot add_argument gave last, toward the byte bound.
    void count_text(size_t bytes) {
        if (refused_ || empty()) return;
        entries_[tail_ - 1].text += bytes;
        text_bytes_ += bytes;
    }
    void pop_front();
    // Takes back the last action queued, and its arguments (nothing when it was refused).
    void pop_back();
    void clear() {
        head_ = tail_ = args_used_ = 0;
        text_bytes_ = 0;
        flooded_ = flood_told_ = false;
    }
    // Copies the head into a, reusing a's storage.
    void copy_front(OrbAction& a) const;
    // The action and argument slots kept, live or not.
    size_t kept_slots() const { return entries_.size() + args_.size(); }
    // Actions refused because the queue was full, since the start.
    uint64_t dropped() const { return dropped_; }
    // True once per flood (the queue refusing actions until it next drains): the caller logs it.
    bool take_flood_notice() {
        if (!flooded_ || flood_told_) return false;
        flood_told_ = true;
        return true;
    }
    // Gives back what a drained queue keeps beyond a steady stream's needs: slots past a
    // few thousand, and texts of reused slots past a few kilobytes. Nothing while queued.
    // True when it gave back a flood's worth.
    bool trim();

private:
    struct Entry {
        int type = 0;
        uint32_t first = 0, count = 0;   // the arguments: args_[first, first + count)
        size_t text = 0;                 // bytes of its texts
        int64_t from = 0;
    };
    OrbActionView view(size_t i) const {
        const Entry& e = entries_[i];
        return {e.type, e.from, std::span<const OrbActionArg>(args_.data() + e.first, e.count)};
    }
    // Moves the live actions and their arguments to the front of their arrays.
    void compact();

    std::vector<Entry> entries_;        // [head_, tail_) live, the rest kept for reuse
    size_t head_ = 0, tail_ = 0;
    std::vector<OrbActionArg> args_;    // [0, args_used_) belong to queued actions
    size_t args_used_ = 0;
    size_t text_bytes_ = 0;             // bytes of the live actions' texts
    size_t args_high_ = 0;              // slots used since the last trim
    bool refused_ = false;              // the last push was refused
    bool flooded_ = false, flood_told_ = false;
    uint64_t dropped_ = 0;
    OrbActionArg scratch_;              // where a refused action's arguments go
};

} // namespace service
