// The login room's code-painted sprites and the game's font set: fixed numbers, sizes
// and frames the objects place their texts by, hover and focus frames that differ from
// the plain ones, and a second registration that changes nothing.
#include "game/players/core/game_fonts.h"
#include "game/players/login/login_art.h"
#include "runtime/game.h"
#include "runtime/sprites.h"

#include <gtest/gtest.h>

namespace {

// A pixel counts as painted when its top byte is not zero, so a frame of nothing but transparent
// pixels gives 0. The table below expects that of spr_blank alone.
int64_t painted_pixels(const rt::Pixmap& p) {
    int64_t n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if ((p.get(x, y) >> 24) != 0) ++n;
    return n;
}

// Compares frame 0 with frame 1 and stops at the first pixel that is not the same. A missing frame
// gives false, so the caller's expectation fails instead of a null pointer being read. The bounds
// come from frame 0 and serve both frames, so the two must have the same size.
bool frames_differ(const rt::SpriteTable& t, rt::SpriteId s) {
    const rt::Pixmap* a = t.frame_pixels(s, 0);
    const rt::Pixmap* b = t.frame_pixels(s, 1);
    if (!a || !b) return false;
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x)
            if (a->get(x, y) != b->get(x, y)) return true;
    return false;
}

TEST(LoginArt, SpritesHaveTheirNumbersSizesAndFrames) {
    rt::SpriteTable t;
    game::register_login_sprites(t);
    EXPECT_EQ(t.find("spr_blank"), game::spr_blank);
    EXPECT_EQ(t.find("spr_notification_general"), game::spr_notification_general);
    // The literal numbers pin the constants themselves. The two lookups above would still agree if
    // a constant and its registration moved together.
    EXPECT_EQ(game::spr_blank, 457);
    EXPECT_EQ(game::spr_notification_general, 465);
    struct Row {
        const char* name;
        int w, h, frames;
        bool painted;
    } rows[] = {
        {"spr_blank", 32, 32, 1, false},
        {"spr_notification_general", 64, 64, 1, true},
        {"spr_notification_form", 64, 64, 1, true},
        {"spr_notification_reward", 64, 64, 1, true},
        {"spr_notification_tool", 64, 64, 1, true},
        {"spr_notification_default", 64, 64, 1, true},
        {"spr_notification", 512, 96, 1, true},
        {"spr_textbox", game::textbox_width, game::textbox_height, 2, true},
        {"spr_checkbox", game::checkbox_size, game::checkbox_size, 2, true},
        {"spr_button_login", game::button_login_width, game::button_login_height, 2, true},
        {"spr_loading", 96, 96, 1, true},
        {"spr_darken", 4, 4, 1, true},
        {"spr_login_link", 120, 128, 2, true},
        {"spr_login_card", 560, 560, 1, true},
    };
    for (const Row& r : rows) {
        const rt::SpriteId s = t.find(r.name);
        // Ends the test at a negative number, before info is read through the pointer below.
        ASSERT_GE(s, 0) << r.name;
        const rt::SpriteInfo* info = t.get(s);
        EXPECT_EQ(info->width, r.w) << r.name;
        EXPECT_EQ(info->height, r.h) << r.name;
        EXPECT_EQ(info->frames, r.frames) << r.name;
        const rt::Pixmap* px = t.frame_pixels(s, 0);
        ASSERT_NE(px, nullptr) << r.name;
        // Compared as a truth value, so a stray painted pixel in spr_blank fails just as an empty
        // picture in another row does.
        EXPECT_EQ(painted_pixels(*px) > 0, r.painted) << r.name;
        if (r.frames == 2) {
            EXPECT_TRUE(frames_differ(t, s)) << r.name << ": the second frame shows its state";
        }
    }
    // The spinner turns about its centre.
    const rt::SpriteInfo* spin = t.get(t.find("spr_loading"));
    // 48 is half of the 96 by 96 in the sprite's row above.
    EXPECT_EQ(spin->xorigin, 48);
    EXPECT_EQ(spin->yorigin, 48);

    // Taken before the second registration, so that a new number given by it would show.
    const rt::SpriteId textbox = t.find("spr_textbox");
    game::register_login_sprites(t);
    EXPECT_EQ(t.find("spr_textbox"), textbox) << "a second registration keeps every number";
}

TEST(GameFonts, TheSetHasItsNumbersOnce) {
    rt::Game g;
    // Both registrations run before the first lookup, so the numbers checked below are those that
    // outlast a repeat.
    game::register_game_fonts(g);
    game::register_game_fonts(g);
    struct Row {
        rt::FontId id;
        const char* name;
    } rows[] = {
        {game::fnt_main, "fnt_main"},   {game::fnt_name, "fnt_name"}, {game::fnt_medium, "fnt_medium"},
        {game::fnt_speech, "fnt_speech"}, {game::fnt_shop, "fnt_shop"}, {game::fnt_big, "fnt_big"},
        {game::fnt_title, "fnt_title"},
    };
    for (const Row& r : rows) EXPECT_EQ(g.fonts.find(r.name), r.id) << r.name;
    EXPECT_EQ(g.fonts.find("fnt_main"), 0) << "notifications draw in the first font";
}

} // namespace
