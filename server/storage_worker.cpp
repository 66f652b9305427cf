// server/storage_worker.cpp
// The storage worker thread and the write-through of handlers (see storage_worker.h).
#include "server/storage_worker.h"

#include <asio.hpp>

#include "server/connection.h"
#include "server/hub.h"
#include "server/storage.h"

namespace server {

// Runs database jobs one at a time on a dedicated thread and carries their results back to the
// event loop. run_write queues a job through submit, run calls it with the worker's own Storage,
// and the function it returns is posted back to be called with the connection. The queue and the
// stop flag are shared under m_. The thread starts in the constructor's body, once the members it
// uses exist.
StorageWorker::StorageWorker(std::unique_ptr<Storage> storage) : storage_(std::move(storage)) {
    thread_ = std::thread([this] { run(); });
}

StorageWorker::~StorageWorker() {
    {
        std::lock_guard lock(m_);
        // Set under the mutex so that the worker cannot test its wait condition, miss the flag and
        // then sleep through the notification.
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void StorageWorker::submit(std::function<void(Storage&)> job) {
    {
        std::lock_guard lock(m_);
        jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
}

void StorageWorker::run() {
    for (;;) {
        std::function<void(Storage&)> job;
        {
            std::unique_lock lock(m_);
            cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;   // stopping, and nothing is left to commit
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so submit does not wait behind a slow commit.
        job(*storage_);
    }
}

bool start_storage_worker(Hub& hub, std::string& error) {
    Storage* st = hub.storage();
    if (st == nullptr) {
        error = "no database";
        return false;
    }
    StorageOptions options = st->options();
    // Only the lock wait differs from the hub's own options.
    options.busy_timeout_ms = hub.settings().write_wait_ms;
    auto own = Storage::open(st->database_path().parent_path(), std::move(options));
    if (!own) {
        error = own.error().message;
        return false;
    }
    hub.writes = make_family_state<StorageWorker>(std::move(own).value());
    return true;
}

StorageWorker* storage_worker(Hub& hub) {
    if (hub.io == nullptr || hub.storage() == nullptr) return nullptr;
    return hub.writes.get();
}

void run_write(Hub& hub, Connection& c, std::function<WriteDone(Storage&)> job) {
    StorageWorker* worker = storage_worker(hub);
    auto post = worker != nullptr ? c.poster() : nullptr;
    if (!post) {
        // The job's returned function is called at once, so there is no need to hold or resume the
        // connection.
        job(*hub.storage())(hub, &c);
        return;
    }
    c.hold();
    Hub* h = &hub;
    // The id is kept instead of a pointer because the connection may end while the job waits. It
    // is looked up again after done, which may itself end the connection.
    const uint64_t id = c.id();
    // The guard keeps the loop running until the result has been handled.
    auto guard = std::make_shared<asio::executor_work_guard<asio::io_context::executor_type>>(hub.io->get_executor());
    worker->submit([h, id, post = std::move(post), guard, job = std::move(job)](Storage& s) mutable {
        WriteDone done = job(s);
        post([h, id, guard, done = std::move(done)] {
            done(*h, h->find(id));
            if (Connection* again = h->find(id)) again->resume();
            guard->reset();
        });
    });
}

} // namespace server
