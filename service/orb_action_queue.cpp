// service/orb_action_queue.cpp
// The action queue's removals and copies (see orb_action_queue.h).
#include "service/orb_action_queue.h"

#include <algorithm>
#include <utility>

namespace service {

namespace {
// A queue that is never drained (the driver stops after a bound of passes) is moved
// to the front once its head has gone this far and is past half of it.
constexpr size_t kCompactAfter = 256;
// What a drained queue keeps for reuse: a steady stream's slots and modest texts.
constexpr size_t kKeepEntries = 4096, kKeepArgs = 16384, kKeepTextBytes = 4096;
// Freed texts worth handing back to the system.
constexpr size_t kReleaseBytes = 1u << 20;
} // namespace

void OrbActionQueue::pop_front() {
    if (empty()) return;
    args_high_ = std::max(args_high_, args_used_);
    text_bytes_ -= std::min(text_bytes_, entries_[head_].text);
    // Once drained, the queue starts again at its first slots.
    if (++head_ == tail_) clear();
    else if (head_ >= kCompactAfter && head_ * 2 >= tail_) compact();
}

void OrbActionQueue::pop_back() {
    if (refused_) {
        refused_ = false;
        return;
    }
    if (empty()) return;
    text_bytes_ -= std::min(text_bytes_, entries_[tail_ - 1].text);
    args_used_ = entries_[--tail_].first;
    if (tail_ == head_) clear();
}

void OrbActionQueue::copy_front(OrbAction& a) const {
    const OrbActionView v = front();
    a.type = v.type;
    a.from = v.from;
    a.args.assign(v.args.begin(), v.args.end());
}

bool OrbActionQueue::trim() {
    if (!empty()) return false;
    args_high_ = std::max(args_high_, args_used_);
    scratch_ = OrbActionArg{};
    bool released = false;
    if (entries_.size() > kKeepEntries) {
        std::vector<Entry>().swap(entries_);
        released = true;
    }
    if (args_.size() > kKeepArgs) {
        std::vector<OrbActionArg>().swap(args_);
        released = true;
    } else {
        // Only the slots used since the last trim can have grown.
        size_t freed = 0;
        for (size_t i = 0; i < args_high_ && i < args_.size(); ++i) {
            OrbActionArg& a = args_[i];
            if (a.value.is_string() && a.value.text().capacity() > kKeepTextBytes) {
                freed += a.value.text().capacity();
                a.value = rt::Value(0.0);
            }
            if (a.name.capacity() > kKeepTextBytes) {
                freed += a.name.capacity();
                std::string().swap(a.name);
            }
        }
        released = released || freed >= kReleaseBytes;
    }
    args_high_ = 0;
    return released;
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
