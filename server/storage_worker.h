// server/storage_worker.h
// Every write of the server commits on one thread of its own, through a database
// connection of its own, so that a locked, slow or failing database never stalls the
// event loop: only the requests whose writes wait are delayed, and everyone else is
// served meanwhile. Jobs run in the order given; each is one or a few Storage calls,
// each call one transaction that is durable (synchronous=FULL) when it returns. The
// destructor runs what is still queued, then stops.
//
// write_through(hub, c, job, done) is how a handler writes: job(Storage&) runs on the
// worker while c is held (its next requests wait unserved), then done(hub, conn, result)
// runs on the hub's event loop (Connection::poster) with conn null when c has ended
// meanwhile, and then c's waiting requests are served. So a connection's next request is served only once its
// write is durable or has failed, and done decides what the client is told of a failure.
// Without a worker (a hub driven directly by tests, or one whose owner started none) or
// without an event loop, both run at once on the hub's database.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace server {

class Connection;
class Hub;
class Storage;

class StorageWorker {
public:
    explicit StorageWorker(std::unique_ptr<Storage> storage);
    ~StorageWorker();
    StorageWorker(const StorageWorker&) = delete;
    StorageWorker& operator=(const StorageWorker&) = delete;

    void submit(std::function<void(Storage&)> job);

private:
    void run();

    std::unique_ptr<Storage> storage_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void(Storage&)>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

// Opens the worker's own connection to the hub's database, waiting for a write lock
// up to the settings' write_wait_ms; the server does this before its loop runs. False
// with a reason on failure.
bool start_storage_worker(Hub& hub, std::string& error);

// The hub's worker; null when none was started or the hub has no event loop.
StorageWorker* storage_worker(Hub& hub);

// What runs where the connection is served once the job is done; conn is null when the
// connection has ended meanwhile.
using WriteDone = std::function<void(Hub& hub, Connection* conn)>;
void run_write(Hub& hub, Connection& c, std::function<WriteDone(Storage&)> job);

template <class Job, class Done>
void write_through(Hub& hub, Connection& c, Job job, Done done) {
    run_write(hub, c, [job = std::move(job), done = std::move(done)](Storage& s) mutable -> WriteDone {
        return [result = job(s), done = std::move(done)](Hub& h, Connection* conn) mutable {
            done(h, conn, std::move(result));
        };
    });
}

} // namespace server
