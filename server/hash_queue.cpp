// server/hash_queue.cpp
// Round-robin over addresses (see hash_queue.h).
#include "server/hash_queue.h"

#include <algorithm>

namespace server {

// Runs queued jobs on a fixed set of threads, serving addresses in turn. submit() files a job
// under its address; run() takes the front address's oldest job and executes it. An address stands
// in turn_ exactly once while it has jobs waiting, and m_ guards this state.
unsigned default_hash_threads() { return std::clamp(std::thread::hardware_concurrency(), 2u, 9u) - 1; }

HashQueue::HashQueue(unsigned threads, Limits limits) : limits_(limits) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

HashQueue::~HashQueue() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
}

bool HashQueue::submit(const std::string& address, std::function<void()> job) {
    {
        std::lock_guard lock(m_);
        if (waiting_ >= limits_.total) return false;
        Line& line = lines_[address];
        // Running jobs count too: at a limit of 16, 2 running and 14 waiting refuse the next.
        if (line.jobs.size() + line.running >= limits_.per_address) {
            if (line.jobs.empty() && line.running == 0) lines_.erase(address);
            return false;
        }
        // Otherwise the address is already in turn_, and a second entry would give it extra turns.
        if (line.jobs.empty()) turn_.push_back(address);
        line.jobs.push_back(std::move(job));
        ++waiting_;
    }
    cv_.notify_one();
    return true;
}

void HashQueue::run() {
    for (;;) {
        std::function<void()> job;
        std::string address;
        {
            std::unique_lock lock(m_);
            cv_.wait(lock, [this] { return stop_ || !turn_.empty(); });
            if (stop_) return;
            address = std::move(turn_.front());
            turn_.pop_front();
            Line& line = lines_[address];
            job = std::move(line.jobs.front());
            line.jobs.pop_front();
            ++line.running;
            --waiting_;
            // The address waits for its next turn behind every other address now waiting.
            if (!line.jobs.empty()) turn_.push_back(address);
        }
        // Runs unlocked so other threads can proceed; an exception escaping job would terminate
        // the process.
        job();
        std::lock_guard lock(m_);
        auto it = lines_.find(address);
        // Jobs may have arrived meanwhile, so the line goes only when none wait or run.
        if (it != lines_.end() && --it->second.running == 0 && it->second.jobs.empty()) lines_.erase(it);
    }
}

} // namespace server
