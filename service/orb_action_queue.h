// service/orb_action_queue.h
// The queued actions of the client (see orb_actions.h) and their arguments.
//
// A message queues one action, so the queue is on the parse's hot path. The actions sit
// in one dense array and their arguments in one shared run of slots behind it, each
// action naming its part of the run; both are kept when the queue drains, so a steady
// stream of actions allocates nothing once the slots and their texts have grown to fit,
// and a busy frame's actions take a few contiguous kilobytes rather than one block each.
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
    rt::Value from = 0.0;
    std::vector<OrbActionArg> args;
};

// A queued action as the queue shows it. The arguments are the queue's own slots: the
// view holds until the queue next changes.
struct OrbActionView {
    int type = 0;
    double from = 0;
    std::span<const OrbActionArg> args;
};

// First in, first out; the head is the current action.
class OrbActionQueue {
public:
    bool empty() const { return head_ == tail_; }
    size_t size() const { return tail_ - head_; }
    OrbActionView front() const { return view(head_); }
    OrbActionView back() const { return view(tail_ - 1); }
    OrbActionView operator[](size_t i) const { return view(head_ + i); }

    // Appends an action of that type and sender with no arguments.
    void push_back(int type, double from) {
        if (tail_ == entries_.size()) entries_.emplace_back();
        Entry& e = entries_[tail_++];
        e.type = type;
        e.first = static_cast<uint32_t>(args_used_);
        e.count = 0;
        e.from = from;
    }
    // The next argument's slot of the last action queued (its old content is there to be
    // overwritten: a reused slot keeps its texts' storage). The queue must not be empty.
    OrbActionArg& add_argument() {
        if (args_used_ == args_.size()) args_.emplace_back();
        ++entries_[tail_ - 1].count;
        return args_[args_used_++];
    }
    void pop_front();
    // Takes back the last action queued, and its arguments.
    void pop_back();
    void clear() { head_ = tail_ = args_used_ = 0; }
    // Copies the head into a, reusing a's storage.
    void copy_front(OrbAction& a) const;
    // The action and argument slots kept, live or not.
    size_t kept_slots() const { return entries_.size() + args_.size(); }

private:
    struct Entry {
        int type = 0;
        uint32_t first = 0, count = 0;   // the arguments: args_[first, first + count)
        double from = 0;                 // a sender is always a number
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
};

} // namespace service
