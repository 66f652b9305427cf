// server/block_writer.h
// Commits data-block writes on a thread of their own, through a database connection of
// its own, so that growing a block towards its 1 MiB (a read, a rewrite and a sync of
// the whole block) never stalls the event loop. Writes are committed in the order they
// were given; done(ok) runs on the writer thread once the write is durable (or failed).
// The destructor commits what is still queued, then stops.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

class Storage;

class BlockWriter {
public:
    explicit BlockWriter(std::unique_ptr<Storage> storage);
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    void write(int block, int64_t first, std::vector<uint8_t> bytes, std::function<void(bool ok)> done);

private:
    struct Job {
        int block;
        int64_t first;
        std::vector<uint8_t> bytes;
        std::function<void(bool)> done;
    };
    void run();

    std::unique_ptr<Storage> storage_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace server
