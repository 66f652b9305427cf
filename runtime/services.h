// runtime/services.h
// The concrete platform services: POSIX TCP sockets, libcurl HTTP, the link opener,
// and stand-ins for adverts, the on-screen text keyboard and sound.
#pragma once

#include "runtime/instance.h"
#include "runtime/platform.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt {

// Non-blocking POSIX TCP client sockets. connect() waits at most the time-out;
// poll() reads whatever arrived and posts it as one data event per socket, and a
// peer close or a read error as a disconnect event (once per connection).
class PosixSockets final : public Sockets {
public:
    ~PosixSockets() override;
    int create() override;
    void destroy(int socket) override;
    void set_connect_timeout_ms(int ms) override { timeout_ms_ = ms < 1 ? 1 : ms; }
    bool connect(int socket, const std::string& host, int port) override;
    int64_t send(int socket, const void* data, size_t size) override;
    std::string resolve(const std::string& host) override;
    void poll(Game& g) override;
    bool connected(int socket) const;

private:
    struct Sock {
        int fd = -1;
        bool connected = false;
        bool closed_reported = false;
    };
    std::map<int, Sock> socks_;
    int next_id_ = 0;
    int timeout_ms_ = 4000;
    std::vector<char> rx_;   // receive scratch, reused
};

// HTTP form POST on one worker thread; answers wait in a queue until poll().
class CurlHttp final : public Http {
public:
    CurlHttp();
    ~CurlHttp() override;
    int post(std::string_view url, std::string_view form_body) override;
    void poll(Game& g) override;
    // Blocks until every request so far has an answer (tests).
    void wait_idle();

private:
    struct Job { int id; std::string url, body; };
    void run();
    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<Job> jobs_;
    std::vector<HttpEvent> done_;
    int busy_ = 0;
    bool stop_ = false;
    int next_id_ = 1;
    std::thread worker_;
};

// Records requests and answers them with a fixed status (tests, headless runs
// that must not reach out).
class RecordingHttp final : public Http {
public:
    struct Request { int id; std::string url, body; };
    int post(std::string_view url, std::string_view form_body) override;
    void poll(Game& g) override;
    std::vector<Request> requests;
    int answer_status = 200;
private:
    std::vector<HttpEvent> ready_;
    int next_id_ = 1;
};

// Opens http(s) links in the system browser through xdg-open, spawned with the URL as
// its one argument; never through a shell. Other schemes are refused.
class SpawnLinkOpener final : public LinkOpener {
public:
    void open(const std::string& url) override;
    static bool acceptable(const std::string& url);
private:
    std::vector<int> children_;   // spawned openers not yet reaped
};
class RecordingLinkOpener final : public LinkOpener {
public:
    void open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

// A stand-in advert provider: a banner rectangle at a place, and an interstitial
// that becomes ready a fixed time after it was asked to load.
class StandinAdverts final : public Adverts {
public:
    // now_ms reads the game's clock (so a test's manual clock drives the delay).
    explicit StandinAdverts(std::function<int64_t()> now_ms, int64_t ready_after_ms = 2000)
        : now_ms_(std::move(now_ms)), delay_ms_(ready_after_ms) {}
    void init(const std::string& app_id) override { app_id_ = app_id; }
    void banner_show(const std::string& unit, double x, double y) override;
    void banner_hide() override { banner_visible_ = false; }
    double banner_width() const override { return banner_w; }
    void interstitial_load(const std::string& unit) override;
    bool interstitial_ready() const override;
    void interstitial_show() override;
    bool banner_visible() const { return banner_visible_; }
    // The banner's rectangle in GUI coordinates (320 × 50).
    double banner_x = 0, banner_y = 0, banner_w = 320, banner_h = 50;
    int interstitials_shown = 0;
private:
    std::function<int64_t()> now_ms_;
    int64_t delay_ms_;
    std::string app_id_;
    bool banner_visible_ = false;
    bool loading_ = false;
    int64_t load_at_ms_ = 0;
};

// A stand-in for the device's on-screen text keyboard over the physical keyboard:
// it only remembers whether it is shown.
class StandinScreenKeyboard final : public ScreenKeyboard {
public:
    void show(const std::string& text) override { visible_ = true; text_ = text; }
    void hide() override { visible_ = false; }
    bool visible() const override { return visible_; }
    const std::string& text() const { return text_; }
private:
    bool visible_ = false;
    std::string text_;
};

// Sounds by name; this build plays none and records what was asked.
class SilentSound final : public Sound {
public:
    void play(std::string_view name, bool loop = false) override { played.emplace_back(name); (void)loop; }
    void stop(std::string_view name) override { stopped.emplace_back(name); }
    void stop_all() override { ++stops; }
    std::vector<std::string> played;
    std::vector<std::string> stopped;
    int stops = 0;
};

} // namespace rt
