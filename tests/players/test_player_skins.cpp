// The skins: stored names and numbers, the locks by level and rights, and the pickers
// that store the chosen skin (a locked one ignores the click and shows half see-through).
#include "game/players/core/orb_player_store.h"
#include "game/players/avatars/player_skins.h"
#include "game/players/core/safe_ini_player.h"
#include "play_fixture.h"

namespace {

TEST(Skins, StoredNamesGiveNumbersAndAnyOtherNameIsTheDefault) {
    const std::pair<const char*, int> cases[] = {{"brown", 1}, {"default", 2}, {"white", 3}, {"invisible", 4},
                                                 {"ghost", 5}, {"", 2}, {"Ghost", 2}, {"pink", 2}};
    for (auto [name, number] : cases) EXPECT_EQ(game::skin_number(name), number) << name;
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(game::skin_number(game::skin_stored_name(s)), s);
}

TEST(Skins, LocksByLevelAndRights) {
    const struct {
        int skin;
        double level;
        int rights;
        bool locked;
    } cases[] = {
        {game::skin_brown, 0, 0, false},     {game::skin_default, 0, 0, false},  {game::skin_white, 0, 0, false},
        {game::skin_invisible, 49, 0, true}, {game::skin_invisible, 50, 0, false},
        {game::skin_invisible, 49, 1, true},   // rights do not unlock the invisible skin
        {game::skin_ghost, 99, 0, true},     {game::skin_ghost, 100, 0, false},  {game::skin_ghost, 0, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::skin_locked(c.skin, c.level, c.rights), c.locked) << c.skin << " at level " << c.level;
}

TEST(Skins, PickersStoreTheirSkinUnlessLocked) {
    play_test::RoomPicture empty;
    play_test::PlayGame g(empty, true);   // drawn: the pickers set their opacity while drawing
    g.ctx->orb.__ini_player["status>level"] = rt::Value(60.0);
    auto* white = dynamic_cast<game::obj_skin_picker*>(
        g.game.instance_create(100, 100, g.game.kinds.find("obj_skin_white")));
    auto* ghost = dynamic_cast<game::obj_skin_picker*>(
        g.game.instance_create(300, 100, g.game.kinds.find("obj_skin_ghost")));
    auto* invisible = dynamic_cast<game::obj_skin_picker*>(
        g.game.instance_create(500, 100, g.game.kinds.find("obj_skin_invisible")));
    ASSERT_TRUE(white && ghost && invisible);
    EXPECT_EQ(white->name, "white");
    EXPECT_EQ(white->locked, 0);
    EXPECT_EQ(ghost->locked, 1) << "level 60 is not above 99";
    EXPECT_EQ(invisible->locked, 0) << "level 60 is above 49";
    g.frame(2);
    EXPECT_EQ(ghost->image_alpha, 0.5);
    EXPECT_EQ(white->image_alpha, 1);

    auto click = [&](double x, double y) {
        g.game.input.mouse_move(x, y);
        g.game.input.mouse_down(rt::MouseButton::left);
        g.frame();
        g.game.input.mouse_up(rt::MouseButton::left);
        g.frame();
    };
    game::OrbPlayerStore store(g.ctx->orb);
    click(340, 140);   // the locked ghost picker
    EXPECT_EQ(game::safe_ini_player_read_string(store, "status", "skin"), "");
    click(140, 140);
    EXPECT_EQ(game::safe_ini_player_read_string(store, "status", "skin"), "white");
    EXPECT_TRUE(g.ctx->orb.__ini_player.count("safe_status>skin")) << "written with its shadow copy";
    // The local player created now takes the stored skin.
    game::obj_player* p = g.spawn(2, 20);
    EXPECT_EQ(p->skin, 3);
}

} // namespace
