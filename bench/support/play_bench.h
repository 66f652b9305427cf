// bench/support/play_bench.h
// The set-up the play-room benchmarks share: a whole headless game without a service
// (records are filled in by the driver), in a scratch save folder, and the full planet of
// 3,072 tiles (every cell of the 48 × 32 room in both layers: walls everywhere, blocks
// below row 8, decorations above).
#pragma once

#include "game/players/core/game_context.h"
#include "game/players/setup/game_setup.h"
#include "runtime/app_runner.h"
#include "runtime/game.h"
#include "runtime/platform.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace play_bench {

// A scratch folder, removed with everything in it at the end of the scope.
class ScratchDir {
public:
    ScratchDir() {
        path_ = (std::filesystem::temp_directory_path() / "planets-bench-XXXXXX").string();
        if (!::mkdtemp(path_.data())) path_.clear();
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The whole game, headless, pointed at a port where no service answers.
inline void build_game(rt::Game& g, const std::string& save_dir) {
    g.set_platform(rt::make_headless_platform());
    game::GameOptions o;
    o.server_host = "127.0.0.1";
    o.server_port = 1;
    o.save_dir = save_dir;
    o.headless = true;
    game::register_game(g, o);
}

// The game's first frames, then the play room; `before` sees the context just before
// the room is entered.
inline game::GameContext& enter_play_room(rt::Game& g, rt::HeadlessRunner& runner,
                                          const std::function<void(game::GameContext&)>& before = {}) {
    runner.run(3);
    game::GameContext& ctx = *game::find_context(g);
    if (before) before(ctx);
    g.room_goto(ctx.rm_play);
    runner.run(1);
    return ctx;
}

// Every cell of the room in both layers.
inline void fill_planet(rt::Game& g) {
    const rt::KindIndex wall = g.kinds.find("obj_wall_q0"), block = g.kinds.find("obj_block_qw"),
                        deco = g.kinds.find("obj_block_qv");
    for (int row = 0; row < 32; ++row)
        for (int col = 0; col < 48; ++col) {
            g.instance_create(col * 32.0, row * 32.0, wall);
            g.instance_create(col * 32.0, row * 32.0, row < 8 ? deco : block);
        }
}

} // namespace play_bench
