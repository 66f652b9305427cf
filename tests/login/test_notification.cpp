// The sliding notification: nothing without an object, the slide in and out, 180 frames
// from the latest start, the width from the text without colour codes, one object for
// the whole run.
#include "game/players/core/text_markup.h"
#include "login_fixture.h"
#include "runtime/services.h"

using login_test::LoginGame;

namespace {

TEST(Notification, WithoutANotificationObjectNothingHappens) {
    rt::Game g;
    g.set_platform(rt::make_headless_platform());
    game::register_obj_notification(g);
    g.start();
    game::show_notification(g, game::spr_notification_general, "hello");   // must not fail
    EXPECT_EQ(g.instance_number(g.kinds.find("obj_notification")), 0);
}

TEST(Notification, SlidesInStays180FramesAndSlidesOut) {
    LoginGame g(true);
    game::obj_notification* n = g.notification();
    ASSERT_NE(n, nullptr);
    const double hidden = n->pos;
    EXPECT_LT(hidden, -100) << "out of sight before the first notification";
    game::show_notification(g.game, game::spr_notification_general, "`2Hello `1there");
    EXPECT_EQ(n->text, "`2Hello `1there");
    EXPECT_EQ(n->icon, game::spr_notification_general);
    g.frame();   // alarm 0 runs
    EXPECT_EQ(n->target_pos, 0);
    auto* sound = dynamic_cast<rt::SilentSound*>(g.game.platform().sound.get());
    ASSERT_NE(sound, nullptr);
    ASSERT_FALSE(sound->played.empty());
    EXPECT_EQ(sound->played.back(), "snd_complete");
    g.frame(30);
    EXPECT_NEAR(n->pos, 0, 0.5) << "slid in";
    const double text_width = g.game.text_metrics().string_width(n->font, "Hello there");
    EXPECT_DOUBLE_EQ(n->width, 128 + text_width) << "measured without the colour codes";

    // A second notification 100 frames later replaces the text at once and stays its own 180 frames.
    g.frame(99);
    game::show_notification(g.game, game::NotificationIcon::form, "second");
    g.frame();
    EXPECT_EQ(n->text, "second");
    g.frame(178);
    EXPECT_EQ(n->target_pos, 0) << "179 frames after the second notification";
    g.frame();
    EXPECT_EQ(n->target_pos, -n->width) << "180 frames after it";
    g.frame(40);
    EXPECT_LT(n->pos, -n->width + 1) << "slid out";
}

TEST(Notification, OneObjectServesEveryRoomOfTheRun) {
    LoginGame g;
    const rt::KindIndex k = g.game.kinds.find("obj_notification");
    EXPECT_EQ(g.game.instance_number(k), 1);
    game::show_notification(g.game, game::spr_notification_general, "kept");
    g.game.room_goto(g.ctx->rm_login);   // the room places one again
    g.frame(2);
    EXPECT_EQ(g.game.instance_number(k), 1);
    EXPECT_EQ(g.notification()->text, "kept");
    g.game.room_goto(g.ctx->rm_menu);
    g.frame(2);
    EXPECT_EQ(g.game.instance_number(k), 1);
}

} // namespace
