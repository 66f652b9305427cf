// The tamper checks of the local player and the HUD: as built they only write log lines.
// Each check logs its mismatch once, logs again only after its values agreed in between,
// and none bans, records a ban or sends the player elsewhere.
#include "game/players/hud/obj_gui.h"
#include "game/players/core/orb_player_store.h"
#include "game/players/core/safe_ini_player.h"
#include "game/players/core/tamper_checks.h"
#include "play_fixture.h"
#include "runtime/platform.h"
#include "service/orb_stores.h"

#include <algorithm>
#include <functional>

namespace {

using play_test::PlayGame;
using play_test::floor_room;

int lines_of(const game::TamperLog& log, const std::string& check) {
    const std::string head = "tamper check " + check + ":";
    return static_cast<int>(
        std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& l) { return l.starts_with(head); }));
}

TEST(TamperChecks, EachMismatchIsLoggedOnceAndAgainOnlyAfterItWasMendedAndBansNoOne) {
    PlayGame g(floor_room(), false, true);
    game::GameContext& c = *g.ctx;
    c.orb.__name = "alice";
    game::OrbPlayerStore store(c.orb);
    rt::Random& rnd = g.game.platform().random;
    game::safe_ini_player_write(store, rnd, "status", "level", rt::Value("5"));
    game::safe_ini_player_write(store, rnd, "status", "gems", rt::Value("120"));
    game::safe_ini_player_write(store, rnd, "status", "xp", rt::Value("7"));
    game::obj_player* p = g.spawn(10, 20);
    auto* gui = dynamic_cast<game::obj_gui*>(g.game.instance_first(g.game.kinds.find("obj_gui")));
    ASSERT_NE(gui, nullptr);
    gui->gems = rt::base64_encode("120");
    g.frame(30);
    ASSERT_TRUE(c.tamper.lines.empty()) << c.tamper.lines.front();
    const int room = g.game.room();

    const struct {
        const char* check;
        std::function<void()> tamper, mend;
    } cases[] = {
        // The plain level written past its shadow copy: the shown level (the copy) differs.
        {"level", [&] { store.orb_ini_player_write("status", "level", rt::Value("99")); },
         [&] { game::safe_ini_player_write(store, rnd, "status", "level", rt::Value("5")); }},
        {"stats gems", [&] { store.orb_ini_player_write("status", "gems", rt::Value("5000")); },
         [&] { game::safe_ini_player_write(store, rnd, "status", "gems", rt::Value("120")); }},
        {"stats xp", [&] { store.orb_ini_player_write("status", "xp", rt::Value("900")); },
         [&] { game::safe_ini_player_write(store, rnd, "status", "xp", rt::Value("7")); }},
        {"gems", [&] { gui->gems = rt::base64_encode("99999"); }, [&] { gui->gems = rt::base64_encode("120"); }},
        // A fall far faster than gravity gives, high in the air; it ends on the floor.
        {"speed", [&] { p->target_y = p->y = 64; p->vsp = 40; }, [&] { g.frame(60); }},
        // A moderator's name is not set back each frame.
        {"name", [&] { c.orb.__self_admininfo = 1; c.orb.__name = "mallory"; }, [&] { c.orb.__name = "alice"; }},
    };
    for (const auto& k : cases) {
        k.tamper();
        g.frame(5);
        EXPECT_EQ(lines_of(c.tamper, k.check), 1) << k.check << ": once, however long it lasts";
        k.mend();
        g.frame(3);
        EXPECT_EQ(lines_of(c.tamper, k.check), 1) << k.check;
        k.tamper();
        g.frame(3);
        EXPECT_EQ(lines_of(c.tamper, k.check), 2) << k.check << ": again after it was mended";
        k.mend();
        g.frame(3);
    }
    // A gem picked up on the planet moves the HUD's copy along with the store: no mismatch.
    game::safe_ini_player_write(store, rnd, "status", "gems", rt::Value("121"));
    ASSERT_TRUE(c.planets.hooks.gems_changed);
    c.planets.hooks.gems_changed(121);
    g.frame(3);
    EXPECT_EQ(lines_of(c.tamper, "gems"), 2);
    EXPECT_EQ(gui->gems, rt::base64_encode("121"));
    // The plain level is also a stored statistic: that check saw both level mismatches.
    EXPECT_EQ(lines_of(c.tamper, "stats level"), 2);
    EXPECT_EQ(c.tamper.lines.size(), 14u) << "no check logged another's mismatch";
    // Nobody was banned, logged out or moved.
    EXPECT_EQ(service::orb_ini_game_exists(c.orb, rt::Value("qk5m3tzv9pbxn4c"), rt::Value("alice")), 0);
    EXPECT_EQ(service::orb_ini_game_exists(c.orb, rt::Value("qk5m3tzv9pbxn4c"), rt::Value("mallory")), 0);
    EXPECT_EQ(g.game.room(), room);
    EXPECT_NE(g.player(), nullptr);
}

} // namespace
