// runtime/app_runner.cpp: command line, scripted input and the two run loops.
#include "runtime/app_runner.h"
#include "runtime/dialogs.h"
#include "runtime/platform.h"
#include "runtime/sdl_input.h"
#include "runtime/window_dialogs.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace rt {
namespace {

// Turns command-line arguments and a text script into a running game, either in a window or
// off-screen. The caller fills an AppOptions with parse_app_options and hands it to run_app, which
// loads the script, copies settings into the platform and picks one of two loops. Both loops work
// alike: before each g.frame(), InputScript::apply feeds the events due for that frame, so a
// script gives the same input timing in either mode. The number parsers here accept a word only if
// it is used up to its last character, so "12x" and an empty word both fail.
bool parse_int(std::string_view s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parse_double(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits off the next blank-separated word of s.
std::string_view next_word(std::string_view& s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    size_t n = 0;
    while (n < s.size() && s[n] != ' ' && s[n] != '\t') ++n;
    std::string_view w = s.substr(0, n);
    // The separator after the word stays at the front of s. The "dialog" and "type" commands
    // depend on this, as they remove exactly one blank themselves.
    s.remove_prefix(n);
    return w;
}

// An unknown word leaves b unchanged and returns false.
bool parse_button(std::string_view w, MouseButton& b) {
    if (w == "left") b = MouseButton::left;
    else if (w == "right") b = MouseButton::right;
    else if (w == "middle") b = MouseButton::middle;
    else return false;
    return true;
}

} // namespace

std::string app_usage() {
    return "usage: planets [--server HOST:PORT] [--save-dir DIR] [--seed N] [--window-slot N]\n"
           "               [--headless] [--frames N] [--input FILE] [--screenshot FILE]\n";
}

bool parse_app_options(int argc, const char* const* argv, AppOptions& out, std::string& message) {
    // Done before any option is examined, so the list includes argv[0] and is complete even when
    // parsing fails below.
    for (int i = 0; i < argc; ++i) out.parameters.emplace_back(argv[i] ? argv[i] : "");
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the following argument as the current option's value. It advances the loop's own
        // i, so the value is not examined as an option on the next pass.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                message = std::string(a) + " needs a value\n" + app_usage();
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            message = app_usage();
            return false;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--server") {
            if (!value(v)) return false;
            // Splitting at the last colon lets the host contain colons: "a:b:80" gives host "a:b"
            // and port 80. A colon at position 0 would mean an empty host and is refused.
            const size_t colon = v.rfind(':');
            int64_t port = 0;
            if (colon == std::string_view::npos || colon == 0 || !parse_int(v.substr(colon + 1), port) || port <= 0 ||
                port > 65535) {
                message = "--server wants HOST:PORT, got " + std::string(v) + "\n";
                return false;
            }
            out.server = std::string(v);
            out.server_host = std::string(v.substr(0, colon));
            out.server_port = static_cast<int>(port);
        } else if (a == "--save-dir") {
            if (!value(v)) return false;
            out.save_dir = std::string(v);
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v)) return false;
            // The upper bound also keeps n within int for the cast below. Negative counts are
            // refused, so -1 in out.frames can only mean that no count was given.
            if (!parse_int(v, n) || n < 0 || n > 100'000'000) {
                message = "--frames wants a count, got " + std::string(v) + "\n";
                return false;
            }
            out.frames = static_cast<int>(n);
        } else if (a == "--input") {
            if (!value(v)) return false;
            out.input_file = std::string(v);
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            out.screenshot = std::string(v);
        } else if (a == "--window-slot") {
            int64_t n = 0;
            if (!value(v)) return false;
            if (!parse_int(v, n) || n < 0 || n > 63) {
                message = "--window-slot wants a number from 0 to 63, got " + std::string(v) + "\n";
                return false;
            }
            out.window_slot = static_cast<int>(n);
        } else if (a == "--seed") {
            int64_t n = 0;
            if (!value(v)) return false;
            if (!parse_int(v, n)) {
                message = "--seed wants a number, got " + std::string(v) + "\n";
                return false;
            }
            // A separate flag is needed because 0 is a valid seed.
            out.has_seed = true;
            // Negative seeds are accepted and wrap: -1 becomes the largest 64-bit value.
            out.seed = static_cast<uint64_t>(n);
        } else {
            message = "unknown argument " + std::string(a) + "\n" + app_usage();
            return false;
        }
    }
    return true;
}

// ---- scripted input ----

bool InputScript::parse(std::string_view text, std::string& error) {
    events_.clear();
    answers_.clear();
    int line_no = 0;
    size_t pos = 0;
    // With <=, a text that ends in a newline gets one more pass over an empty line, which is
    // skipped. Since pos becomes nl + 1, the last line moves it past the size and ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view rest = line;
        const std::string_view first = next_word(rest);
        if (first.empty() || first.front() == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(line_no) + ": " + why;
            return false;
        };
        if (first == "dialog") {
            // Only one blank is removed, so further leading blanks belong to the answer. A bare
            // "dialog" adds an empty answer, which still takes a place in the queue.
            if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            answers_.emplace_back(rest);
            continue;
        }
        if (first != "frame") return fail("expected 'frame' or 'dialog'");
        int64_t frame = 0;
        if (!parse_int(next_word(rest), frame) || frame < 1) return fail("bad frame number");
        const std::string_view cmd = next_word(rest);
        Event e;
        e.frame = frame;
        if (cmd == "key_down" || cmd == "key_up" || cmd == "key") {
            int64_t k = 0;
            if (!parse_int(next_word(rest), k) || k < 2 || k > 255) return fail("bad key code");
            e.key = static_cast<int>(k);
            e.type = cmd == "key_up" ? Event::Type::key_up : Event::Type::key_down;
            events_.push_back(e);
            // One line becomes two events: "frame 5 key 13" stores a key_down for frame 5 and a
            // key_up for frame 6.
            if (cmd == "key") {
                e.type = Event::Type::key_up;
                e.frame = frame + 1;
                events_.push_back(e);
            }
        } else if (cmd == "type") {
            if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            e.type = Event::Type::type;
            e.text = std::string(rest);
            events_.push_back(e);
        } else if (cmd == "mouse") {
            // The || fixes the order of the calls, so the first word is x and the second is y.
            if (!parse_double(next_word(rest), e.x) || !parse_double(next_word(rest), e.y)) return fail("bad position");
            e.type = Event::Type::mouse;
            events_.push_back(e);
        } else if (cmd == "mouse_down" || cmd == "mouse_up" || cmd == "press") {
            if (!parse_button(next_word(rest), e.button)) return fail("bad mouse button");
            e.type = cmd == "mouse_up" ? Event::Type::mouse_up : Event::Type::mouse_down;
            events_.push_back(e);
            if (cmd == "press") {
                e.type = Event::Type::mouse_up;
                e.frame = frame + 1;
                events_.push_back(e);
            }
        } else if (cmd == "wheel") {
            const std::string_view d = next_word(rest);
            if (d != "up" && d != "down") return fail("wheel wants up or down");
            e.type = Event::Type::wheel;
            // Wheel events reuse the key field for the direction, 1 for up and -1 for down; apply
            // passes it to input.wheel.
            e.key = d == "up" ? 1 : -1;
            events_.push_back(e);
        } else {
            return fail("unknown command '" + std::string(cmd) + "'");
        }
    }
    // apply searches by frame, so the order must be ascending, though the script's lines may come
    // in any order. The sort must be stable to keep script order within a frame: after "frame 3
    // key 13" and "frame 4 key_down 13", frame 4 sees the release first and then the new press.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    // Binary mode passes line ends through unchanged; parse removes a trailing carriage return
    // itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), error);
}

void InputScript::apply(Game& g) const {
    const int64_t f = g.frame_count() + 1;
    // The position is found afresh from the frame number, so the script keeps no cursor and apply
    // can be const. Calling it twice before the same frame would feed that frame's events twice.
    auto it = std::lower_bound(events_.begin(), events_.end(), f, [](const Event& e, int64_t v) { return e.frame < v; });
    for (; it != events_.end() && it->frame == f; ++it) {
        switch (it->type) {
        case Event::Type::key_down: g.input.key_down(it->key); break;
        case Event::Type::key_up: g.input.key_up(it->key); break;
        case Event::Type::type: g.input.type_text(it->text); break;
        case Event::Type::mouse: g.input.mouse_move(it->x, it->y); break;
        case Event::Type::mouse_down: g.input.mouse_down(it->button); break;
        case Event::Type::mouse_up: g.input.mouse_up(it->button); break;
        case Event::Type::wheel: g.input.wheel(it->key); break;
        }
    }
}

// ---- headless ----

HeadlessRunner::HeadlessRunner(Game& g, int w, int h) : g_(g), canvas_(w, h, &g.sprites, &g.fonts) {
    // The game is given the address of a member, so the runner must stay alive and in place while
    // the game draws on it.
    g_.set_canvas(&canvas_);
    g_.window_width = w;
    g_.window_height = h;
}

HeadlessRunner::~HeadlessRunner() {
    // Detaches only its own canvas; one that was set on the game later is left alone.
    if (g_.canvas() == &canvas_) g_.set_canvas(nullptr);
}

void HeadlessRunner::start() {
    if (started_) return;
    started_ = true;
    g_.start();
}

// May be called repeatedly: the game starts on the first call only, and later calls continue from
// the current frame. The end of the game is tested before each frame, so a finished game returns
// 0.
int HeadlessRunner::run(int n) {
    start();
    int ran = 0;
    for (; ran < n && !g_.ended(); ++ran) {
        script_.apply(g_);
        g_.frame();
    }
    return ran;
}

// ---- the program ----

namespace {

// A given seed wins in both modes. Without one, only the window run is randomized; a headless run
// leaves the generator as it was.
void seed_random(Game& g, const AppOptions& o, bool window) {
    if (o.has_seed) g.platform().random.seed(o.seed);
    else if (window) g.platform().random.randomize();
}

int run_headless(Game& g, const AppOptions& o, InputScript script) {
    auto dialogs = std::make_unique<ScriptedDialogs>();
    for (const auto& a : script.dialog_answers()) dialogs->answer(a);
    // Dialogs and seed are in place before runner.run starts the game, so code that runs at the
    // start already uses them.
    g.platform().dialogs = std::move(dialogs);
    seed_random(g, o, false);
    HeadlessRunner runner(g);
    if (!runner.canvas().ok()) {
        std::fprintf(stderr, "cannot create the off-screen renderer: %s\n", SDL_GetError());
        return 1;
    }
    runner.set_script(std::move(script));
    runner.run(o.frames < 0 ? 1 : o.frames);
    if (!o.screenshot.empty() && !runner.canvas().save_png(o.screenshot)) {
        std::fprintf(stderr, "cannot write %s: %s\n", o.screenshot.c_str(), SDL_GetError());
        return 1;
    }
    return 0;
}

int run_window(Game& g, const AppOptions& o, InputScript script) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr,
                     "cannot open a window (%s).\nThere is no display: run with a display (DISPLAY or "
                     "WAYLAND_DISPLAY set), or use --headless --frames N --screenshot out.png.\n",
                     SDL_GetError());
        return 2;
    }
    // From here on SDL is initialized, so the failure path below has to call SDL_Quit before
    // returning.
    std::string error;
    auto canvas = WindowCanvas::open("Planets", g.gui_width, g.gui_height, &g.sprites, &g.fonts, error, o.window_slot);
    if (!canvas) {
        std::fprintf(stderr, "cannot open a window: %s\n", error.c_str());
        SDL_Quit();
        return 2;
    }
    g.window_width = g.gui_width;
    g.window_height = g.gui_height;
    g.set_canvas(canvas.get());
    g.platform().dialogs = std::make_unique<WindowDialogs>(*canvas, g);
    seed_random(g, o, true);
    SDL_StartTextInput();
    g.start();
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    int64_t ran = 0;
    while (!g.ended() && (o.frames < 0 || ran < o.frames)) {
        // A false result requests the end of the game, but the rest of this pass still runs; the
        // loop condition is tested again only at the top.
        if (!pump_sdl_events(g)) {
            g.game_end();
        }
        script.apply(g);
        // Requested before the frame runs, and only for the last one: with 10 frames, that is when
        // ran is 9.
        if (!o.screenshot.empty() && o.frames >= 0 && ran + 1 == o.frames) canvas->capture_next_present(o.screenshot);
        g.frame();
        ++ran;
        // The lower limit of 1 prevents a division by zero. The speed is read every frame, so a
        // change takes effect at once; at 60 the step is 16666 microseconds.
        const int speed = std::max(1, g.room_speed());
        // Adding to the previous deadline instead of to the current time keeps the time spent in a
        // frame from lengthening the interval.
        next += std::chrono::microseconds(1'000'000 / speed);
        const auto now = clock::now();
        if (next < now - std::chrono::milliseconds(100)) next = now;   // far behind: do not race to catch up
        std::this_thread::sleep_until(next);
    }
    // The game outlives this function, so it must let go of the window first. The canvas pointer
    // is cleared and the dialogs built on the canvas are replaced before the canvas is destroyed,
    // and SDL shuts down last.
    g.set_canvas(nullptr);
    g.platform().dialogs = std::make_unique<ScriptedDialogs>();
    canvas.reset();
    SDL_Quit();
    return 0;
}

} // namespace

// The script is loaded before the platform is touched, so an unreadable or malformed one returns 1
// without starting anything. A window that cannot be opened returns 2.
int run_app(Game& g, const AppOptions& o) {
    InputScript script;
    if (!o.input_file.empty()) {
        std::string error;
        if (!script.load(o.input_file, error)) {
            std::fprintf(stderr, "%s: %s\n", o.input_file.c_str(), error.c_str());
            return 1;
        }
    }
    g.platform().save_dir = o.save_dir;
    g.platform().parameters = o.parameters;
    return o.headless ? run_headless(g, o, std::move(script)) : run_window(g, o, std::move(script));
}

} // namespace rt
