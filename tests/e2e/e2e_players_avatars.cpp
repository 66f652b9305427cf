// End to end: two players on one planet see each other. Alice dresses up and picks the
// white skin, Bob wears other clothes; both enter the planet, and each client draws the
// other's avatar from the 34 published variables: the same skin, the same wear sprites,
// the name tag and the flag. Alice walks and Bob's avatar of her follows. Screenshots of
// both clients side by side are written to the screenshots folder.
#include "e2e_planet_player.h"
#include "game/players/avatars/obj_other_player.h"
#include "game/players/avatars/obj_player.h"
#include "game/players/core/orb_player_store.h"
#include "game/players/core/safe_ini_player.h"
#include "runtime/app_runner.h"
#include "runtime/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using e2e_planets::Player;
using e2e_planets::clicks::avatar_of;
using e2e_planets::run_all;
using e2e_support::Server;

void dress(Player& p, const std::map<std::string, std::string>& worn, const std::string& skin) {
    game::OrbPlayerStore store(p.orb());
    for (const auto& [slot, item] : worn)
        game::safe_ini_player_write(store, p.game.platform().random, "wearing", slot, rt::Value(item));
    game::safe_ini_player_write(store, p.game.platform().random, "status", "skin", rt::Value(skin));
}

game::obj_player* me(Player& p) {
    return dynamic_cast<game::obj_player*>(p.game.instance_first(p.game.kinds.find("obj_player")));
}

// Both pictures in one, side by side, through SDL_image.
bool save_side_by_side(rt::OffscreenCanvas& left, rt::OffscreenCanvas& right, const std::string& path) {
    const std::string a = path + ".a.png", b = path + ".b.png";
    if (!left.save_png(a) || !right.save_png(b)) return false;
    SDL_Surface* la = IMG_Load(a.c_str());
    SDL_Surface* lb = IMG_Load(b.c_str());
    bool ok = false;
    if (la && lb) {
        SDL_Surface* both = SDL_CreateRGBSurfaceWithFormat(0, la->w + lb->w + 16, std::max(la->h, lb->h), 32,
                                                           SDL_PIXELFORMAT_RGBA32);
        if (both) {
            SDL_FillRect(both, nullptr, SDL_MapRGBA(both->format, 255, 255, 255, 255));
            SDL_Rect ra{0, 0, la->w, la->h}, rb{la->w + 16, 0, lb->w, lb->h};
            SDL_BlitSurface(la, nullptr, both, &ra);
            SDL_BlitSurface(lb, nullptr, both, &rb);
            ok = IMG_SavePNG(both, path.c_str()) == 0;
            SDL_FreeSurface(both);
        }
    }
    if (la) SDL_FreeSurface(la);
    if (lb) SDL_FreeSurface(lb);
    std::filesystem::remove(a);
    std::filesystem::remove(b);
    return ok;
}

TEST(E2EAvatars, TwoPlayersOnOnePlanetSeeEachOthersFiguresAndMoves) {
    Server server;
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player a(server.port(), "alice");
    rt::HeadlessRunner canvas_a(a.game);
    ASSERT_TRUE(a.log_in());
    dress(a, {{"hat", "santahat"}, {"shirt", "santavest"}, {"pants", "santapants"}, {"legs", "santashoes"},
              {"hand", "pickaxe"}, {"back", "cape"}, {"face", "santabeard"}},
          "white");
    ASSERT_TRUE(a.create_and_enter("meeting"));

    Player b(server.port(), "bob");
    rt::HeadlessRunner canvas_b(b.game);
    ASSERT_TRUE(b.log_in());
    dress(b, {{"hat", "spacehelmet"}, {"shirt", "spaceshirt"}, {"pants", "spacepants"}, {"legs", "spaceshoes"},
              {"back", "blue_wings"}},
          "default");
    ASSERT_TRUE(b.enter("meeting"));

    ASSERT_TRUE(run_all({&a, &b}, [&] {
        game::obj_other_player* ab = avatar_of(b, a);
        game::obj_other_player* ba = avatar_of(a, b);
        return me(a) && me(b) && ab && ba && !ab->username.empty() && !ba->username.empty() &&
               ab->wear[game::hat_right] != game::wear_blank && ba->wear[game::hat_right] != game::wear_blank;
    })) << "each client has the other's avatar with its variables";
    // Let both settle on the ground and the positions arrive.
    run_all({&a, &b}, [] { return false; }, 90);

    game::obj_player* alice = me(a);
    game::obj_player* bob = me(b);
    game::obj_other_player* alice_at_b = avatar_of(b, a);
    game::obj_other_player* bob_at_a = avatar_of(a, b);
    EXPECT_EQ(alice->skin, 3) << "the stored skin";
    EXPECT_EQ(alice_at_b->skin, 3) << "B draws A in A's skin";
    EXPECT_EQ(bob_at_a->skin, 2);
    for (int s = 0; s < game::wear_slot_count; ++s) {
        EXPECT_EQ(alice_at_b->wear[static_cast<size_t>(s)], alice->wear[static_cast<size_t>(s)]) << game::wear_slot_name(s);
        EXPECT_EQ(bob_at_a->wear[static_cast<size_t>(s)], bob->wear[static_cast<size_t>(s)]) << game::wear_slot_name(s);
    }
    EXPECT_EQ(alice->wear[game::hat_right], 150) << "the santa hat";
    EXPECT_EQ(alice->movespeed, 10) << "the santa shoes";
    EXPECT_EQ(bob->wear[game::back_right], 314) << "the blue wings";
    EXPECT_EQ(alice_at_b->username, alice->username);
    EXPECT_EQ(alice_at_b->region, alice->region);
    EXPECT_EQ(alice_at_b->tag, "reenable");
    EXPECT_NEAR(alice_at_b->x, alice->x, 2) << "B's avatar of A stands where A stands";
    EXPECT_NEAR(alice_at_b->y, alice->y, 2);

    // A walks right along the ground for a while (away from the spawn block's pit); B sees
    // A walking (speed and facing), then standing further right.
    alice->target_x = 27 * 32;
    alice->target_y = 23 * 32 - 32;
    run_all({&a, &b}, [] { return false; }, 60);
    const double start = alice_at_b->x;
    a.game.input.key_down('D');
    bool seen_walking = false;
    std::string seen;
    for (int i = 0; i < 20; ++i) {
        a.frame();
        b.frame();
        // The santa shoes walk at 10.
        seen_walking = seen_walking || (alice_at_b->hsp == 10 && alice_at_b->facing == 1);
        seen += std::to_string(alice_at_b->hsp) + "/" + std::to_string(alice_at_b->facing) + " ";
    }
    a.game.input.key_up('D');
    EXPECT_TRUE(seen_walking) << seen;
    run_all({&a, &b}, [] { return false; }, 60);
    EXPECT_GT(alice_at_b->x, start + 100) << "the avatar followed A";
    EXPECT_EQ(alice_at_b->hsp, 0);

    // Put them side by side in view and take the pictures.
    bob->target_x = alice->target_x - 96;
    bob->target_y = alice->target_y;
    run_all({&a, &b}, [] { return false; }, 60);
    std::filesystem::create_directories(PLANETS_SCREENSHOT_DIR);
    const std::string shot = std::string(PLANETS_SCREENSHOT_DIR) + "/two_clients.png";
    ASSERT_TRUE(save_side_by_side(canvas_a.canvas(), canvas_b.canvas(), shot));
    // Counts the pixels of a colour test inside a figure's box as a client's screen shows it.
    auto count_in_figure = [](Player& p, rt::HeadlessRunner& r, const rt::Instance& figure, auto test) {
        const rt::View& v = p.game.views[0];
        const double k = 1408 / v.w;
        int n = 0;
        for (double fy = 0; fy < 32; fy += 0.5)
            for (double fx = 8; fx < 24; fx += 0.5) {
                const rt::Color c = r.canvas().pixel(static_cast<int>((figure.x + fx - v.x) * k),
                                                     static_cast<int>((figure.y + fy - v.y) * k));
                n += test(c) ? 1 : 0;
            }
        return n;
    };
    auto red = [](rt::Color c) { return c.r > 170 && c.g < 80 && c.b < 80; };
    auto white = [](rt::Color c) { return c.r > 220 && c.g > 220 && c.b > 220; };
    // On B's screen the avatar of A wears A's red santa clothes; on A's screen Bob's white suit.
    EXPECT_GT(count_in_figure(b, canvas_b, *alice_at_b, red), 60) << "red on A's figure on B's screen";
    EXPECT_GT(count_in_figure(a, canvas_a, *bob_at_a, white), 60) << "white on B's figure on A's screen";
    // The two outfits are told apart: A's figure on B's screen shows little white suit, B's little red.
    EXPECT_GT(count_in_figure(b, canvas_b, *alice_at_b, red), count_in_figure(a, canvas_a, *bob_at_a, red) + 40);
}

} // namespace
