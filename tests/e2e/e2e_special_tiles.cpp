// End to end, the interactive tiles on planets shared by whole games against the real
// server: a portal takes a player to another planet and refuses a missing, filtered or
// locked one; the ATM pays on an injected service clock, on the collector's client only;
// the dice line reaches everyone on the planet; a display block's item reaches the
// other client's store mirror under its slot key; a sign's text written with the editing
// tool shows on the other client, and its break deletes it everywhere.
#include "e2e_planet_player.h"

#include "game/planets/tile_atm.h"
#include "game/planets/tile_break.h"
#include "game/planets/tile_chest.h"
#include "game/planets/tile_portal.h"
#include "game/planets/tile_sign.h"
#include "game/players/chat/obj_chat.h"
#include "runtime/dialogs.h"
#include "service/orb_others.h"
#include "service/orb_sessions.h"
#include "service/orb_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using e2e_planets::Player;
using e2e_planets::hold_player;
using e2e_planets::run_all;
using e2e_support::Server;

// The system clock moved on by a step the test chooses: the service clock jumps with it.
class AheadClock final : public rt::Clock {
public:
    int64_t micros() const override { return base_->micros() + ahead_us; }
    int64_t unix_seconds() const override { return base_->unix_seconds() + ahead_us / 1000000; }
    int64_t ahead_us = 0;

private:
    std::unique_ptr<rt::Clock> base_ = rt::make_system_clock();
};

AheadClock& inject_clock(Player& p) {
    auto c = std::make_unique<AheadClock>();
    AheadClock& ref = *c;
    p.game.platform().clock = std::move(c);
    return ref;
}

// The local player's step with the button held on the cell at (x, y), from (px, py).
game::obj_tile* hold_on(Player& p, double x, double y, double px, double py, bool pressed = false) {
    game::TileHold h;
    h.x = x + 16;
    h.y = y + 16;
    h.player_x = px;
    h.player_y = py;
    h.power = 0.25;
    h.pressed = pressed;
    return game::tiles_hold(p.game, h);
}

template <class T>
T* tile_at(Player& p, const char* kind, double x, double y) {
    T* found = nullptr;
    p.game.with(p.game.kinds.find(kind), [&](rt::Instance& i) {
        if (i.x == x && i.y == y) found = dynamic_cast<T*>(&i);
    });
    return found;
}

bool said(Player& p, std::string_view line) { return std::find(p.chat.begin(), p.chat.end(), line) != p.chat.end(); }
size_t times_said(Player& p, std::string_view line) {
    return static_cast<size_t>(std::count(p.chat.begin(), p.chat.end(), std::string(line)));
}

// How often the line stands in the chat history (peer chat lines land there).
size_t in_history(Player& p, const std::string& line) {
    const auto* c = dynamic_cast<game::obj_chat*>(p.game.instance_first(p.game.kinds.find("obj_chat")));
    return c ? static_cast<size_t>(std::count(c->messages.begin(), c->messages.end(), line)) : 0;
}

bool mirrored(Player& p, const std::string& section, const std::string& key, const std::string& value) {
    auto it = p.orb().__ini_game.find(section + ">" + key);
    return it != p.orb().__ini_game.end() && it->second.to_string() == value;
}

// Both on one planet, A's creation, with their players standing apart above the ground.
struct OnePlanet : e2e_planets::TwoOnOnePlanet {
    OnePlanet() : TwoOnOnePlanet("ann", "ben", "fair", "fair") {}

    // A places one of the kind at the cell (96, 96); true once both clients have it.
    // With `alone`, B is elsewhere and only A must have it.
    template <class T>
    T* place(const char* kind, bool alone = false) {
        a.hold(kind, 1);
        a.press_world(100, 100);
        const bool both =
            run_all({&a, &b}, [&] { return tile_at<T>(a, kind, 96, 96) && (alone || tile_at<T>(b, kind, 96, 96)); });
        EXPECT_TRUE(both) << kind << " reaches both clients";
        a.select("break_tool");
        return both ? tile_at<T>(a, kind, 96, 96) : nullptr;
    }
    void run(int frames) { run_all({&a, &b}, [] { return false; }, frames); }
};

TEST_F(OnePlanet, APortalTakesThePlayerToAnotherPlanetAndRefusesMissingFilteredAndLockedOnes) {
    // B leaves and makes the planet the portal leads to.
    game::planet_leave(b.game);
    ASSERT_TRUE(b.run_until([&] { return b.game.room() == b.ctx->rm_menu; }));
    ASSERT_TRUE(b.create_and_enter("yonder"));

    auto* portal = place<game::obj_portal>("obj_wall_f0", true);
    ASSERT_NE(portal, nullptr);
    const std::string key = "FAIRdeco_x96y96";
    // The editing tool names the destination, as the player types it.
    const auto name_it = [&](const std::string& typed) {
        a.select("editing_tool");
        dynamic_cast<rt::ScriptedDialogs&>(*a.game.platform().dialogs).answer(typed);
        hold_on(a, 96, 96, 96, 96, true);
        a.select("break_tool");
        ASSERT_TRUE(run_all({&a, &b}, [&] { return mirrored(b, "portal_text", key, game::portal_text_filter(typed)); }));
    };
    hold_player(a, 96, 96);

    struct Refused {
        std::string typed, line;
    };
    const Refused refusals[] = {
        {"nowhere", std::string(game::text_land_does_not_exist)},
        {"pussycat", std::string(game::text_name_not_allowed)},
    };
    for (const Refused& r : refusals) {
        name_it(r.typed);
        const size_t before = times_said(a, r.line);
        for (int i = 0; i < 5; ++i) {
            hold_on(a, 96, 96, 96, 96, i == 0);
            a.frame();
        }
        EXPECT_EQ(times_said(a, r.line), before + 1) << r.typed << ": said once for the hold";
        EXPECT_EQ(a.planets().globals.planet_name, "FAIR") << r.typed;
    }

    // A locked planet is refused to a player without moderator rights. Only a moderator's
    // account may write the section (the test logs in by name), so the entry is put into
    // A's mirror as the service pushes it.
    name_it("Yonder");
    a.orb().__ini_game["Locked>YONDER"] = rt::Value("locked");
    hold_on(a, 96, 96, 96, 96, true);
    a.frame();
    EXPECT_TRUE(said(a, game::text_portal_locked));
    EXPECT_EQ(a.planets().globals.planet_name, "FAIR");

    // Unlocked, the portal takes A into the other planet's session and play room.
    a.orb().__ini_game.erase("Locked>YONDER");
    a.frame();
    hold_on(a, 96, 96, 96, 96, true);
    EXPECT_EQ(a.planets().globals.planet_name, "YONDER");
    EXPECT_EQ(a.ctx->globals.currentworld, "Yonder") << "the name as stored";
    EXPECT_EQ(a.held(), "break_tool");
    ASSERT_TRUE(run_all({&a, &b}, [&] {
        return a.world() && a.world()->loaded && a.planets().session_requests == 0 &&
               service::orb_session_player_count(b.orb(), service::orb_session_current_id(b.orb())) == 2;
    })) << "A stands on B's planet, in its session";
    EXPECT_EQ(a.world()->planet_index, b.world()->planet_index);
    EXPECT_EQ(tile_at<game::obj_portal>(a, "obj_wall_f0", 96, 96), nullptr) << "the new planet has no portal there";
}

TEST_F(OnePlanet, TheAtmPaysOnTheInjectedClockOnTheCollectorsClientOnly) {
    AheadClock& clock = inject_clock(a);
    auto* atm = place<game::obj_atm>("obj_wall_a0");
    ASSERT_NE(atm, nullptr);
    const std::string key = rt::base64_encode(std::to_string(*a.world()->planet_index)) + "9696";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return b.orb().__ini_game.count("time>" + key) == 1; }));
    const double expiry = atm->expiration;
    EXPECT_NEAR(expiry - service::orb_time(a.orb()), game::atm_period, 5);
    const auto gems = [](Player& p) { return p.game.instance_number(p.game.kinds.find("obj_gem")); };
    const int a_gems = gems(a), b_gems = gems(b);

    // Far from the ATM (no reach needed), before the day is out: nothing.
    clock.ahead_us = static_cast<int64_t>((game::atm_period - 30) * 1e6);
    run(3);
    EXPECT_FALSE(atm->ready());
    hold_on(a, 96, 96, 900, 110);
    EXPECT_EQ(gems(a), a_gems);

    clock.ahead_us = static_cast<int64_t>((game::atm_period + 30) * 1e6);
    run(3);
    ASSERT_TRUE(atm->ready());
    hold_on(a, 96, 96, 900, 110);
    const int paid = gems(a) - a_gems;
    EXPECT_GE(paid, game::atm_gems_least);
    EXPECT_LE(paid, game::atm_gems_most);
    EXPECT_FALSE(atm->ready());
    const std::string next = rt::Value(atm->expiration).to_string();
    ASSERT_TRUE(run_all({&a, &b}, [&] { return mirrored(b, "time", key, next); })) << "the next expiry reaches B";
    EXPECT_GT(atm->expiration, expiry + game::atm_period - 60);
    EXPECT_EQ(gems(b), b_gems) << "the gems exist on the collector's client only";
    for (int i = 0; i < 3; ++i) hold_on(a, 96, 96, 900, 110);
    EXPECT_EQ(gems(a) - a_gems, paid) << "one payout a day";
}

TEST_F(OnePlanet, TheDiceLineReachesEveryoneOnThePlanetTheRollerWhenItComesBack) {
    auto* dice = place<game::obj_dice>("obj_block_ql");
    ASSERT_NE(dice, nullptr);
    dice->roll();
    const std::string line = game::dice_line(service::orb_self_name(a.orb()), dice->number);
    EXPECT_EQ(in_history(a, line), 0u) << "not before it comes back";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return in_history(a, line) == 1 && in_history(b, line) == 1; }));
    run(5);
    EXPECT_EQ(in_history(a, line), 1u);
    EXPECT_EQ(in_history(b, line), 1u);
}

TEST_F(OnePlanet, ADisplayBlocksItemReachesTheOtherMirrorUnderItsSlotKey) {
    auto* box = place<game::obj_display_block>("obj_block_wz");
    ASSERT_NE(box, nullptr);
    hold_player(a, 96, 96);
    a.select("obj_block_qe");
    hold_on(a, 96, 96, 96, 96, true);
    const std::string key = std::to_string(*a.world()->planet_index) + "_96_96";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return mirrored(b, "itembox", key, "obj_block_qe"); }));
    EXPECT_EQ(box->image, "obj_block_qe");
    auto* other = tile_at<game::obj_display_block>(b, "obj_block_wz", 96, 96);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->image, "") << "B shows the new item once it creates the block again";
}

TEST_F(OnePlanet, ASignsTextWrittenWithTheEditingToolShowsOnTheOtherClient) {
    auto* sign = place<game::obj_sign>("obj_block_qk");
    ASSERT_NE(sign, nullptr);
    hold_player(a, 96, 96);
    a.select("editing_tool");
    dynamic_cast<rt::ScriptedDialogs&>(*a.game.platform().dialogs).answer("`2Keep off " + std::string(70, 'x'));
    hold_on(a, 96, 96, 96, 96, true);
    const std::string stored = "`2Keep off " + std::string(53, 'x');   // the first 64 characters
    ASSERT_TRUE(run_all({&a, &b}, [&] { return mirrored(b, "sign_text", "FAIRdeco_x96y96", stored); }));
    auto* seen = tile_at<game::obj_sign>(b, "obj_block_qk", 96, 96);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->text(), stored);

    // B breaks it: the reward deletes the text on every mirror.
    b.select("break_tool");
    for (int i = 0; i < 40 && !seen->broken; ++i) {
        hold_on(b, 96, 96, 96, 96);
        b.frame();
    }
    ASSERT_EQ(seen->broken, 1);
    ASSERT_TRUE(run_all({&a, &b}, [&] {
        return a.orb().__ini_game.count("sign_text>FAIRdeco_x96y96") == 0 && !tile_at<game::obj_sign>(a, "obj_block_qk", 96, 96);
    })) << "text and tile gone on A";
}

} // namespace
