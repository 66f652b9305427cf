// The friends in the player store, the friends list's rows, the advertising objects over
// a provider that behaves like a phone's, and the creature that walks to the player.
#include "game/players/social/friends.h"
#include "game/players/core/game_fonts.h"
#include "game/players/menus/obj_adverts.h"
#include "game/players/social/obj_friends.h"
#include "game/players/login/obj_notification.h"
#include "game/players/menus/obj_rexxie.h"
#include "game/players/core/text_markup.h"
#include "play_fixture.h"
#include "runtime/recording_canvas.h"
#include "runtime/services.h"
#include "service/orb_stores.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using play_test::PlayGame;

play_test::RoomPicture floor_room() {
    return {{"................................................", "................................................",
             "................................................", "................................................",
             "................................................", "................................................",
             "................................................", "................................................",
             "................................................", "................................................",
             "################################################"}};
}

TEST(Friends, AnIdIsOneFriendWhateverItWasStoredAsAndThe26thIsRefused) {
    PlayGame g({{"."}});
    service::Orb& o = g.ctx->orb;
    // A friend stored as text by an earlier game, one as a number, a free place between.
    service::orb_ini_player_write(o, rt::Value("friends"), rt::Value("1"), rt::Value("42"));
    service::orb_ini_player_write(o, rt::Value("friends"), rt::Value("3"), rt::Value(77.0));
    struct Row {
        std::string text;
        int find;
    } rows[] = {{"42", 1}, {"77", 3}, {"5", 0}, {"", 2}, {"42.0", 0}, {"7", 0}};
    for (const Row& r : rows) EXPECT_EQ(game::friend_find(o, r.text), r.find) << r.text;
    struct Id {
        int64_t id;
        int exists;
    } ids[] = {{42, 1}, {77, 1}, {5, 0}, {4, 0}};
    for (const Id& r : ids) EXPECT_EQ(game::friend_exists(o, r.id), r.exists) << r.id;
    EXPECT_EQ(game::friend_add(o, 42), 0) << "stored as text";
    EXPECT_EQ(game::friend_add(o, 77), 0) << "stored as a number";
    EXPECT_EQ(game::friend_add(o, 9), 1);
    EXPECT_EQ(game::friend_entry(o, 2), "9");
    // A 64-bit id keeps every digit.
    const int64_t big = 9007199254740993;   // 2^53 + 1: a double would lose its last digit
    EXPECT_EQ(game::friend_add(o, big), 1);
    EXPECT_EQ(game::friend_entry(o, 4), "9007199254740993");
    EXPECT_EQ(game::friend_exists(o, big - 1), 0);
    // Fill the other 21 places; the 26th friend is refused and nothing is overwritten.
    for (int64_t id = 100; id < 121; ++id) EXPECT_EQ(game::friend_add(o, id), 1) << id;
    EXPECT_EQ(game::friend_find(o, ""), 0);
    EXPECT_EQ(game::friend_add(o, 500), 0);
    EXPECT_EQ(game::friend_exists(o, 500), 0);
    EXPECT_EQ(game::friend_find(o, "120"), 25);
    EXPECT_EQ(game::friend_find(o, "42"), 1);
    // The peer messages reach the same store through the game's hooks.
    ASSERT_TRUE(g.ctx->social.hooks.is_friend && g.ctx->social.hooks.friend_add);
    EXPECT_TRUE(g.ctx->social.hooks.is_friend(77));
    EXPECT_FALSE(g.ctx->social.hooks.is_friend(500));
}

TEST(FriendsList, RowsShowNamesAndStatusesRightAlignedAndOnlyAFriendsAnswerCounts) {
    PlayGame g({{"."}});
    service::Orb& o = g.ctx->orb;
    o.__ini_player["friends>1"] = rt::Value("42");
    o.__ini_player["friends>3"] = rt::Value(77.0);
    o.__ini_game["player_username>42"] = rt::Value("`2Ann");
    o.__ini_game["player_username>77"] = rt::Value("Bob");
    // The game store is read only while connected; the list is built at creation.
    o.__socket_connected = true;
    auto* list = g.game.instance_create_as<game::obj_friends>(100, 50, g.game.kinds.find("obj_friends"));
    o.__socket_connected = false;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->friends["1"], "`2Ann");
    EXPECT_EQ(list->friends["2"], "");
    EXPECT_EQ(list->numbers["Bob"], "3");
    EXPECT_EQ(list->status["1"], "`4Offline");
    EXPECT_EQ(list->status["2"], "");
    EXPECT_EQ(list->status["3"], "`4Offline");
    // Answers: a friend's, one from a player who is not a friend, and a hostile planet name.
    g.ctx->social.hooks.friend_status(77, "Bob", "EARTH");
    g.ctx->social.hooks.friend_status(5, "Ann", "MARS");
    g.ctx->social.hooks.friend_status(42, "Ann", "`4MOON#X");
    EXPECT_EQ(list->status["3"], "in `2EARTH");
    EXPECT_EQ(list->status["1"], "in `2MOONX") << "the name the answer carries does not choose the row";
    for (int row = 4; row <= 25; ++row) EXPECT_EQ(list->status[std::to_string(row)], "") << row;

    rt::RecordingCanvas rec;
    list->on_draw(rec);
    const rt::TextMetrics& m = g.game.text_metrics();
    bool ann = false, earth = false;
    for (const rt::DrawCall* op : rec.of(rt::DrawCall::Op::text)) {
        if (op->text == "Ann" && op->args[0] == 116 && op->args[1] == 50 + 48) ann = true;
        // "EARTH" is the last segment of row 3's status: its right edge stands at x + 368.
        if (op->text == "EARTH") {
            earth = true;
            EXPECT_NEAR(op->args[0] + m.string_width(game::fnt_name, "EARTH"), 100 + 368, 0.5);
            EXPECT_EQ(op->args[1], 50 + 48 + 32);
        }
    }
    EXPECT_TRUE(ann) << "row 1's name, its colour code drawn as colour";
    EXPECT_TRUE(earth);
}

// A provider as a phone's may behave: the advert stays ready for a while after it was shown.
class StickyAdverts final : public rt::Adverts {
public:
    void init(const std::string&) override {}
    void banner_show(const std::string& unit_, double x, double y) override {
        unit = unit_;
        banner_x = x;
        banner_y = y;
        banner = true;
    }
    void banner_hide() override { banner = false; }
    double banner_width() const override { return 320; }
    void interstitial_load(const std::string&) override { ++loads; ready_in = 5; }
    bool interstitial_ready() const override { return ready_in == 0 && ready_for > 0; }
    void interstitial_show() override { ++shows; }
    // One frame of the provider's own time.
    void tick() {
        if (ready_in > 0) --ready_in;
        else if (shows > 0 && ready_for > 0) --ready_for;
    }
    int loads = 0, shows = 0, ready_in = -1, ready_for = 10;
    bool banner = false;
    double banner_x = 0, banner_y = 0;
    std::string unit;
};

TEST(Adverts, TheInterstitialIsShownOnceWhileReadyAndPaysFiftyGemsOnce) {
    PlayGame g({{"."}});
    auto owned = std::make_unique<StickyAdverts>();
    StickyAdverts* ads = owned.get();
    g.game.platform().adverts = std::move(owned);
    g.ctx->orb.__ini_player["status>gems"] = rt::Value("100");
    auto* button = g.game.instance_create_as<game::obj_interstitial>(0, 0, g.game.kinds.find("obj_interstitial"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(ads->loads, 1) << "asked to load when created";
    button->press();
    EXPECT_EQ(button->loading, 1);
    button->press();
    EXPECT_EQ(ads->loads, 2) << "a press while loading does nothing";
    int frames = 0;
    while (button->loading == 1 && frames < 200) {
        ads->tick();
        g.frame();
        ++frames;
    }
    EXPECT_EQ(ads->shows, 1) << "shown once, though it stayed ready for ten frames";
    // 5 frames to get ready, 10 ready after the showing, then 30 frames of waiting (the
    // alarm's count includes the frame it was armed in).
    EXPECT_GE(frames, 5 + 10 + game::advert_reward_delay - 2);
    g.frame(3);
    const std::string gems = g.ctx->items.player_store->orb_ini_player_read("status", "gems").to_string();
    EXPECT_EQ(gems, "150");
    EXPECT_EQ(g.ctx->globals.gems, rt::base64_encode("150")) << "the game's copy agrees with the store";
    EXPECT_EQ(button->reward, 0);
    g.frame(60);
    EXPECT_EQ(g.ctx->items.player_store->orb_ini_player_read("status", "gems").to_string(), "150") << "paid once";

    // The banner of rm_info, centred on the 1408-pixel display at its y, goes with the room.
    g.game.room_goto(g.ctx->rm_info);
    g.frame(2);
    EXPECT_TRUE(ads->banner);
    EXPECT_EQ(ads->unit, g.ctx->settings.banner_unit_id);
    EXPECT_EQ(ads->banner_x, (1408 - 320) / 2);
    g.game.room_goto(g.ctx->rm_menu);
    g.frame(2);
    EXPECT_FALSE(ads->banner);
}

TEST(Adverts, WithoutAProviderTheButtonSaysVideosAreForPhones) {
    PlayGame g({{"."}});
    g.game.platform().adverts.reset();
    g.game.instance_create(0, 0, g.game.kinds.find("obj_notification"));
    auto* button = g.game.instance_create_as<game::obj_interstitial>(0, 0, g.game.kinds.find("obj_interstitial"));
    button->press();
    g.frame(2);
    EXPECT_EQ(button->loading, 0);
    const auto* note = dynamic_cast<game::obj_notification*>(g.game.instance_first(g.game.kinds.find("obj_notification")));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, game::advert_unavailable_text);
}

TEST(Rexxie, FallsToTheGroundThenWalksToThePlayerAndStops) {
    PlayGame g(floor_room());
    auto* rex = g.game.instance_create_as<game::obj_rexxie>(100, 200, g.game.kinds.find("obj_rexxie"));
    ASSERT_NE(rex, nullptr);
    auto* player = g.spawn(10, 10);   // standing on the floor; nothing moves it
    g.frame();
    EXPECT_EQ(rex->x, 100) << "no move sideways while falling";
    EXPECT_EQ(rex->y, 205);
    g.frame(60);
    // Standing on the floor (row 10, top at 320) with its 48-pixel figure.
    EXPECT_LE(rex->y, 320 - 48 + 3);
    EXPECT_GT(rex->y, 320 - 48 - 5);
    const double ground = rex->y;
    EXPECT_GT(rex->x, 100);
    g.frame(200);
    EXPECT_EQ(rex->x, player->x) << "reached the player and stands there";
    EXPECT_EQ(rex->y, ground);
}

TEST(Checker, AGemCountUnlikeTheGamesCopyBansTheAccountAndABannedAccountIsSentToTheLogin) {
    PlayGame g({{"."}});
    service::Orb& o = g.ctx->orb;
    o.__name = "Cheater";
    o.__player_id = 42;
    o.__ini_player["status>gems"] = rt::Value("10");
    g.ctx->globals.gems = rt::base64_encode("10");
    g.game.room_goto(g.ctx->rm_friends);
    g.frame(5);
    ASSERT_NE(g.game.instance_first(g.game.kinds.find("obj_checker")), nullptr) << "placed in the side rooms";
    EXPECT_EQ(g.ctx->tamper.banned, 0) << "the count and its copy agree";
    // The stored count changed behind the game's copy.
    o.__ini_player["status>gems"] = rt::Value("99999");
    g.frame(5);
    const auto& lines = g.ctx->tamper.lines;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("tamper check stored gems:"); }),
              1) << "logged once, not every frame";
    EXPECT_EQ(g.ctx->tamper.banned, 42) << "the account is banned";
    EXPECT_EQ(g.game.room(), g.ctx->rm_friends) << "this check records no ban and logs no one out";
    // A ban of the own account (until far in the future) sends the player to the login room.
    o.__ini_game["qk5m3tzv9pbxn4c>cheater"] = rt::Value(1e12);
    g.frame(3);
    EXPECT_EQ(g.game.room(), g.ctx->rm_login);
}

} // namespace
