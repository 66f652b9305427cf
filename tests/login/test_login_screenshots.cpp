// Screenshots of the login screen for a reviewer: empty, filled in (with the account box
// ticked), with an error notification, and while a request is on its way. They are
// written to screenshots/ in the build folder; the test also checks what each shows.
#include "game/players/login/login_results.h"
#include "../support/screenshot_path.h"
#include "login_fixture.h"

#include <filesystem>

using login_test::LoginGame;

namespace {

bool near(rt::Color a, rt::Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST(LoginScreenshots, EmptyFilledErrorAndLoading) {
    LoginGame g(true);
    g.frame(3);
    rt::OffscreenCanvas* c = g.canvas();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->save_png(test_support::screenshot_path("login_empty.png")));
    // The Continue button's green face and the card behind the boxes are drawn.
    const rt::Instance* button = g.button();
    EXPECT_GT(c->pixel(static_cast<int>(button->x + 20), static_cast<int>(button->y + 20)).g, 150);

    g.type_into("obj_textbox_username", "Astronaut");
    g.type_into("obj_textbox_password", "moonwalk42");
    g.click_on(g.checkbox());
    g.type_into("obj_textbox_email", "astronaut@planets.example");
    g.game.input.mouse_move(button->x + 120, button->y + 30);   // hovering over Continue
    g.frame(2);
    ASSERT_TRUE(c->save_png(test_support::screenshot_path("login_filled.png")));
    EXPECT_EQ(g.button()->image_index, 1) << "the hover frame";

    game::on_login(*g.ctx, 3);
    g.frame(24);
    ASSERT_TRUE(c->save_png(test_support::screenshot_path("login_error.png")));
    EXPECT_NEAR(g.notification()->pos, 0, 1);
    // The toast covers the top left: its panel is no longer the sky's dark blue.
    const rt::Color toast = c->pixel(200, 50);
    EXPECT_FALSE(near(toast, c->pixel(200, 160), 4)) << "the toast is drawn";

    g.frame(200);   // the toast has gone again
    g.button()->press();
    ASSERT_EQ(g.button()->loading, 1);
    g.frame(10);
    ASSERT_TRUE(c->save_png(test_support::screenshot_path("login_loading.png")));
    // The whole screen is darkened: the card's top is darker than before.
    uint8_t a = 0;
    const rt::Color dark = c->pixel(50, 400, &a);
    EXPECT_LT(dark.r + dark.g + dark.b, 60);
}

} // namespace
