// server/peer_budget.h
// What one connection may relay as peer messages: token buckets refilled on the hub's
// steady clock, for messages, for messages to everyone online, and for the bytes all
// their copies make (a message's size times its receivers, so a broadcast's fan-out
// spends the sender's budget). What goes past a bucket is dropped and counted, and the
// count is logged at most once per interval.
#pragma once

#include <algorithm>
#include <cstdint>

namespace server {

// Tokens flow in at `rate` a second up to `burst`; a take spends them or fails whole.
struct TokenBucket {
    double tokens = -1;          // -1: not started (starts full)
    int64_t last_ms = 0;

    bool take(double cost, double rate, double burst, int64_t now_ms) {
        if (tokens < 0) tokens = burst;
        else tokens = std::min(burst, tokens + rate * static_cast<double>(std::max<int64_t>(0, now_ms - last_ms)) / 1000.0);
        last_ms = now_ms;
        if (cost > tokens) return false;
        tokens -= cost;
        return true;
    }
};

struct PeerBudget {
    TokenBucket messages, broadcasts, bytes;
    int64_t dropped = 0;          // dropped since the last log line
    int64_t logged_ms = -1;       // when the last log line was written; -1: never
};

} // namespace server
