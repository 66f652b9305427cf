// The local player in a test room of block tiles: walking, jumping, falling and landing,
// walls, passable tiles with and without access, no-clip, ice, keys kept while a dialog
// has them, respawning below 0 health, and the 34 published variables.
#include "game/players/avatars/avatar_variables.h"
#include "play_fixture.h"

#include <algorithm>

namespace {

using play_test::PlayGame;
using play_test::RoomPicture;

constexpr int key_a = 'A', key_d = 'D', key_s = 'S', key_w = 'W';

// Floor on row 20 (its top at y 640, so a standing figure has y 608), with ice under
// columns 30-39; a one-cell wall at column 10 and a passable tile at column 20 on row 19;
// a passable ledge at column 25 of row 15.
RoomPicture test_room() {
    RoomPicture p;
    p.rows.assign(21, std::string(48, '.'));
    p.rows[20] = std::string(30, '#') + std::string(10, 'i') + std::string(8, '#');
    p.rows[19][10] = '#';
    p.rows[19][20] = 'p';
    p.rows[15][25] = 'p';
    return p;
}

constexpr double standing_y = 608;

bool settle(PlayGame& g, int frames = 120) {
    for (int i = 0; i < frames; ++i) {
        g.frame();
        if (g.player()->vsp == 0 && g.player()->target_y == standing_y) return true;
    }
    return false;
}

TEST(PlayerMovement, FallsLandsAndWalks) {
    PlayGame g(test_room());
    game::obj_player* p = g.spawn(2, 12);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(settle(g)) << "landed at " << p->target_y;
    EXPECT_EQ(p->vsp, 0);
    const double x0 = p->target_x;
    g.hold(key_d);
    g.frame(10);
    EXPECT_EQ(p->target_x, x0 + 80) << "8 px a frame";
    EXPECT_EQ(p->hsp, 8);
    EXPECT_EQ(p->facing, 1);
    EXPECT_EQ(p->target_y, standing_y) << "walking on the floor keeps the height";
    g.let_go(key_d);
    g.hold(key_a);
    g.frame(3);
    EXPECT_EQ(p->hsp, -8);
    EXPECT_EQ(p->facing, 0);
    g.let_go(key_a);
    g.frame();
    EXPECT_EQ(p->hsp, 0);
    EXPECT_EQ(p->facing, 0) << "facing stays when standing";
    // The drawn position eases after the physics one: 0.3 of the way in x, 0.5 in y.
    g.frame(60);
    EXPECT_NEAR(p->x, p->target_x, 0.01);
    EXPECT_NEAR(p->y, p->target_y, 0.01);
}

TEST(PlayerMovement, AAndDTogetherGiveNoMove) {
    PlayGame g(test_room());
    game::obj_player* p = g.spawn(4, 20);
    ASSERT_TRUE(settle(g));
    const double x0 = p->target_x;
    g.hold(key_a);
    g.hold(key_d);
    g.frame(5);
    EXPECT_EQ(p->hsp, 0);
    EXPECT_EQ(p->target_x, x0);
}

TEST(PlayerMovement, WallStopsTheWalkFlushWithIt) {
    PlayGame g(test_room());
    game::obj_player* p = g.spawn(7, 20);
    ASSERT_TRUE(settle(g));
    g.hold(key_d);
    g.frame(20);
    // The mask's right edge (x + 24) touches the wall's left edge at 320.
    EXPECT_EQ(p->target_x, 296);
    EXPECT_EQ(p->hsp, 0);
    EXPECT_EQ(p->target_y, standing_y);
}

TEST(PlayerMovement, JumpRisesAndComesBack) {
    PlayGame g(test_room());
    game::obj_player* p = g.spawn(4, 20);
    ASSERT_TRUE(settle(g));
    g.hold(key_w);
    g.frame();
    EXPECT_EQ(p->vsp, -15) << "the jump impulse";
    EXPECT_EQ(p->target_y, standing_y - 15);
    double top = p->target_y;
    for (int i = 0; i < 60 && p->vsp != 0; ++i) {
        g.frame();
        top = std::min(top, p->target_y);
    }
    // Held W keeps gravity at 1: 15 + 14 + ... + 1 px up.
    EXPECT_EQ(top, standing_y - 120);
    EXPECT_TRUE(settle(g));
    g.let_go(key_w);
    g.frame();
    // Let go of W: gravity 10 makes a short hop.
    g.tap(key_w);
    EXPECT_TRUE(settle(g, 10)) << "a hop with gravity 10 lands within a few frames";
}

TEST(PlayerMovement, FallSpeedCapsAtTenWithLowGravityAndNineteenWithHigh) {
    PlayGame g(test_room());
    game::obj_player* p = g.spawn(5, 2);
    double fastest = 0;
    for (int i = 0; i < 30; ++i) {
        g.frame();
        fastest = std::max(fastest, p->vsp);
    }
    EXPECT_EQ(fastest, 10) << "gravity 1 grows vsp only while below 10";

    PlayGame h(test_room());
    game::obj_player* q = h.spawn(5, 2);
    for (int i = 0; i < 20 && q->vsp != 8; ++i) h.frame();
    ASSERT_EQ(q->vsp, 8);
    h.hold(key_w);   // pressed in the air: no jump, gravity 1
    h.frame();
    EXPECT_EQ(q->vsp, 9);
    h.let_go(key_w);   // released: gravity 10, one whole step from 9
    h.frame();
    EXPECT_EQ(q->vsp, 19);
    h.frame();
    EXPECT_EQ(q->vsp, 19) << "above 10 it grows no more";
    EXPECT_TRUE(settle(h)) << "and still lands on the floor";
}

TEST(PlayerMovement, PassableTilesStopWithoutAccessButNeverStopAFall) {
    {
        PlayGame g(test_room());
        game::obj_player* p = g.spawn(17, 20);
        ASSERT_TRUE(settle(g));
        g.ctx->globals.access = 0;
        g.hold(key_d);
        g.frame(20);
        EXPECT_EQ(p->target_x, 20 * 32 - 24) << "stopped by the passable tile";
    }
    {
        PlayGame g(test_room());
        game::obj_player* p = g.spawn(17, 20);
        ASSERT_TRUE(settle(g));
        g.ctx->globals.access = 1;
        g.hold(key_d);
        g.frame(20);
        EXPECT_GT(p->target_x, 20 * 32 + 32) << "with access it passes";
    }
    {
        PlayGame g(test_room());
        game::obj_player* p = g.spawn(25, 10);
        g.ctx->globals.access = 0;
        EXPECT_TRUE(settle(g)) << "falls through the passable ledge to the floor, at " << p->target_y;
    }
}

TEST(PlayerMovement, NoClipMovesThirtyPixelsAPressAndThirtySixWithWings) {
    PlayGame g(test_room());
    game::obj_player* p = g.spawn(4, 20);
    ASSERT_TRUE(settle(g));
    g.ctx->globals.noclip = 1;
    g.tap(key_w);
    EXPECT_EQ(p->target_y, standing_y - 30);
    g.tap(key_w);
    EXPECT_EQ(p->target_y, standing_y - 60);
    g.tap(key_s);
    EXPECT_EQ(p->target_y, standing_y - 30);
    g.frame(10);
    EXPECT_EQ(p->target_y, standing_y - 30) << "no gravity in no-clip";
    const double x0 = p->target_x;
    g.hold(key_d);
    g.frame(4);
    EXPECT_EQ(p->target_x, x0 + 32);

    // Wings raise the jump speed to 18 one frame after they are put on (alarm 3).
    g.ctx->orb.__ini_player["wearing>back"] = rt::Value("blue_wings");
    p->alarm[3] = 1;
    g.let_go(key_d);
    g.frame(2);
    EXPECT_EQ(p->jumpspeed, 18);
    const double y0 = p->target_y;
    g.tap(key_w);
    EXPECT_EQ(p->target_y, y0 - 36);
}

TEST(PlayerMovement, IceSpeedsUpOnlyFastMovesToTheRight) {
    struct Case {
        const char* what;
        const char* shoes;
        int key;
        bool faster;
    };
    const Case cases[] = {
        {"running shoes to the right gain", "running_shoes", key_d, true},
        {"to the left nothing", "running_shoes", key_a, false},
        {"at the default speed 8 nothing", "", key_d, false},
    };
    for (const Case& c : cases) {
        PlayGame g(test_room());
        g.ctx->orb.__ini_player["wearing>legs"] = rt::Value(c.shoes);
        game::obj_player* p = g.spawn(34, 20);
        ASSERT_TRUE(settle(g)) << c.what;
        g.frame(20);   // the drawn position settles onto the ice too
        g.hold(c.key);
        g.frame();
        const double speed = std::abs(p->hsp);
        const double base = p->movespeed;
        if (c.faster) {
            EXPECT_GE(speed, base + 0.2) << c.what;
            EXPECT_LE(speed, base + 0.3) << c.what;
        } else {
            EXPECT_EQ(speed, base) << c.what;
        }
    }
}

// The dialog kind as the HUD's tests see it: only its existence matters to the player.
class dialog_stub final : public rt::Instance {};

TEST(PlayerMovement, KeysKeepTheirStatesWhileADialogIsOpen) {
    PlayGame g(test_room());
    game::obj_player* p = g.spawn(4, 20);
    ASSERT_TRUE(settle(g));
    rt::KindIndex options = g.game.kinds.find("obj_options");
    if (options == rt::kind_none) options = g.game.kinds.add<dialog_stub>("obj_options");
    g.hold(key_d);
    g.frame(2);
    rt::Instance* dialog = g.game.instance_create(0, 0, options);
    g.let_go(key_d);
    g.frame(3);
    EXPECT_EQ(p->hsp, 8) << "still walking right while the dialog has the keys";
    g.game.instance_destroy(dialog->id);
    g.frame(2);
    EXPECT_EQ(p->hsp, 0);
}

TEST(PlayerMovement, RespawnsBelowZeroHealthNotAtZero) {
    PlayGame g(test_room());
    int restarts = 0;
    g.ctx->hooks.planet_restart = [&] {
        ++restarts;
        g.player()->player_health = 30;
        g.player()->target_x = 64;
        g.player()->target_y = 64;
    };
    game::obj_player* p = g.spawn(12, 20);
    ASSERT_TRUE(settle(g));
    p->player_health = 0;
    g.frame(3);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(p->target_x, 12 * 32);
    p->player_health = -0.5;
    g.frame();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(p->player_health, 30);
    EXPECT_EQ(p->target_x, 64);
    g.frame(3);
    EXPECT_EQ(restarts, 1) << "once";
}

TEST(PlayerPublishing, ThirtyFourVariablesInOrderThenOnlyChanges) {
    PlayGame g(test_room());
    service::Orb& o = g.ctx->orb;
    game::obj_player* p = g.spawn(4, 20);
    ASSERT_TRUE(settle(g));
    o.__self_changed.clear();
    // What the first step published, in order: a fresh client state.
    o.__self.clear();
    g.frame();
    std::vector<std::string> published;
    for (const std::string& n : o.__self_changed)
        if (std::find(game::avatar_variables.begin(), game::avatar_variables.end(), n) != game::avatar_variables.end())
            published.push_back(n);
    ASSERT_EQ(published.size(), 34u);
    for (size_t i = 0; i < 34; ++i) EXPECT_EQ(published[i], game::avatar_variables[i]) << i;

    // Standing still, only the walking phase (toggled every 5 frames) changes.
    o.__self_changed.clear();
    g.frame(5);
    std::vector<std::string> changed;
    for (const std::string& n : o.__self_changed)
        if (std::find(game::avatar_variables.begin(), game::avatar_variables.end(), n) != game::avatar_variables.end())
            changed.push_back(n);
    EXPECT_EQ(changed, std::vector<std::string>{"leg"});
    // A walk publishes the speed and facing once, not every frame.
    o.__self_changed.clear();
    g.hold(key_a);
    g.frame(3);
    const auto count = [&](const char* n) { return std::count(o.__self_changed.begin(), o.__self_changed.end(), n); };
    EXPECT_EQ(count("hsp"), 1);
    EXPECT_EQ(count("facing"), 1);
    EXPECT_EQ(o.__self.at("hsp").to_number(), -8);
    EXPECT_EQ(o.__self.at("skin").to_number(), 2);
    EXPECT_EQ(o.__self.at("hat_left").to_number(), 457);
    (void)p;
}

} // namespace

namespace {

TEST(PlayerCamera, FollowsTheFigureAndStaysWithinThePlanet) {
    PlayGame g(test_room());
    game::obj_player* p = g.spawn(2, 20);
    ASSERT_TRUE(settle(g));
    g.frame(30);
    const rt::View& v = g.game.views[0];
    EXPECT_TRUE(v.enabled);
    EXPECT_EQ(v.x, 0) << "at the left edge the view stops at the planet's edge";
    EXPECT_EQ(v.y, 1024 - v.h) << "and at its bottom";
    g.game.views[0].w = 800;
    g.game.views[0].h = 400;
    p->target_x = 700;
    p->target_y = 300;
    p->x = 700;
    p->y = 300;
    g.ctx->globals.noclip = 1;   // hold the figure where it is put
    g.frame();
    EXPECT_NEAR(v.x, 700 + 16 - 400, 1e-9) << "centred on the figure";
    EXPECT_NEAR(v.y, 300 + 16 - 200, 1e-9);
    p->target_x = p->x = 1500;
    g.frame();
    EXPECT_EQ(v.x, 1536 - 800) << "at the right edge";
}

} // namespace
