// The special tiles' store keys, built from the examples the entries are known by, and the
// clock rule shared by the tiles that wait on the service clock.
#include "game/planets/item_stack.h"
#include "game/planets/tile_store_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(TileStoreKeys, KeysAreBuiltFromPlanetSlotAndPosition) {
    struct Row {
        std::string built, expected;
    };
    const Row rows[] = {
        {game::planet_tile_key("HOME", "deco_x64y736"), "HOMEdeco_x64y736"},
        {game::atm_time_key(12, 320, 640), "MTI=320640"},
        {game::seed_key("HOME", 64, 736), "HOMES64736"},
        {game::drop_key("HOME", "obj_wall_qwd", 64, 736), "HOMEobj_wall_qwd64736"},
        {game::stack_entry_key("HOME", "obj_wall_qwd", 64, 736), "HOMEobj_wall_qwd64736"},
        {game::slot_cell_key(12, 320, 640), "12_320_640"},
        // The time key of the two cells whose bare slot keys would both be 13200.
        {game::atm_time_key(1, 320, 0), "MQ==3200"},
        {game::atm_time_key(132, 0, 0), "MTMy00"},
        {game::atm_time_key(0, 0, 0), "MA==00"},
        {game::planet_tile_key("MY1", "block_x0y0"), "MY1block_x0y0"},
    };
    for (const Row& r : rows) EXPECT_EQ(r.built, r.expected);
}

TEST(TileStoreKeys, SlotKeysOfDifferentPlanetsNeverMeet) {
    EXPECT_NE(game::slot_cell_key(1, 320, 0), game::slot_cell_key(132, 0, 0));
    EXPECT_NE(game::slot_cell_key(13, 20, 0), game::slot_cell_key(1, 320, 0));
    EXPECT_NE(game::slot_cell_key(1, 32, 0), game::slot_cell_key(13, 2, 0));
}

TEST(TileStoreKeys, TheReadyTestAndTheBubbleAgree) {
    struct Row {
        double until, now;
        bool ready;
        double left;
        std::string bubble;
    };
    const double day = 86400, t = 1000;
    const Row rows[] = {
        {t + day, t, false, day, "86400"},
        {t + day, t + 0.25, false, day, "86400"},
        {t + day, t + day - 1, false, 1, "1"},
        {t + day, t + day - 0.5, false, 1, "1"},
        {t + day, t + day, true, 0, "Click to Collect"},
        {t + day, t + day + 0.01, true, 0, "Click to Collect"},
        {t + 30, t + 29.9, false, 1, "1"},
        {t + 30, t + 31, true, 0, "Click to Collect"},
        {std::numeric_limits<double>::quiet_NaN(), t, true, 0, "Click to Collect"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.now - r.until);
        EXPECT_EQ(game::clock_ready(r.until, r.now), r.ready);
        EXPECT_EQ(game::clock_seconds_left(r.until, r.now), r.left);
        EXPECT_EQ(game::clock_bubble(r.until, r.now, "Click to Collect"), r.bubble);
        // The bubble shows a count exactly while the tile waits.
        EXPECT_EQ(game::clock_seconds_left(r.until, r.now) > 0, !game::clock_ready(r.until, r.now));
    }
}

} // namespace
