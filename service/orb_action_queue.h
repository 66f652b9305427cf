// service/orb_action_queue.h
// The queued actions of the client (see orb_actions.h) and their arguments.
//
// A message queues one action, so the queue is on the parse's hot path: the arguments
// sit in an inline array (a longer list spills into a vector), and the queue keeps its
// slots when it drains, so a steady stream of actions allocates nothing once the slots
// and their texts have grown to fit.
#pragma once

#include "runtime/value.h"

#include <array>
#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace service {

// One argument of an action: its value and, for the sync actions, its name.
struct OrbActionArg {
    rt::Value value;
    std::string name;
};

// The arguments of an action, the first kInline of them without an allocation of their own.
class OrbActionArgs {
public:
    static constexpr size_t kInline = 12;

    OrbActionArgs() = default;
    // A copy takes the live arguments only, not the kept slots behind them.
    OrbActionArgs(const OrbActionArgs& other) { *this = other; }
    OrbActionArgs& operator=(const OrbActionArgs& other) {
        if (this == &other) return *this;
        size_ = 0;
        for (size_t i = 0; i < other.size_; ++i) push_back() = other[i];
        return *this;
    }
    OrbActionArgs(OrbActionArgs&&) = default;
    OrbActionArgs& operator=(OrbActionArgs&&) = default;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const OrbActionArg& operator[](size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }
    OrbActionArg& operator[](size_t i) { return i < kInline ? inline_[i] : more_[i - kInline]; }
    const rt::Value& at(size_t i) const {
        if (i >= size_) throw std::out_of_range("action argument");
        return (*this)[i].value;
    }
    // The next argument's slot, reused from an earlier action when there is one.
    OrbActionArg& push_back() {
        const size_t i = size_++;
        if (i >= kInline && more_.size() < i - kInline + 1) more_.emplace_back();
        return (*this)[i];
    }
    // Forgets the arguments; their slots (and the texts' storage) are kept for reuse.
    void clear() { size_ = 0; }

private:
    // The count first: it sits with the action's type and sender and the first arguments.
    size_t size_ = 0;
    std::array<OrbActionArg, kInline> inline_{};
    std::vector<OrbActionArg> more_;
};

// One queued action (see orb_actions.h).
struct OrbAction {
    int type = 0;
    rt::Value from = 0.0;
    OrbActionArgs args;
};

// First in, first out; the head is the current action. Slots are kept in a deque so an
// action stays where it is while later ones are queued behind it.
class OrbActionQueue {
public:
    bool empty() const { return head_ == tail_; }
    size_t size() const { return tail_ - head_; }
    OrbAction& front() { return slots_[head_]; }
    const OrbAction& front() const { return slots_[head_]; }
    OrbAction& back() { return slots_[tail_ - 1]; }
    const OrbAction& back() const { return slots_[tail_ - 1]; }
    OrbAction& operator[](size_t i) { return slots_[head_ + i]; }
    const OrbAction& operator[](size_t i) const { return slots_[head_ + i]; }
    auto begin() const { return slots_.begin() + static_cast<std::ptrdiff_t>(head_); }
    auto end() const { return slots_.begin() + static_cast<std::ptrdiff_t>(tail_); }

    // Appends an action of that type and sender with no arguments.
    OrbAction& push_back(int type, const rt::Value& from) {
        if (tail_ == slots_.size()) slots_.emplace_back();
        OrbAction& a = slots_[tail_++];
        a.type = type;
        a.from = from;
        a.args.clear();
        return a;
    }
    void pop_front() {
        if (empty()) return;
        // Once drained, the queue starts again at its first slot.
        if (++head_ == tail_) head_ = tail_ = 0;
    }
    // Takes back the last action queued.
    void pop_back() {
        if (empty()) return;
        if (--tail_ == head_) head_ = tail_ = 0;
    }
    void clear() { head_ = tail_ = 0; }

private:
    std::deque<OrbAction> slots_;
    size_t head_ = 0, tail_ = 0;
};

} // namespace service
