// server/hash_queue.h
// The worker threads of the slow password hash, shared fairly by client addresses.
//
// Each address has its own first-come-first-served line; the threads take one job from
// each address in turn, so a flood from one address delays another address's login by
// at most one job per address with work waiting, not by the whole flood. An address may
// have at most `per_address` jobs waiting or running, and at most `total` jobs wait in
// all; past either bound submit() refuses and the caller answers the client as throttled.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

// One thread fewer than the cores (the event loop keeps one), at least 1, at most 8.
unsigned default_hash_threads();

class HashQueue {
public:
    struct Limits {
        size_t per_address = 16;
        size_t total = 256;
    };

    HashQueue(unsigned threads, Limits limits);
    ~HashQueue();   // waits for running jobs; jobs still waiting never run
    HashQueue(const HashQueue&) = delete;
    HashQueue& operator=(const HashQueue&) = delete;

    // Queues job for address; false (nothing queued) past a bound.
    bool submit(const std::string& address, std::function<void()> job);
    unsigned threads() const { return static_cast<unsigned>(threads_.size()); }

private:
    void run();

    struct Line {
        std::deque<std::function<void()>> jobs;
        size_t running = 0;
    };

    const Limits limits_;
    std::mutex m_;
    std::condition_variable cv_;
    std::unordered_map<std::string, Line> lines_;   // addresses with jobs waiting or running
    std::deque<std::string> turn_;                   // addresses with jobs waiting, next served first
    size_t waiting_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

} // namespace server
