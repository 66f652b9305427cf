// runtime/platform.h
// Platform services behind small interfaces, each with a real implementation and a
// test one. A Game owns one Platform; headless runs and tests swap parts of it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

class Game;

// Clocks. Tests inject a manual clock so that time moves only when they say so.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t micros() const = 0;          // monotonic, since an arbitrary start
    virtual int64_t unix_seconds() const = 0;    // wall clock, seconds since 1970
    int64_t millis() const { return micros() / 1000; }
};
std::unique_ptr<Clock> make_system_clock();
class ManualClock final : public Clock {
public:
    int64_t micros() const override { return us_; }
    int64_t unix_seconds() const override { return unix_ + us_ / 1000000; }
    void advance_us(int64_t us) { us_ += us; }
    void set_unix(int64_t s) { unix_ = s; }
private:
    int64_t us_ = 0, unix_ = 1'700'000'000;
};

// Seedable random numbers: irandom(n) is a whole number 0..n, both ends included.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) : rng_(seed) {}
    void seed(uint64_t s) { rng_.seed(s); }
    void randomize();                       // seeds from the system
    double random(double n);                // [0, n)
    int64_t irandom(int64_t n);             // [0, n]
    int64_t irandom_range(int64_t a, int64_t b);
    double random_range(double a, double b);
private:
    std::mt19937_64 rng_;
};

// Blocking dialogs (message box, yes/no, text and number prompts). The asynchronous
// forms answer through Game::post_dialog; in headless runs answers come from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void show_message(std::string_view text) = 0;
    virtual bool show_question(std::string_view text) = 0;
    virtual std::string get_string(std::string_view prompt, std::string_view def) = 0;
    virtual double get_integer(std::string_view prompt, double def) = 0;
    // Asynchronous prompts: return a dialog id; the answer arrives as a DialogEvent.
    virtual int get_string_async(std::string_view prompt, std::string_view def) = 0;
    virtual int get_integer_async(std::string_view prompt, double def) = 0;
    virtual int show_question_async(std::string_view text) = 0;
    virtual int show_message_async(std::string_view text) = 0;
    // A fatal error: shown, then the game ends.
    virtual void show_error(std::string_view text, bool fatal) = 0;
    // Posts the answers of asynchronous prompts to the game (start of a frame).
    virtual void poll(Game& g) {}
};
// Answers dialogs from a queue of scripted answers; records what was asked.
class ScriptedDialogs;

// A local ini file: sections of key = value, written back on close.
class IniFile {
public:
    bool open(const std::string& path);     // a missing file opens empty
    bool close();                           // writes when changed
    std::string read_string(std::string_view section, std::string_view key, std::string_view def) const;
    double read_real(std::string_view section, std::string_view key, double def) const;
    void write_string(std::string_view section, std::string_view key, std::string_view value);
    void write_real(std::string_view section, std::string_view key, double value);
    bool key_exists(std::string_view section, std::string_view key) const;
    bool section_exists(std::string_view section) const;
    void key_delete(std::string_view section, std::string_view key);
    void section_delete(std::string_view section);
    std::string text() const;               // the file as it would be written
    bool parse(std::string_view text);
private:
    struct Section { std::string name; std::vector<std::pair<std::string, std::string>> keys; };
    std::vector<Section> sections_;
    std::string path_;
    bool dirty_ = false;
};

// HTTP form POST, asynchronous: the answer arrives as an HttpEvent with the request id.
class Http {
public:
    virtual ~Http() = default;
    virtual int post(std::string_view url, std::string_view form_body) = 0;
    // Posts the answers that arrived since the last poll to the game (start of a frame).
    virtual void poll(Game& g) {}
};

// TCP client sockets. Received bytes arrive as NetworkEvents between frames.
class Sockets {
public:
    virtual ~Sockets() = default;
    virtual int create() = 0;                           // a socket id >= 0
    virtual void destroy(int socket) = 0;
    virtual void set_connect_timeout_ms(int ms) = 0;
    // Blocking connect (bounded by the time-out); false when refused or timed out.
    virtual bool connect(int socket, const std::string& host, int port) = 0;
    // Sends raw bytes: the count sent, 0 when it would block, < 0 when the connection is lost.
    virtual int64_t send(int socket, const void* data, size_t size) = 0;
    // Resolves a host name to a dotted address; "" when it does not resolve.
    virtual std::string resolve(const std::string& host) = 0;
    // Moves bytes received since the last poll into the game's asynchronous queue.
    virtual void poll(Game& g) = 0;
};

// Stand-ins for the device services the game calls but this machine lacks.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void open(const std::string& url) = 0;      // spawns the browser, never a shell
};
class Adverts {
public:
    virtual ~Adverts() = default;
    virtual void init(const std::string& app_id) = 0;
    virtual void banner_show(const std::string& unit, double x, double y) = 0;
    virtual void banner_hide() = 0;
    virtual double banner_width() const = 0;   // in GUI pixels
    virtual void interstitial_load(const std::string& unit) = 0;
    virtual bool interstitial_ready() const = 0;
    virtual void interstitial_show() = 0;
};
class ScreenKeyboard {
public:
    virtual ~ScreenKeyboard() = default;
    virtual void show(const std::string& text) = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;
};
class Sound {
public:
    virtual ~Sound() = default;
    virtual void play(std::string_view name, bool loop = false) = 0;
    // Stops every playing copy of the named sound; an unknown or silent one is ignored.
    virtual void stop(std::string_view name) { (void)name; }
    virtual void stop_all() = 0;
    // The sound table, walked by index when the service asks for the game's resources.
    virtual int add(std::string name) { names_.push_back(std::move(name)); return static_cast<int>(names_.size()) - 1; }
    bool exists(int index) const { return index >= 0 && static_cast<size_t>(index) < names_.size(); }
    std::string name(int index) const { return exists(index) ? names_[static_cast<size_t>(index)] : std::string(); }
    int count() const { return static_cast<int>(names_.size()); }
private:
    std::vector<std::string> names_;
};

// Local files: the temporary directory ($TMPDIR or /tmp, with a trailing slash), and
// the few file operations the game uses.
std::string default_temp_dir();
bool file_exists(const std::string& path);
bool file_delete(const std::string& path);   // false when there was nothing to delete

// Form encoding of one value of an HTTP form body (application/x-www-form-urlencoded):
// letters, digits and -_.~ stay, a blank becomes "+", every other byte %XX.
std::string form_encode(std::string_view value);

std::string base64_encode(std::string_view bytes);
std::string base64_decode(std::string_view text);     // "" for malformed input
std::string sha512_hex(std::string_view bytes);       // lower-case hex digest

// Everything above, owned together by one game.
class Platform {
public:
    std::unique_ptr<Clock> clock;
    Random random;
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<Http> http;
    std::unique_ptr<Sockets> sockets;
    std::unique_ptr<LinkOpener> links;
    std::unique_ptr<Adverts> adverts;
    std::unique_ptr<ScreenKeyboard> keyboard;
    std::unique_ptr<Sound> sound;
    std::string save_dir = ".";   // where the game's local files (save.ini) live
    std::vector<std::string> parameters;   // launch parameters
    std::string temp_dir = default_temp_dir();
};

// The real services (system clock, SDL dialogs or scripted ones, libcurl, POSIX sockets).
std::unique_ptr<Platform> make_real_platform();
// Headless services: manual clock optional, scripted dialogs, real sockets and HTTP.
std::unique_ptr<Platform> make_headless_platform();

} // namespace rt
