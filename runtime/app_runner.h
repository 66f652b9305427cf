// runtime/app_runner.h
// Running a game: in a window at the room speed, or headless as fast as possible
// with scripted input, scripted dialog answers and a PNG of the last frame. Tests
// use HeadlessRunner to run N frames of a game in-process on an off-screen canvas.
//
// Scripted input, one command per line ('#' starts a comment line). Frames count
// from 1: the events of "frame N" are fed just before the N-th frame runs.
//   frame N key_down CODE       a key goes down (runtime key code, e.g. 13 Enter)
//   frame N key_up CODE         it goes up
//   frame N key CODE            down in frame N, up in frame N+1
//   frame N type TEXT           TEXT (the rest of the line) is typed
//   frame N mouse X Y           the pointer moves to window/GUI position (X, Y)
//   frame N mouse_down BUTTON   left, right or middle goes down
//   frame N mouse_up BUTTON     it goes up
//   frame N press BUTTON        down in frame N, up in frame N+1
//   frame N wheel up|down       one wheel step
//   dialog ANSWER               the next dialog's answer (rest of the line; see dialogs.h)
#pragma once

#include "runtime/game.h"
#include "runtime/sdl_canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct AppOptions {
    bool headless = false;
    int frames = -1;              // -1: until the game ends (window), 1 (headless)
    std::string input_file;
    std::string screenshot;       // PNG of the last frame
    bool has_seed = false;
    uint64_t seed = 0;
    std::string save_dir = ".";
    std::string server;           // HOST:PORT as given
    std::string server_host;
    int server_port = 0;
    int window_slot = -1;         // >= 0: the window's place among windows side by side
    std::vector<std::string> parameters;   // every argument, for the launch parameters
};

// Parses the command line; false with a message on a bad argument. Also accepts
// --help (message is the usage text, returns false).
bool parse_app_options(int argc, const char* const* argv, AppOptions& out, std::string& message);
std::string app_usage();

class InputScript {
public:
    struct Event {
        int64_t frame = 1;
        enum class Type { key_down, key_up, type, mouse, mouse_down, mouse_up, wheel } type = Type::key_down;
        int key = 0;
        double x = 0, y = 0;
        MouseButton button = MouseButton::left;
        std::string text;
    };
    // False with "line N: ..." on the first bad line.
    bool parse(std::string_view text, std::string& error);
    bool load(const std::string& path, std::string& error);
    // Feeds the events of the frame about to run (game.frame_count() + 1).
    void apply(Game& g) const;
    const std::vector<Event>& events() const { return events_; }
    const std::vector<std::string>& dialog_answers() const { return answers_; }

private:
    std::vector<Event> events_;   // sorted by frame
    std::vector<std::string> answers_;
};

// A game on an off-screen canvas of the GUI size, for tests and headless runs.
class HeadlessRunner {
public:
    explicit HeadlessRunner(Game& g, int w = 1408, int h = 800);
    ~HeadlessRunner();
    OffscreenCanvas& canvas() { return canvas_; }
    void set_script(InputScript s) { script_ = std::move(s); }
    // Starts the game unless it already runs.
    void start();
    // Runs n frames (fewer when the game ends); returns the number run.
    int run(int n);

private:
    Game& g_;
    OffscreenCanvas canvas_;
    InputScript script_;
    bool started_ = false;
};

// The whole program around a registered game: the platform, the loop, the screenshot.
// Returns the process exit code.
int run_app(Game& g, const AppOptions& options);

} // namespace rt
