// Leaving and respawning, the planet options, the sky, and the gem and ghost pick-ups, in
// a whole game without a service.
#include "planet_game.h"

#include "game/items/inventory_store.h"
#include "game/items/safe_ini_player.h"
#include "game/planets/obj_background.h"
#include "game/planets/obj_gem.h"
#include "wire/frame.h"
#include "wire/message_ids.h"

namespace {

using planet_test::PlanetGame;

// The bytes a service would send for a newly created planet, used here both to load a room and to
// answer a save.
std::vector<uint8_t> fresh_planet() {
    return game::encode_planet_record(game::planet_template(game::PlanetTemplate::planet));
}

// The texts of the chat-line peer messages (kind 3) the game sent.
std::vector<std::string> sent_lines(PlanetGame& g) {
    std::vector<std::string> out;
    size_t pos = 0;
    auto& b = g.sockets->bytes;
    // The sent stream opens with one frame of the special layout, and each one after it is
    // ordinary. Reading the first with the ordinary parser would put every later position out of
    // step.
    bool special = true;
    while (pos < b.size()) {
        wire::FrameView f;
        const std::span<const uint8_t> rest(b.data() + pos, b.size() - pos);
        const auto st = special ? wire::peek_special_frame(rest, 256, f) : wire::peek_frame(rest, 1u << 21, f);
        // An incomplete or refused frame ends the walk, and the lines found so far are still
        // returned.
        if (st != wire::FrameStatus::complete) break;
        if (!special && f.id == wire::msg_p2p) {
            // The text is the last value; take what follows the last length that fits.
            const std::string body(f.payload.begin(), f.payload.end());
            // The lines looked for start with the colour mark `2, so the text is taken from the
            // first such mark to the end of the payload. A peer message without the mark is left
            // out.
            const auto at = body.find("`2");
            if (at != std::string::npos) out.push_back(body.substr(at));
        }
        special = false;
        // Moves past the whole frame, so that pos stands on the next header.
        pos += f.total;
    }
    return out;
}

// Run once with a single player in the session and once with three. The scores are shared by
// everyone on the planet, so they may be dropped only when the one leaving is the last.
TEST(PlanetLeave, AnnouncesDropsTheTeamScoresOfTheLastPlayerAndGoesToTheMenu) {
    for (int players : {1, 3}) {
        SCOPED_TRACE(players);
        PlanetGame g;
        g.play("EARTH", 0, fresh_planet());
        g.orb().__session_id = 40;
        // The third value is the number of players in the session, which decides whether the
        // scores go.
        g.orb().__session[40] = {40, 1, players, "EARTH"};
        g.orb().__sessionList = {40};
        g.game_entry("pvp", "EARTHred", rt::Value(2.0));
        g.game_entry("pvp", "EARTHblue", rt::Value(1.0));
        game::planet_leave(g.game);
        // The room change and the sending of the farewell both need this frame.
        g.frame();
        EXPECT_EQ(g.game.room(), g.ctx->rm_menu);
        EXPECT_EQ(g.ctx->globals.planet_name, "<Menu>");
        EXPECT_EQ(g.chat.back(), game::text_leaving);
        EXPECT_EQ(g.planets().session_requests, 1) << "the menu session was asked for";
        EXPECT_EQ(g.orb().__ini_game.count("pvp>EARTHred"), players == 1 ? 0u : 1u);
        const auto lines = sent_lines(g);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "`2tester `1has left the planet!");
    }
}

// The return value doesn't say whether something happened. An unknown dialog gives false, but so
// does option 1, which sets the leave flag; options 2 and 3 give true and stay on the planet.
TEST(PlanetOptions, LeaveRespawnAndCancel) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    EXPECT_FALSE(game::on_option(g.game, "other", 1)) << "only the dialog \"planet\" is answered";
    EXPECT_EQ(g.game.room(), g.ctx->rm_play);
    EXPECT_TRUE(game::on_option(g.game, "planet", 3));
    EXPECT_TRUE(game::on_option(g.game, "planet", 2));
    EXPECT_EQ(g.game.views[0].w, 1408);
    EXPECT_FALSE(game::on_option(g.game, "planet", 1));
    EXPECT_EQ(g.ctx->globals.next, 1);
    // Option 1 only raises the flag; the change to the menu happens in this frame, and the flag
    // must be down again afterwards or the next planet's finished save would leave at once.
    g.frame();
    EXPECT_EQ(g.game.room(), g.ctx->rm_menu);
    EXPECT_EQ(g.ctx->globals.next, 0) << "the menu room clears the leave flag";
}

// The leave flag is raised while the save is still waiting for its block. The answer finishes the
// save, and only then does the flag send the player to the menu.
TEST(PlanetSave, AFinishedSaveLeavesWhileTheLeaveFlagIsSet) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    game::world_arm_save(g.game, 1);
    // Gives the armed save time to ask for its block, since deliver() needs a waiting request.
    g.frame(2);
    g.ctx->globals.next = 1;
    ASSERT_TRUE(g.deliver(0, fresh_planet()));
    g.frame();
    EXPECT_EQ(g.game.room(), g.ctx->rm_menu);
}

// Several sky blocks may stand at once, so the choice has an order: obj_block_bg wins over
// obj_block_bs, and obj_block_mb wins over obj_block_bg.
TEST(PlanetSky, ChosenByTheSkyBlocks) {
    struct Case {
        std::vector<const char*> blocks;
        const char* sky;
    };
    const Case cases[] = {
        {{}, "default"},
        {{"obj_block_bs"}, "space"},
        {{"obj_block_bg"}, "night"},
        {{"obj_block_bg", "obj_block_bs"}, "night"},
        {{"obj_block_bg", "obj_block_mb"}, "mars"},
    };
    for (const Case& c : cases) {
        PlanetGame g;
        game::PlanetRecord rec = game::planet_template(game::PlanetTemplate::planet);
        g.play("EARTH", 0, game::encode_planet_record(rec));
        // Each block gets its own cell in the top row, at x = 0, 32 and so on; the template leaves
        // that row empty.
        for (size_t i = 0; i < c.blocks.size(); ++i)
            game::tile_create(g.game, *game::tile_kind_by_name(c.blocks[i]), 32.0 * static_cast<double>(i), 0);
        // The sky is read only after a frame, in which it can see the new tiles.
        g.frame();
        auto* sky = dynamic_cast<game::obj_background*>(g.game.instance_first(g.game.kinds.find("obj_background")));
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->background, c.sky) << c.blocks.size();
    }
}

TEST(Pickups, AGemBobsAndAddsOneGemAndQuestProgressOnlyForTheGemQuest) {
    // Quest 5 is the one that counts gems, so its progress goes from 3 to 4; with quest 2 it stays
    // at 3. The gem itself is added in both runs.
    for (double quest : {5.0, 2.0}) {
        SCOPED_TRACE(quest);
        PlanetGame g;
        g.play("EARTH", 0, fresh_planet());
        game::PlayerStore& store = *g.ctx->items.inventory.store;
        game::safe_ini_player_write(store, g.game.platform().random, "status", "gems", rt::Value(10.0));
        store.orb_ini_player_write("quests", "current", rt::Value(quest));
        store.orb_ini_player_write("quests", "progress", rt::Value(3.0));
        auto* gem = dynamic_cast<game::obj_gem*>(g.game.instance_create(100, 100, g.game.kinds.find("obj_gem")));
        ASSERT_NE(gem, nullptr);
        // Screen y grows downwards, so the lowest point is the largest y and is kept with max.
        double lowest = 100, highest = 100;
        for (int i = 0; i < 120; ++i) {
            g.frame();
            lowest = std::max(lowest, gem->y);
            highest = std::min(highest, gem->y);
        }
        // The swing isn't centred on the start: 99.8 to 106.2 is about 3.2 pixels to each side of
        // y = 103.
        EXPECT_NEAR(lowest, 106.2, 0.3) << "it swings about 6 pixels below its start";
        EXPECT_NEAR(highest, 99.8, 0.3);
        gem->collect();
        EXPECT_EQ(game::safe_ini_player_read_real(store, "status", "gems"), 11);
        EXPECT_EQ(store.orb_ini_player_read("quests", "progress").to_number(), quest == 5 ? 4 : 3);
        EXPECT_EQ(g.ctx->globals.gems, rt::base64_encode("11")) << "the shadow copy follows";
        g.frame();
        EXPECT_EQ(g.game.instance_number(g.game.kinds.find("obj_gem")), 0);
    }
}

// Each round destroys its gems inside the loop, so none is counted twice. A uniform 0 to 15
// averages 7.5 gems, about 300 over 40 rounds, so the limits of 120 and 480 leave wide room for
// chance.
TEST(Pickups, GemsScatteredByATileStayNearItsCorner) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    int total = 0;
    for (int i = 0; i < 40; ++i) {
        game::gems_scatter(g.game, 320, 320, 15);
        g.game.with(g.game.kinds.find("obj_gem"), [&](rt::Instance& gem) {
            EXPECT_GE(gem.x, 320);
            EXPECT_LE(gem.x, 336);
            // The starting height is checked instead of y, because the bobbing moves y away from
            // where the gem was put.
            EXPECT_GE(gem.ystart, 320);
            EXPECT_LE(gem.ystart, 336);
            ++total;
            g.game.instance_destroy(gem.id);
        });
    }
    EXPECT_GT(total, 40 * 3) << "a uniform 0 to 15 each time";
    EXPECT_LT(total, 40 * 12);
    game::gems_scatter(g.game, 320, 320, 0);
    EXPECT_EQ(g.game.instance_number(g.game.kinds.find("obj_gem")), 0);
}

TEST(Pickups, AGhostRunsAwayAfter400FramesOrIsCaught) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    g.game.instance_create(200, 200, g.game.kinds.find("obj_ghost"));
    // Stops one frame short of the limit, so that the single frame after it proves the ghost goes
    // on the 400th and not earlier.
    g.frame(399);
    EXPECT_EQ(g.game.instance_number(g.game.kinds.find("obj_ghost")), 1);
    g.frame(1);
    EXPECT_EQ(g.game.instance_number(g.game.kinds.find("obj_ghost")), 0);
    EXPECT_EQ(g.chat.back(), "`2GHOST HUNT! `1Noone has found the ghost, the ghost has ran away!");

    // The first ghost has run away, so the catch needs a new one.
    auto* ghost = dynamic_cast<game::obj_ghost*>(g.game.instance_create(200, 200, g.game.kinds.find("obj_ghost")));
    ASSERT_NE(ghost, nullptr);
    ghost->collect();
    EXPECT_EQ(game::inventory_item_get(g.ctx->items.inventory, rt::Value("ghost")), 1);
    g.frame();   // the message goes out with the frame's sends
    const auto lines = sent_lines(g);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "`2tester`1 has caught a ghost!");
}

} // namespace

namespace {

// The particle system is made when snow is first needed and then kept. Removing the globe only
// stops new flakes, and those already in the air fall until their life ends.
TEST(PlanetSnow, TheWorldSnowsWhileASnowGlobeStands) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    game::obj_world* w = g.world();
    EXPECT_LT(w->snow_system, 0);
    game::obj_tile* globe = game::tile_create(g.game, *game::tile_kind_by_name("obj_block_sg"), 320, 320);
    ASSERT_NE(globe, nullptr);
    g.frame(10);
    // A negative value means that no system exists yet, so the test stops here rather than look
    // one up with it.
    ASSERT_GE(w->snow_system, 0);
    const size_t falling = g.game.particles.get(w->snow_system)->count();
    // Ten frames of five flakes make 50; the limit of 40 allows for a late start of the snow.
    EXPECT_GE(falling, 40u) << "five flakes a frame";
    g.game.instance_destroy(globe->id);
    g.frame(20);
    // Allows one more frame's worth of flakes for the moment in which the globe goes.
    EXPECT_LE(g.game.particles.get(w->snow_system)->count(), falling + 5) << "no new flakes";
    EXPECT_GT(g.game.particles.get(w->snow_system)->count(), 0u) << "the falling ones live on";
    // Together with the 20 frames before, 370 frames pass without a globe, enough for the last
    // flake to end.
    g.frame(350);
    EXPECT_EQ(g.game.particles.get(w->snow_system)->count(), 0u);
}

} // namespace
