// bench_break_frame: one client's frame while it breaks tiles on a full planet (every cell
// of the 48 × 32 planet in both layers, 3,072 tiles) with 10 other players breaking too.
// The local player holds the button on the blocks around it with power 1 (a break every
// 9 frames: rewards, the removal sent, the save armed); each of the 10 others breaks one
// tile every 9 frames as well, so their removals arrive as peer messages (kind 2) and
// their placements (kind 1) fill the cells again, keeping the planet full. The service is
// played by the driver: the client's own removal comes back as its echo. Stepped and
// drawn to the off-screen software renderer of 1408 × 800; prints milliseconds per frame.
//
// Usage: bench_break_frame [frames, default 300]
#include "bench/support/play_bench.h"
#include "game/planets/obj_tile.h"
#include "game/planets/obj_world.h"
#include "game/planets/tile_break.h"
#include "game/planets/tile_code.h"
#include "game/players/chat/on_p2p.h"
#include "game/players/core/game_context.h"
#include "game/players/hud/obj_gui.h"
#include "runtime/app_runner.h"
#include "runtime/game.h"
#include "runtime/platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int others = 10;
constexpr int break_every = 9;   // frames to break at power 1
constexpr int64_t own_id = 7;

struct Run {
    rt::Game& g;
    game::GameContext& ctx;
    rt::Instance* me;
    int frame = 0;
    int own_breaks = 0, their_breaks = 0;
    std::vector<std::string> echo;   // the own removals the service sends back next frame

    void step() {
        // Messages go through the game's own handler, as the service client delivers them.
        const auto p2p = [this](int kind, double sender, const std::vector<rt::Value>& values) {
            game::on_p2p(ctx, kind, static_cast<int64_t>(sender), 0, values);
        };
        for (const auto& code : echo) p2p(2, static_cast<double>(own_id), {rt::Value(code)});
        echo.clear();
        // The local player: the button held on a block beside it, the next one after each break.
        const double tx = 32.0 * (8 + own_breaks % 32), ty = 32.0 * 12;
        me->x = tx;
        me->y = ty - 32;
        game::TileHold h;
        h.x = tx + 16;
        h.y = ty + 16;
        h.player_x = me->x;
        h.player_y = me->y;
        h.power = 1;
        if (game::obj_tile* t = game::tiles_hold(g, h); t && t->broken) {
            echo.push_back(t->code);
            ++own_breaks;
        }
        // The others: each breaks a block of its own column every 9 frames and builds it again.
        if (frame % break_every == 0) {
            for (int i = 0; i < others; ++i) {
                const int col = 4 * i + 2, row = 14 + (frame / break_every) % 16;
                const std::string code = game::tile_code(game::TilePrefix::block, col * 32, row * 32);
                const double sender = 1000 + i;
                p2p(2, sender, {rt::Value(code)});
                ++their_breaks;
            }
        }
        if (frame % break_every == 4) {
            for (int i = 0; i < others; ++i) {
                const int col = 4 * i + 2, row = 14 + (frame / break_every) % 16;
                p2p(1, 1000.0 + i, {rt::Value(std::to_string(col * 32)), rt::Value(std::to_string(row * 32)), rt::Value(93.0)});
            }
        }
        ++frame;
    }
};

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    play_bench::ScratchDir dir;
    if (!dir.ok()) return 1;
    {
        rt::Game g;
        play_bench::build_game(g, dir.path());
        rt::HeadlessRunner runner(g, 1408, 800);
        game::GameContext& ctx = play_bench::enter_play_room(g, runner, [](game::GameContext& c) {
            c.orb.__player_id = own_id;   // no connection: what the client sends goes nowhere
            c.planets.session_requests = 0;
        });
        play_bench::fill_planet(g);
        rt::Instance* me = g.instance_create(24 * 32.0, 7 * 32.0, g.kinds.find("obj_player"));
        if (auto* gui = dynamic_cast<game::obj_gui*>(g.instance_first(g.kinds.find("obj_gui")))) {
            gui->target_zoom_w = g.views[0].w = 1408;
            gui->target_zoom_h = g.views[0].h = 800;
        }
        runner.run(30);
        Run run{g, ctx, me, 0, 0, 0, {}};
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            run.step();
            runner.run(1);
        }
        const auto t1 = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count() / frames;
        std::printf("break frame, %d tiles, 1 + %d players breaking (%d own breaks, %d others'), step + draw: %.2f ms/frame\n",
                    g.instance_number(ctx.planets.kinds.par_building), others, run.own_breaks, run.their_breaks, ms);
    }
    return 0;
}
