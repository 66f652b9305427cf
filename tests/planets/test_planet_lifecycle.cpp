// The planet lifecycle without a service: creation and its refusals in their order, the
// template writes, entering and its refusals, and the planet button of the menu.
#include "planet_game.h"

#include "game/players/menus/obj_button_planet.h"
#include "game/players/login/obj_notification.h"
#include "game/players/login/obj_textbox.h"
#include "runtime/dialogs.h"
#include "service/orb_time.h"

namespace {

using planet_test::PlanetGame;

// A game whose service clock stands still at 1000.25 seconds.
struct StillClock {
    // Must run after the game is built, because it replaces the platform's clock. With time
    // standing still, orb_time gives the same number in the test and in the code it calls, so
    // times can be compared exactly instead of within a tolerance.
    explicit StillClock(PlanetGame& g) {
        auto c = std::make_unique<rt::ManualClock>();
        c->advance_us(1'000'250'000);
        // The platform takes ownership, so the StillClock object itself holds nothing and may end
        // before the game does.
        g.game.platform().clock = std::move(c);
        g.orb().__subtract_time = 0;
    }
};

// Both ends are included, and a last below first writes nothing, which is how zero taken slots is
// expressed (0 to -1). Only the index from slot to name is filled, so a lookup by name doesn't
// find these planets.
void take_slots(PlanetGame& g, int first, int last) {
    for (int s = first; s <= last; ++s) g.game_entry("bdb_planet_index", std::to_string(s), rt::Value("P" + std::to_string(s)));
}

// The first three cases also set up the obstacles of the later checks, so the note that comes back
// tells which check ran first. With a forbidden name, full slots, a cooldown and an existing name
// all at once, only the name filter's note may appear.
TEST(PlanetCreate, RefusalsInTheirOrder) {
    const std::string limit(game::text_planet_limit), banned(game::text_name_not_allowed);
    struct Case {
        const char* what;
        std::string name;
        // The first free slot is therefore n itself, and 4096 leaves none.
        int slots_taken;             // slots 0 .. n-1 are taken
        // The first free slot is compared with this number and may equal it: with a limit of 10,
        // slot 10 is still given and slot 11 is refused. A number stored as text counts the same.
        rt::Value max_planets;       // "" leaves the entry out
        // In the expected note, "`235.50" is the colour mark `2 followed by 35.50, the wait
        // printed with two decimals, not a wait of 235.5 seconds.
        double cooldown_ahead;       // seconds; 0 leaves none
        // The entry is stored as NOVA while the name asked for is "nova", so this refusal depends
        // on upper-casing as well.
        bool name_exists;
        std::string expected_note;   // "" for no notification
        int result;
    };
    const Case cases[] = {
        {"the filter comes first", "shitworld", 4096, rt::Value(1.0), 50, true, banned, 0},
        {"then the slots: all 4096 taken", "nova", 4096, rt::Value(""), 50, true, limit, 0},
        {"first free slot 11 above max_planets 10", "nova", 11, rt::Value(10.0), 50, true, limit, 0},
        {"first free slot 10 equal to max_planets", "nova", 10, rt::Value(10.0), 0, false, "", 1},
        {"first free slot 9 one below max_planets", "nova", 9, rt::Value(10.0), 0, false, "", 1},
        {"max_planets written as text", "nova", 11, rt::Value("10"), 0, false, limit, 0},
        {"no max_planets entry: only the slots limit", "nova", 600, rt::Value(""), 0, false, "", 1},
        {"then the cooldown, with decimals", "nova", 3, rt::Value(""), 35.5, true,
         "Please wait `235.50`1 seconds before creating another planet!", 0},
        {"then a name that exists: refused silently", "nova", 3, rt::Value(""), 0, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanetGame g;
        StillClock clock(g);
        take_slots(g, 0, c.slots_taken - 1);
        // The type is tested first, so text() is asked only of a string value; a numeric limit
        // goes straight to the write.
        if (!(c.max_planets.is_string() && c.max_planets.text().empty())) g.game_entry("system", "max_planets", c.max_planets);
        // The stored value is the moment the cooldown ends, not its length: now plus 35.5 leaves
        // 35.5 seconds to wait.
        if (c.cooldown_ahead > 0)
            g.player_entry("status", "planet_create_cooldown", rt::Value(service::orb_time(g.orb()) + c.cooldown_ahead));
        if (c.name_exists) g.game_entry("planet_bdb_index", "NOVA", rt::Value("3"));
        // Counted after the set-up, so that only keys added or removed by the create call can
        // change the number.
        const size_t entries = g.orb().__ini_game.size();
        EXPECT_EQ(game::planet_create(g.game, c.name), c.result);
        // A silent refusal leaves the list empty, and back() on an empty list is undefined, so
        // that case is mapped to "" first.
        EXPECT_EQ(g.notes.empty() ? "" : g.notes.back(), c.expected_note);
        if (c.result == 0) {
            EXPECT_EQ(g.orb().__ini_game.size(), entries) << "a refusal writes nothing";
        }
    }
}

// Neither the stored "Nova" nor the typed "nOVA" equals the upper-cased key NOVA, so an exact
// lookup would miss the entry. The refusal has to come from a comparison that ignores letter case.
TEST(PlanetCreate, ANameOnlyInAnotherLetterCaseIsTaken) {
    PlanetGame g;
    g.game_entry("planet_bdb_index", "Nova", rt::Value("0"));   // an entry from before names were upper-cased
    g.game_entry("bdb_planet_index", "0", rt::Value("Nova"));
    EXPECT_EQ(game::planet_create(g.game, "nOVA"), 0);
    EXPECT_TRUE(g.notes.empty());
    // A second key here would give one name two slots.
    EXPECT_EQ(g.orb().__ini_game.count("planet_bdb_index>NOVA"), 0u);
}

// Creation takes two answers from the service. The indexes and the cooldown are written at once;
// the first answer, an empty block, lets the template be written back; the second, the block read
// again, confirms it and brings the notification. Slots 0 and 1 are taken, so the new planet gets
// slot 2.
TEST(PlanetCreate, WritesTheIndexesAndTheCooldownThenTheTemplate) {
    struct Case {
        // The status key that the creation removes from the player; empty for the plain planet,
        // which is created without one.
        const char* blast;
        game::PlanetTemplate kind;
    };
    for (const Case c : {Case{"", game::PlanetTemplate::planet}, Case{"moonblast", game::PlanetTemplate::moon},
                         Case{"marsblast", game::PlanetTemplate::mars}}) {
        SCOPED_TRACE(c.blast);
        PlanetGame g;
        StillClock clock(g);
        take_slots(g, 0, 1);
        g.game_entry("system", "planet_create_cooldown", rt::Value(60.0));
        if (*c.blast) g.player_entry("status", c.blast, rt::Value(1.0));
        // Read before the call, yet equal to the time the call sees, because the clock stands
        // still. The cooldown must then end at exactly now + 60.
        const double now = service::orb_time(g.orb());
        const int made = c.kind == game::PlanetTemplate::moon   ? game::moon_create(g.game, "luna")
                         : c.kind == game::PlanetTemplate::mars ? game::mars_create(g.game, "luna")
                                                                : game::planet_create(g.game, "luna");
        ASSERT_EQ(made, 1);
        EXPECT_EQ(g.orb().__ini_game.at("bdb_planet_index>2"), rt::Value("LUNA"));
        // The two indexes mirror each other: slot 2 leads to LUNA and LUNA leads back to the text
        // "2". Both must be written, since the free slot search reads the first and the lookup by
        // name the second.
        EXPECT_EQ(g.orb().__ini_game.at("planet_bdb_index>LUNA"), rt::Value("2"));
        EXPECT_EQ(g.orb().__ini_player.at("player_planets>LUNA"), rt::Value(now));
        EXPECT_EQ(g.orb().__ini_player.at("status>planet_create_cooldown"), rt::Value(now + 60));
        if (*c.blast) {
            EXPECT_EQ(g.orb().__ini_player.count(std::string("status>") + c.blast), 0u) << "the blast is used up";
        }
        ASSERT_TRUE(g.waiting(2));
        EXPECT_FALSE(g.orb().__bdb_cache.at(2).lock_asked) << "the template is written without a lock";
        // An empty answer means that the slot holds no record yet.
        ASSERT_TRUE(g.deliver(2, {}));
        const std::vector<uint8_t> record = game::encode_planet_record(game::planet_template(c.kind));
        EXPECT_EQ(g.written(2), record);
        EXPECT_TRUE(g.notes.empty() || g.notes.back() != game::text_planet_created) << "not before the service holds it";
        ASSERT_TRUE(g.waiting(2)) << "the block is read back once the write-back is sent";
        // Answering with the very bytes that were written plays a service that stored them.
        ASSERT_TRUE(g.deliver(2, record));
        EXPECT_EQ(g.notes.back(), game::text_planet_created);
        EXPECT_EQ(g.orb().__ini_game.count("planet_bdb_index>LUNA"), 1u);
        // A room change takes effect in a frame, so one must run before the room can show that
        // none was asked for.
        g.frame();
        EXPECT_NE(g.game.room(), g.ctx->rm_play) << "creating does not enter";
    }
}

// The service refused the template (its blocks are full, its disk failed): the read-back
// finds no record, the player is told, and the name and slot are free again.
TEST(PlanetCreate, ATemplateTheServiceDidNotStoreIsReportedAndItsIndexForgotten) {
    PlanetGame g;
    StillClock clock(g);
    take_slots(g, 0, 1);
    ASSERT_EQ(game::planet_create(g.game, "luna"), 1);
    ASSERT_TRUE(g.deliver(2, {}));
    ASSERT_TRUE(g.waiting(2));
    // This is the answer to the read-back, the point where the failure shows. The empty answer two
    // steps earlier is the normal start of a creation and looks just the same.
    ASSERT_TRUE(g.deliver(2, {}));
    EXPECT_EQ(g.notes.back(), game::text_planet_not_created);
    EXPECT_EQ(g.orb().__ini_game.count("planet_bdb_index>LUNA"), 0u);
    EXPECT_EQ(g.orb().__ini_game.count("bdb_planet_index>2"), 0u);
    EXPECT_EQ(g.orb().__ini_player.count("player_planets>LUNA"), 0u);
    EXPECT_EQ(g.orb().__ini_game.at("bdb_planet_index>1"), rt::Value("P1")) << "other planets stay";
    // Slots 0 and 1 are still taken, so getting 2 shows that the failed planet's slot can be given
    // out again.
    EXPECT_EQ(game::orb_bdb_find_empty(g.game), 2);
}

// A refusal must leave the player where it was: planet name, room and session all stay. BANNED has
// an index entry, so its refusal comes from the suspension and not from a missing planet.
TEST(PlanetEnter, RefusedForAMissingOrSuspendedPlanetKeepingTheName) {
    PlanetGame g;
    g.game_entry("planet_bdb_index", "BANNED", rt::Value("4"));
    g.game_entry("planet_suspended", "BANNED", rt::Value(1.0));
    g.ctx->globals.planet_name = "HOME";
    const int room = g.game.room();
    EXPECT_EQ(game::planet_enter(g.game, "nowhere"), 0);
    EXPECT_EQ(g.chat.back(), game::text_no_such_planet);
    EXPECT_EQ(game::planet_enter(g.game, "banned"), 0);
    EXPECT_EQ(g.chat.back(), game::text_suspended);
    // Lets any room change that was asked for take place before the room is compared.
    g.frame();
    EXPECT_EQ(g.ctx->globals.planet_name, "HOME");
    EXPECT_EQ(g.game.room(), room);
    EXPECT_EQ(g.planets().session_requests, 0) << "no session was asked for";
}

// Entering goes in steps. The call sets the upper-cased name and asks for the session at once, the
// next frame changes the room, and the world reads its record only after the session is answered.
TEST(PlanetEnter, AskesForTheSessionAndGoesToThePlayRoom) {
    PlanetGame g;
    g.game_entry("planet_bdb_index", "EARTH", rt::Value("0"));
    EXPECT_EQ(game::planet_enter(g.game, "earth"), 1);
    EXPECT_EQ(g.ctx->globals.planet_name, "EARTH");
    EXPECT_EQ(g.planets().session_requests, 1);
    g.frame();
    EXPECT_EQ(g.game.room(), g.ctx->rm_play);
    ASSERT_NE(g.world(), nullptr);
    EXPECT_FALSE(g.world()->load_asked) << "the record waits for the session";
    EXPECT_FALSE(g.waiting(0));
    // Plays the service's answer by calling the script registered for it; the frame that follows
    // lets the world act on it.
    g.orb().scripts.call(g.planets().scripts.on_planet_session, {});
    g.frame();
    EXPECT_TRUE(g.waiting(0)) << "once the session is answered the world reads its record";
    // Unlike the write of a new planet's template, reading a planet to play on it asks for the
    // block's lock.
    EXPECT_TRUE(g.orb().__bdb_cache.at(0).lock_asked);
}

TEST(PlanetButton, CaptionEnterAndLockedPlanets) {
    struct Case {
        const char* what;
        int rights;
        bool locked;
        bool enters;
    };
    const Case cases[] = {
        {"a player enters an open planet", 0, false, true},
        {"a player is refused a locked planet", 0, true, false},
        {"a moderator enters a locked planet", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanetGame g;
        // The room changes in the next frame, so the text box and the button can be looked up only
        // after it.
        g.game.room_goto(g.ctx->rm_menu);
        g.frame();
        auto* box = dynamic_cast<game::obj_textbox*>(g.game.instance_first(g.game.kinds.find("obj_textbox_planet")));
        auto* button = dynamic_cast<game::obj_button_planet*>(g.game.instance_first(g.game.kinds.find("obj_button_planet")));
        // The casts give null for a missing instance or one of another type, and both pointers are
        // used right below.
        ASSERT_TRUE(box && button);
        box->text = "earth";
        g.frame();
        EXPECT_EQ(button->hint, game::text_create_planet);
        g.game_entry("planet_bdb_index", "EARTH", rt::Value("0"));
        if (c.locked) g.game_entry("Locked", "EARTH", rt::Value("locked"));
        g.orb().__self_admininfo = c.rights;
        // The text in the box hasn't changed since the last frame; the new index entry alone turns
        // the hint from create to enter.
        g.frame();
        EXPECT_EQ(button->hint, game::text_enter_planet) << "a name typed in lower case finds the planet";
        button->press();
        g.frame();
        EXPECT_EQ(g.game.room() == g.ctx->rm_play, c.enters);
        // Keeps the text as typed, unlike planet_name, which is upper-cased on entering. It is set
        // for a refused planet too.
        EXPECT_EQ(g.ctx->globals.currentworld, "earth");
        EXPECT_EQ(g.ctx->globals.allowed, 0) << "building waits for the local player";
        const auto* d = dynamic_cast<const rt::ScriptedDialogs*>(g.game.platform().dialogs.get());
        ASSERT_NE(d, nullptr);
        // The list is tested first because a successful entry may leave no dialog, and back()
        // needs one.
        const bool told = !d->asked().empty() && d->asked().back().text == game::text_planet_locked;
        EXPECT_EQ(told, !c.enters);
    }
}

TEST(PlanetButton, AnEmptyBoxAsksForAName) {
    PlanetGame g;
    g.game.room_goto(g.ctx->rm_menu);
    g.frame();
    auto* button = dynamic_cast<game::obj_button_planet*>(g.game.instance_first(g.game.kinds.find("obj_button_planet")));
    ASSERT_NE(button, nullptr);
    button->press();
    g.frame();
    const auto* n = dynamic_cast<game::obj_notification*>(g.game.instance_first(g.game.kinds.find("obj_notification")));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->text, game::text_fill_planet);
    // Creating a planet puts its block in this cache, so an empty cache shows that the press
    // stopped at the notification.
    EXPECT_TRUE(g.orb().__bdb_cache.empty()) << "nothing was created";
}

TEST(PlanetSlots, FreeSlotSearchAndSessionByTag) {
    PlanetGame g;
    EXPECT_EQ(game::orb_bdb_find_empty(g.game), 0);
    take_slots(g, 0, 4);
    // Leaves a hole below the highest taken slot: the search must return 2 and not 5, the slot
    // after the last one.
    g.orb().__ini_game.erase("bdb_planet_index>2");
    EXPECT_EQ(game::orb_bdb_find_empty(g.game), 2) << "a missing key is a free slot";
    // Fills the hole again and takes the last slot, 4095, so that no free slot is left and the
    // search gives -1.
    take_slots(g, 0, 4095);
    EXPECT_EQ(game::orb_bdb_find_empty(g.game), -1);

    auto& o = g.orb();
    // The stored tag "Earth" is asked for as "EARTH" and "MOON" as "moon", so case is ignored on
    // both sides. Session 12 stands first in the list, yet EARTH must give 11: the tag decides,
    // not the position.
    o.__session[11] = {11, 1, 2, "Earth"};
    o.__session[12] = {12, 1, 1, "MOON"};
    o.__sessionList = {12, 11};
    EXPECT_EQ(game::session_by_tag(g.game, "EARTH"), 11);
    EXPECT_EQ(game::session_by_tag(g.game, "moon"), 12);
    EXPECT_EQ(game::session_by_tag(g.game, "MARS"), -1);
}

} // namespace
