// The tamper checks of the local player and the HUD: each logs its mismatch once, again
// only after its values agreed in between; the gem, statistics, name and level checks ban
// the account (once per login), the name and level checks also log out and go to the
// login room; the speed check only logs.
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

TEST(TamperChecks, EachMismatchIsLoggedOnceAndAgainOnlyAfterItWasMendedAndBansWhereItsRuleIsKnown) {
    PlayGame g(floor_room(), false, true);
    game::GameContext& c = *g.ctx;
    c.orb.__name = "alice";
    c.orb.__player_id = 42;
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
    EXPECT_EQ(c.tamper.banned, 0);
    const int room = g.game.room();

    const struct {
        const char* check;
        bool bans;
        std::function<void()> tamper, mend;
    } cases[] = {
        {"stats gems", true, [&] { store.orb_ini_player_write("status", "gems", rt::Value("5000")); },
         [&] { game::safe_ini_player_write(store, rnd, "status", "gems", rt::Value("120")); }},
        {"stats xp", true, [&] { store.orb_ini_player_write("status", "xp", rt::Value("900")); },
         [&] { game::safe_ini_player_write(store, rnd, "status", "xp", rt::Value("7")); }},
        {"gems", true, [&] { gui->gems = rt::base64_encode("99999"); }, [&] { gui->gems = rt::base64_encode("120"); }},
        // A fall far faster than gravity gives, high in the air; it ends on the floor.
        {"speed", false, [&] { p->target_y = p->y = 64; p->vsp = 40; }, [&] { g.frame(60); }},
    };
    for (const auto& k : cases) {
        c.tamper.banned = 0;
        k.tamper();
        g.frame(5);
        EXPECT_EQ(lines_of(c.tamper, k.check), 1) << k.check << ": once, however long it lasts";
        EXPECT_EQ(c.tamper.banned, k.bans ? 42 : 0) << k.check;
        k.mend();
        g.frame(3);
        EXPECT_EQ(lines_of(c.tamper, k.check), 1) << k.check;
        k.tamper();
        g.frame(3);
        EXPECT_EQ(lines_of(c.tamper, k.check), 2) << k.check << ": again after it was mended";
        k.mend();
        g.frame(3);
    }
    // These checks record no ban and send no one away.
    EXPECT_EQ(g.game.room(), room);
    EXPECT_NE(g.player(), nullptr);
    // A gem picked up on the planet moves the HUD's copy along with the store: no mismatch.
    c.tamper.banned = 0;
    game::safe_ini_player_write(store, rnd, "status", "gems", rt::Value("121"));
    ASSERT_TRUE(c.planets.hooks.gems_changed);
    c.planets.hooks.gems_changed(121);
    g.frame(3);
    EXPECT_EQ(lines_of(c.tamper, "gems"), 2);
    EXPECT_EQ(gui->gems, rt::base64_encode("121"));
    EXPECT_EQ(c.tamper.banned, 0);
    // A moderator's name is his to change.
    c.orb.__self_admininfo = 1;
    c.orb.__name = "mallory";
    g.frame(3);
    EXPECT_EQ(lines_of(c.tamper, "name"), 0);
    c.orb.__name = "alice";
    c.orb.__self_admininfo = 0;
    g.frame(3);

    // The plain level written past its shadow copy: the shown level (the copy) differs.
    // The account is banned, the client logs out (the own id is gone) and goes to the login.
    store.orb_ini_player_write("status", "level", rt::Value("99"));
    g.frame(3);
    EXPECT_EQ(lines_of(c.tamper, "level"), 1);
    EXPECT_EQ(c.tamper.banned, 42);
    EXPECT_EQ(c.orb.__player_id, 0) << "logged out";
    EXPECT_EQ(g.game.room(), c.rm_login);
}

} // namespace
