// service/orb_action_queue.cpp
// The action queue's removals and copies (see orb_action_queue.h).
#include "service/orb_action_queue.h"

#include <utility>

namespace service {

namespace {
// A queue that is never drained (the driver stops after a bound of passes) is moved
// to the front once its head has gone this far and is past half of it.
constexpr size_t kCompactAfter = 256;
} // namespace

void OrbActionQueue::pop_front() {
    if (empty()) return;
    // Once drained, the queue starts again at its first slots.
    if (++head_ == tail_) clear();
    else if (head_ >= kCompactAfter && head_ * 2 >= tail_) compact();
}

void OrbActionQueue::pop_back() {
    if (empty()) return;
    args_used_ = entries_[--tail_].first;
    if (tail_ == head_) clear();
}

void OrbActionQueue::copy_front(OrbAction& a) const {
    const OrbActionView v = front();
    a.type = v.type;
    a.from = v.from;
    a.args.assign(v.args.begin(), v.args.end());
}

void OrbActionQueue::compact() {
    const size_t shift = entries_[head_].first;
    // Swapped rather than moved: the slots behind keep their texts' storage for reuse.
    for (size_t i = shift; i < args_used_; ++i) std::swap(args_[i - shift], args_[i]);
    args_used_ -= shift;
    for (size_t i = head_; i < tail_; ++i) {
        std::swap(entries_[i - head_], entries_[i]);
        entries_[i - head_].first -= static_cast<uint32_t>(shift);
    }
    tail_ -= head_;
    head_ = 0;
}

} // namespace service
