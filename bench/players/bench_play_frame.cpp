// bench_play_frame: one frame of the play room with 50 avatars of other players and
// 3,072 tiles (every cell of the 48 × 32 planet in both layers: walls everywhere, blocks
// below row 8, decorations above), the local player walking over the blocks, the HUD and
// its zoomed view, stepped and drawn to the off-screen software renderer of 1408 × 800.
// Prints milliseconds per frame; the goal on this machine is under 8 ms.
#include "bench/support/play_bench.h"
#include "game/players/avatars/avatar_variables.h"
#include "game/players/core/game_context.h"
#include "game/players/hud/obj_gui.h"
#include "game/players/avatars/obj_other_player.h"
#include "game/players/avatars/wear_rules.h"
#include "runtime/app_runner.h"
#include "runtime/game.h"
#include "runtime/platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Outfits the avatars take turns in, so their figures draw different sprites.
const std::map<std::string, std::string> kOutfits[] = {
    {{"hat", "santahat"}, {"shirt", "santavest"}, {"pants", "santapants"}, {"legs", "santashoes"}, {"hand", "pickaxe"}},
    {{"hat", "spacehelmet"}, {"shirt", "spaceshirt"}, {"pants", "spacepants"}, {"back", "blue_wings"}},
    {{"hat", "police_hat"}, {"shirt", "police_shirt"}, {"pants", "police_pants"}, {"legs", "police_shoes"}},
    {{"shirt", "ghostcostume"}, {"back", "luciferwing"}},
    {{"hat", "dinomask"}, {"shirt", "dinosuit"}, {"back", "dinotail"}, {"hand", "scythe"}},
};

// The avatars' records are filled in here: no service answers.
void populate(rt::Game& g) {
    game::GameContext& ctx = *game::find_context(g);
    play_bench::fill_planet(g);
    rt::Random rnd(7);
    const rt::KindIndex avatar = g.kinds.find("obj_other_player");
    for (int i = 0; i < 50; ++i) {
        const int64_t id = 1000 + i;
        auto& rec = ctx.orb.__player.add(id);
        const auto& worn = kOutfits[i % 5];
        const game::CharacterLook look = game::character_look([&](std::string_view slot) {
            auto it = worn.find(std::string(slot));
            return it == worn.end() ? std::string() : it->second;
        });
        auto put = [&](std::string_view name, const rt::Value& v) {
            rec.publish(name, v);
            // A position given here stands still: the smoothing's target is where it is shown.
            if (name == "x") rec.motion.to_x = rec.motion.last_x = v.to_number();
            if (name == "y") rec.motion.to_y = rec.motion.last_y = v.to_number();
        };
        put("room", static_cast<double>(g.room()));
        put("x", rnd.random(1500));
        put("y", 200 + rnd.random(40));
        put("player_health", i % 3 == 0 ? 20.0 : 30.0);
        put("username", "player" + std::to_string(i));
        put("message", i % 4 == 0 ? rt::Value("hello there") : rt::Value(""));
        put("region", i % 2 ? "GB" : "FR");
        put("skin", static_cast<double>(1 + i % 5));
        put("level", static_cast<double>(i));
        put("hsp", i % 2 ? 8.0 : 0.0);
        put("vsp", 0.0);
        put("hand_1", -40.0);
        put("hand_2", 40.0);
        put("facing", static_cast<double>(i % 2));
        put("leg", 0.0);
        put("dead", 0.0);
        for (int s = 0; s < game::wear_slot_count; ++s)
            put(game::wear_slot_name(s), static_cast<double>(look.wear[static_cast<size_t>(s)]));
        put("tag", "reenable");
        put("team", "");
        rt::Instance* a = g.instance_create(0, 0, avatar);
        a->set("player_id", static_cast<double>(id));
        a->set("name", "TL_player" + std::to_string(i));
    }
    g.instance_create(24 * 32.0, 7 * 32.0, g.kinds.find("obj_player"));
}

double ms_per_frame(rt::Game& g, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        g.input.key_down(i / 30 % 2 ? 'A' : 'D');   // walk back and forth
        g.input.key_up(i / 30 % 2 ? 'D' : 'A');
        g.frame();
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count() / frames;
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
    play_bench::ScratchDir dir;
    if (!dir.ok()) return 1;
    {
        rt::Game g;
        play_bench::build_game(g, dir.path());
        rt::HeadlessRunner runner(g, 1408, 800);
        play_bench::enter_play_room(g, runner);
        populate(g);
        runner.run(30);   // warm up: textures painted, the figure landed, the zoom settled
        int tiles = g.instance_number(g.kinds.find("par_building"));
        std::printf("play-room frame, %d avatars, %d tiles, step + draw to the off-screen renderer: %.2f ms/frame\n",
                    g.instance_number(g.kinds.find("obj_other_player")), tiles, ms_per_frame(g, frames));
        if (auto* gui = dynamic_cast<game::obj_gui*>(g.instance_first(g.kinds.find("obj_gui")))) {
            gui->target_zoom_w = g.views[0].w = 1408;
            gui->target_zoom_h = g.views[0].h = 800;
        }
        runner.run(2);
        std::printf("play-room frame, the same at a view of 1408 x 800 (no zoom):              %.2f ms/frame\n",
                    ms_per_frame(g, frames));
        g.set_canvas(nullptr);
        std::printf("play-room frame, the same, step only (no canvas):                          %.2f ms/frame\n",
                    ms_per_frame(g, frames));
    }
    return 0;
}
