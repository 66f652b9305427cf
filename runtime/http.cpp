// runtime/http.cpp: HTTP form POST through libcurl on a worker thread.
#include "runtime/game.h"
#include "runtime/services.h"

#include <curl/curl.h>

namespace rt {
namespace {

// Runs form POSTs one at a time on a worker thread and delivers the results on whichever thread
// calls poll. post queues a job and returns its id, run takes the jobs in order and performs each
// transfer with the lock released, and poll moves finished events into the game. mu_ guards the
// queue, the finished list, the busy count and the stop flag, and one condition variable serves
// both the worker and wait_idle. The recording variant sends nothing: it stores each request and
// answers it at a later poll with a preset status.
size_t collect(char* ptr, size_t size, size_t n, void* user) {
    auto* out = static_cast<std::string*>(user);
    // Answers are bounded: the game reads none of them in full.
    constexpr size_t kMax = 1 << 20;
    const size_t bytes = size * n;
    if (out->size() < kMax) out->append(ptr, std::min(bytes, kMax - out->size()));
    // libcurl takes a smaller count as a write error and aborts the transfer, so bytes over the
    // cap are dropped but still reported as consumed.
    return bytes;
}

} // namespace

CurlHttp::CurlHttp() {
    static const bool init = curl_global_init(CURL_GLOBAL_DEFAULT) == 0;
    (void)init;
    worker_ = std::thread([this] { run(); });
}

CurlHttp::~CurlHttp() {
    {
        // The lock must be released before the join, because the worker needs it to see the flag.
        // A running transfer ends first, so this may block for its timeout; jobs still queued are
        // dropped.
        std::lock_guard<std::mutex> lock(mu_);
        stop_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

int CurlHttp::post(std::string_view url, std::string_view form_body) {
    std::lock_guard<std::mutex> lock(mu_);
    const int id = next_id_++;
    jobs_.push_back(Job{id, std::string(url), std::string(form_body)});
    ++busy_;
    cv_.notify_all();
    return id;
}

void CurlHttp::run() {
    while (true) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mu_);
            cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        HttpEvent ev;
        ev.request = job.id;
        CURL* c = curl_easy_init();
        if (c) {
            curl_easy_setopt(c, CURLOPT_URL, job.url.c_str());
            // libcurl keeps this pointer without copying the body, so job has to outlive the
            // transfer.
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, job.body.c_str());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.body.size()));
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, &ev.result);
            curl_easy_setopt(c, CURLOPT_TIMEOUT, 15L);
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 5L);
            curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
            // Loopback never goes through a proxy from the environment.
            curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
            const CURLcode rc = curl_easy_perform(c);
            long code = 0;
            curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
            ev.http_status = static_cast<int>(code);
            // Tells only whether the transfer completed: a 404 answer gives status 0 with
            // http_status 404.
            ev.status = rc == CURLE_OK ? 0 : -1;
            curl_easy_cleanup(c);
        } else {
            ev.status = -1;
        }
        std::lock_guard<std::mutex> lock(mu_);
        done_.push_back(std::move(ev));
        // Lowered only once the event is in done_, so after wait_idle a poll finds every result
        // not yet taken.
        --busy_;
        cv_.notify_all();
    }
}

void CurlHttp::poll(Game& g) {
    std::vector<HttpEvent> ready;
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (done_.empty()) return;
        ready.swap(done_);
    }
    for (auto& e : ready) g.post_http(std::move(e));
}

void CurlHttp::wait_idle() {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [this] { return busy_ == 0; });
}

int RecordingHttp::post(std::string_view url, std::string_view form_body) {
    const int id = next_id_++;
    requests.push_back(Request{id, std::string(url), std::string(form_body)});
    HttpEvent e;
    e.request = id;
    e.status = 0;
    e.http_status = answer_status;
    ready_.push_back(std::move(e));
    return id;
}

void RecordingHttp::poll(Game& g) {
    for (auto& e : ready_) g.post_http(std::move(e));
    ready_.clear();
}

} // namespace rt
