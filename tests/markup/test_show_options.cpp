// The three-choice dialog opener: one dialog at a time, the open one keeps its texts.
#include "game/players/core/draw_helpers.h"

#include "runtime/game.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for the game's dialog kind: only its five texts matter here.
class options_stub final : public rt::Instance {};

TEST(ShowOptions, OpensOneDialogAndKeepsTheFirstTexts) {
    rt::Game g;
    const rt::KindIndex kind = g.kinds.add<options_stub>("obj_options");
    game::show_options(g, "planet", "MYPLANET", "Leave", "Respawn", "Cancel");
    ASSERT_EQ(g.instance_number(kind), 1);
    rt::Instance* dialog = g.instance_first(kind);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->get("name"), rt::Value("planet"));
    EXPECT_EQ(dialog->get("title"), rt::Value("MYPLANET"));
    EXPECT_EQ(dialog->get("opt1"), rt::Value("Leave"));
    EXPECT_EQ(dialog->get("opt2"), rt::Value("Respawn"));
    EXPECT_EQ(dialog->get("opt3"), rt::Value("Cancel"));

    game::show_options(g, "other", "Other", "A", "B", "C");
    EXPECT_EQ(g.instance_number(kind), 1);
    EXPECT_EQ(g.instance_first(kind)->get("title"), rt::Value("MYPLANET"));
}

TEST(ShowOptions, NothingWithoutTheDialogKind) {
    // A game with kinds of its own, one of them named close to the dialog's, but not the dialog.
    rt::Game g;
    const std::vector<rt::KindIndex> kinds = {g.kinds.add<options_stub>("obj_world"),
                                              g.kinds.add<options_stub>("obj_option"),
                                              g.kinds.add<options_stub>("obj_chat")};
    for (const rt::KindIndex k : kinds) ASSERT_NE(g.instance_create(0, 0, k), nullptr);
    game::show_options(g, "planet", "X", "Leave", "Respawn", "Cancel");
    for (const rt::KindIndex k : kinds) EXPECT_EQ(g.instance_number(k), 1) << "kind " << k;
    int count = 0;
    g.with_all([&](rt::Instance&) { ++count; });
    EXPECT_EQ(count, 3);
}

} // namespace
