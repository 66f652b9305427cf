// tests/support/headless_game.h
// The base of the whole-game test fixtures: the game as `planets` registers it, on the
// headless platform, saving into a fresh scratch folder that goes again at the end, run
// frame by frame, optionally drawn to an off-screen canvas. Header-only; include as
// "tests/support/headless_game.h".
#pragma once

#include "game/players/core/game_context.h"
#include "game/players/setup/game_setup.h"
#include "runtime/app_runner.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "tests/support/scratch_dir.h"

#include <filesystem>
#include <memory>
#include <string>

namespace test_support {

class HeadlessGame {
public:
    ~HeadlessGame() {
        runner_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (runner_) runner_->run(1);
            else game.frame();
        }
    }
    rt::OffscreenCanvas* canvas() { return runner_ ? &runner_->canvas() : nullptr; }
    const std::string& dir() const { return dir_; }

    rt::Game game;
    game::GameContext* ctx = nullptr;

protected:
    // The platform is set here, so a fixture may swap its parts before registering.
    explicit HeadlessGame(const std::string& tag) : dir_(make_scratch_dir(tag)) {
        game.set_platform(rt::make_headless_platform());
    }
    // Registers the game with no service (nothing listens on port 1), saving into the
    // scratch folder.
    void register_planets() {
        game::GameOptions o;
        o.server_host = "127.0.0.1";
        o.server_port = 1;
        o.save_dir = dir_;
        o.headless = true;
        game::register_game(game, o);
        ctx = game::find_context(game);
    }
    // Enters the first room; with a canvas every frame is also drawn.
    void start(bool with_canvas) {
        if (with_canvas) {
            runner_ = std::make_unique<rt::HeadlessRunner>(game);
            runner_->start();
        } else {
            game.start();
        }
    }

private:
    std::string dir_;
    std::unique_ptr<rt::HeadlessRunner> runner_;
};

} // namespace test_support
