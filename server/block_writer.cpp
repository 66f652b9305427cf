// server/block_writer.cpp
// The data-block writer thread (see block_writer.h).
#include "server/block_writer.h"

#include "server/log.h"
#include "server/storage.h"

namespace server {

BlockWriter::BlockWriter(std::unique_ptr<Storage> storage) : storage_(std::move(storage)) {
    // Started in the body, when every member that run() uses has been constructed.
    thread_ = std::thread([this] { run(); });
}

BlockWriter::~BlockWriter() {
    {
        std::lock_guard lock(m_);
        // Set under the mutex, so the change cannot fall between the writer's check of stop_ and
        // its going to sleep, where the wake-up would be lost.
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void BlockWriter::write(int block, int64_t first, std::vector<uint8_t> bytes, std::function<void(bool)> done) {
    {
        std::lock_guard lock(m_);
        jobs_.push_back(Job{block, first, std::move(bytes), std::move(done)});
    }
    cv_.notify_one();
}

void BlockWriter::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_);
            cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            // stop_ alone does not end the loop: with three jobs queued at shutdown, three more
            // passes commit them first.
            if (jobs_.empty()) return;   // stopping, and nothing is left to commit
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so write() can queue more jobs meanwhile.
        const auto written = storage_->block_write(job.block, job.first, job.bytes);
        if (!written) log_warning("block " + std::to_string(job.block) + ": " + written.error().message);
        if (job.done) job.done(written.ok());
    }
}

} // namespace server
