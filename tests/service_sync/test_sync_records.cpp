// Instance sync on one client: what the owner sends, the pending variables and their
// limit, sync numbers from the window, records kept apart from game instances, copies
// made for received syncs, and what a vanished instance does.
#include "../service/orb_fixture.h"
#include "service/orb_actions.h"
#include "service/orb_sync.h"
#include "sync_test_support.h"
#include "wire/sync_body.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orbtest;
using namespace service;

namespace {

// Counts how often user event 12 runs. A sync raises that event on the synced instance, so event12
// shows whether the call reached the game object.
class obj_thing final : public rt::Instance {
public:
    void on_user_event(int index) override {
        if (index == 12) ++event12;
    }
    int event12 = 0;
};

// Destroys itself in its creation code.
class obj_shy final : public rt::Instance {
public:
    // The destruction runs inside instance_create, so whoever makes a copy of this kind finds it
    // destroyed before it can be linked to a record.
    void on_create() override { game->instance_destroy(id); }
};

// Puts the client straight into the logged-in state by writing the fields that a login would fill,
// so the tests start as player 5 with a window of sync numbers from 2000 and nothing sent yet.
struct SyncFixture : OrbFixture {
    rt::KindIndex thing, shy, plain;
    SyncFixture() {
        thing = game.kinds.add<obj_thing>("obj_thing");
        shy = game.kinds.add<obj_shy>("obj_shy");
        // plain is left out although it uses the same class as thing, so a refusal of obj_plain
        // can come from the missing mark alone.
        for (rt::KindIndex k : {thing, shy}) game.kinds.get_mut(k)->syncable = true;
        plain = game.kinds.add<obj_thing>("obj_plain");   // the game does not mark it
        configure();
        receive(frame(wire::msg_connect));
        orb->__player_id = 5;
        orb->__loggedin = 1;
        // Numbers in this window run from 2000 to 2999. Record keys add sync_id_base to them,
        // while the messages carry the bare number.
        orb->__sync_pos_start = 2000;
        step();
        // Clearing comes after the step, because the step itself may send. Both the socket bytes
        // and the send buffer are emptied, since the tests look at one or the other.
        sockets->sent.clear();
        orb->__send_buffer.rewind();
    }
    obj_thing* make(double x, double y) { return game.instance_create_as<obj_thing>(x, y, thing); }
    // Frames the client sent over the socket since the last call (of one id when id > 0).
    std::vector<synctest::Sent> on_wire(int id = -1) {
        std::vector<synctest::Sent> out;
        // The span points into sockets->sent, so that buffer must stay untouched until the loop is
        // done. Payloads are copied into out for the same reason.
        std::span<const uint8_t> rest(sockets->sent);
        wire::FrameView f;
        // Parsing stops at the first frame that is not complete, and the clear below then drops
        // whatever bytes are left.
        while (!rest.empty() && wire::peek_frame(rest, 1u << 21, f) == wire::FrameStatus::complete) {
            if (id < 0 || f.id == id) out.push_back({f.id, std::vector<uint8_t>(f.payload.begin(), f.payload.end())});
            rest = rest.subspan(f.total);
        }
        // Everything goes, including frames that the id filter skipped. A test that needs two
        // kinds of message from the same steps must call this once without an id and sort them
        // itself.
        sockets->sent.clear();
        return out;
    }
    // A sync message from player `from` as the service relays it.
    void receive_sync(uint8_t id, int64_t from, int number, rt::KindIndex kind, double x, double y,
                      std::vector<wire::SyncVariable> vars = {}) {
        synctest::ServiceStream s;
        wire::Writer body;
        s.player(body, from);
        // A negative number leaves the field out, which is the layout of a one-time sync: it has
        // no sync number because it gets no record.
        if (number >= 0) body.u16(static_cast<uint16_t>(number));
        // The name cache starts empty for each message, so the body cannot lean on a name sent in
        // an earlier one.
        wire::VariableNameEncodeCache fresh;
        // write_sync_body needs a second writer. What it puts there is not added to the frame.
        wire::Writer unused;
        wire::write_sync_body(body, unused, fresh, kind, {x, y, 0, 0}, vars);
        s.frame(id, body);
        receive(s.take());
    }
    // An empty decode table, enough to read bodies whose variable names are written out rather
    // than referred to by an earlier message.
    wire::VariableNameDecodeTable none;
};

TEST(SyncRecords, OneTimeSyncSendsTheRoomFirstThenOneMessageAndKeepsNoRecord) {
    SyncFixture f;
    Orb& o = *f.orb;
    obj_thing* t = f.make(400, 20);
    o.__self.erase("room");   // as before the first publishing step
    orb_instance_sync_var_add(o, rt::Value("hp"), 3.0);
    // The extra argument names a variable to read from the instance itself. It goes after the
    // pending ones, so hp is at index 0 and image_alpha at index 1 with the instance's value, 1.
    orb_instance_sync(o, static_cast<double>(t->id), static_cast<double>(is_onetime), {"image_alpha"});
    const auto frames = synctest::sent(o);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].id, wire::msg_player_variable) << "the room goes first while the own room is unknown";
    EXPECT_EQ(frames[1].id, wire::msg_sync_once);
    wire::Reader r(frames[1].payload);
    // The body is read from the first byte, with no sync number to skip. The at_end check below
    // would catch any stray field.
    const wire::SyncBody b = wire::read_sync_body(r, f.none);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.at_end());
    EXPECT_EQ(b.object_index, f.thing);
    EXPECT_EQ(b.pos.x, 400);
    EXPECT_EQ(b.pos.y, 20);
    ASSERT_EQ(b.variables.size(), 2u);
    EXPECT_EQ(b.variables[0].name, "hp");
    EXPECT_EQ(b.variables[1].name, "image_alpha");
    EXPECT_EQ(b.variables[1].value.number, 1);
    EXPECT_TRUE(o.__instance.empty());
    EXPECT_EQ(t->event12, 1);
    EXPECT_EQ(t->get("owner").to_number(), 5);
    EXPECT_EQ(o.__instance_varcount, 0) << "every call ends with nothing pending";
    EXPECT_TRUE(o.__variable_map.empty());
}

TEST(SyncRecords, FourteenPendingVariablesAndNoMore) {
    SyncFixture f;
    Orb& o = *f.orb;
    // Fills the slots with v0 to v13, which is exactly the limit, so no error may have been
    // reported yet.
    for (int i = 0; i < 14; ++i) orb_instance_sync_var_add(o, rt::Value("v" + std::to_string(i)), i);
    EXPECT_TRUE(f.errors().empty());
    orb_instance_sync_var_add(o, rt::Value("v14"), 14.0);
    ASSERT_EQ(f.errors().size(), 1u);
    EXPECT_EQ(f.errors().back(), "You cannot sync more than 14 variables!");
    // The refused fifteenth variable leaves the fourteen before it pending, and the sync further
    // down still sends them all.
    EXPECT_EQ(o.__instance_varcount, 14);
    // A number as the name is refused with its own message, even though the slots are full at this
    // point: the type check answers before the limit does.
    orb_instance_sync_var_add(o, 7.0, 1.0);
    EXPECT_EQ(f.errors().back(),
              "orb_instance_sync_var_add: Expected argument 1 to be a string. Please note variable names should be "
              "written with quotes.");
    obj_thing* t = f.make(1, 1);
    orb_instance_sync(o, static_cast<double>(t->id), static_cast<double>(is_extended));
    const auto syncs = synctest::sent_of(o, wire::msg_sync_extended);
    ASSERT_EQ(syncs.size(), 1u);
    wire::Reader r(syncs[0].payload);
    // Skips the sync number, which comes before the body in an extended sync.
    r.u16();
    EXPECT_EQ(wire::read_sync_body(r, f.none).variables.size(), 14u);
}

TEST(SyncRecords, MisuseIsReportedAndSendsNothing) {
    struct Case {
        rt::Value instance, mode;
        const char* report;
    };
    SyncFixture f;
    // A real instance, so the second and third cases can fail on the mode alone.
    const double id = static_cast<double>(f.make(1, 1)->id);
    const Case cases[] = {
        {rt::Value("x"), 1.0, "orb_instance_sync: Got a string as instance (argument 0), but it should be a real."},
        {id, rt::Value("full"), "orb_instance_sync: Expected the second argument to be a real, but got a string."},
        {id, 4.0, "orb_instance_sync: Invalid second argument. The argument should be is_onetime, is_extended, or is_full"},
    };
    for (const Case& c : cases) {
        // A variable is made pending before each bad call to prove that a refused sync drops it
        // too. Otherwise it would slip into the next sync, perhaps of another instance.
        orb_instance_sync_var_add(*f.orb, rt::Value("a"), 1.0);
        orb_instance_sync(*f.orb, c.instance, c.mode);
        EXPECT_EQ(f.errors().back(), c.report);
        EXPECT_TRUE(synctest::sent(*f.orb).empty()) << c.report;
        EXPECT_EQ(f.orb->__instance_varcount, 0);
    }
}

TEST(SyncRecords, SyncNumbersComeFromTheWindowAndWrap) {
    SyncFixture f;
    Orb& o = *f.orb;
    EXPECT_EQ(XRelay_gainSyncID(o), 2001) << "the first number after the window message is start + 1";
    // These 998 calls hand out 2002 to 2999. With 2001 from above that makes 999 numbers, so the
    // next offset would be 1000 and becomes 0.
    for (int i = 0; i < 998; ++i) XRelay_gainSyncID(o);
    EXPECT_EQ(XRelay_gainSyncID(o), 2000) << "after 999 numbers the offset wraps to 0";
    // After 2000 the next number would be 2001. This record occupies it, so the search has to move
    // on to 2002.
    XRelay_new_instance(o, sync_id_base + 2001, 0, 0, 0, 0, 0, false, 5, 0);
    EXPECT_EQ(XRelay_gainSyncID(o), 2002) << "a number in use is skipped";
}

TEST(SyncRecords, TheRecordOfADestroyedInstanceComesBackBlankForTheNextOne) {
    SyncFixture f;
    Orb& o = *f.orb;
    const int64_t gone = sync_id_base + 2001, next = sync_id_base + 2002;
    // The record gets a link to instance 44, a motion, full sync and owner 5, and the lines below
    // add variables, so each part that a reused record could carry over holds something. The
    // reference must not be used once the record is removed.
    OrbInstanceRecord& old = XRelay_new_instance(o, gone, 44, 10, 20, 3, 90, true, 5, 1);
    old.publish("hp", 7.0);
    old.set_precision("hp", 1.0);
    old.variable_names.push_back("hp");
    old.variable_changed.push_back("hp");
    old.has_moved = 1;
    XRelay_remove_record(o, gone);
    // A record is reachable in three places: by sync id, by game instance and in the ordered id
    // list. Removal has to clear all three, or a later lookup would find a record that has ended.
    EXPECT_FALSE(o.__instance.contains(gone));
    EXPECT_FALSE(o.__instance_map.contains(44));
    EXPECT_TRUE(std::find(o.__instance_idmap.begin(), o.__instance_idmap.end(), gone) == o.__instance_idmap.end());

    // Each value differs from the old record's: no linked instance, position 1, 2, owner 6 and
    // room 3. A field left over from before would therefore show in the checks.
    const OrbInstanceRecord& rec = XRelay_new_instance(o, next, 0, 1, 2, 0, 0, false, 6, 3);
    EXPECT_EQ(rec.syncID, next);
    EXPECT_EQ(rec.instance_id, 0);
    EXPECT_EQ(rec.owner, 6);
    EXPECT_EQ(rec.full_sync, 0);
    EXPECT_EQ(rec.has_moved, 0);
    EXPECT_TRUE(rec.variable_names.empty());
    EXPECT_TRUE(rec.variable_changed.empty());
    EXPECT_FALSE(rec.published("hp")) << "nothing of the destroyed instance's variables is left";
    // The room passed as the last argument is published as an ordinary variable of the record.
    EXPECT_EQ(rec.published("room"), rt::Value(3.0));
    EXPECT_EQ(rec.motion.x, 1.0);
    EXPECT_EQ(rec.motion.to_y, 2.0);
    EXPECT_EQ(rec.motion.delay, 0.0);
    EXPECT_EQ(o.__instance_idmap.back(), next);
}

TEST(SyncRecords, FullSyncSendsItsVariablesAgainAtTheNextSendPhase) {
    SyncFixture f;
    Orb& o = *f.orb;
    obj_thing* t = f.make(300, 300);
    orb_instance_sync_var_add(o, rt::Value("a"), 1.0);
    orb_instance_sync_var_add(o, rt::Value("b"), rt::Value("two"));
    orb_instance_sync(o, static_cast<double>(t->id), static_cast<double>(is_full));
    // Syncing writes the record's key into the instance's own syncID variable, which is how the
    // game finds its record again.
    const int64_t sync_id = t->get("syncID").to_number();
    EXPECT_EQ(sync_id, sync_id_base + 2001);
    f.step();
    const auto frames = f.on_wire();
    // The frames are taken from the wire once and counted by id, since a second on_wire call would
    // find nothing.
    auto count = [&](uint8_t id) { return std::count_if(frames.begin(), frames.end(), [&](auto& s) { return s.id == id; }); };
    EXPECT_EQ(count(wire::msg_sync_full), 1);
    ASSERT_EQ(count(wire::msg_instance_variable), 2) << "both variables once more as message 61";
    for (const auto& fr : frames) {
        if (fr.id != wire::msg_instance_variable) continue;
        wire::Reader r(fr.payload);
        // On the wire the number is 2001, without the sync_id_base that the key holds.
        EXPECT_EQ(r.u16(), 2001);
    }
    f.step();
    EXPECT_TRUE(f.on_wire(wire::msg_instance_variable).empty()) << "sent once, not every step";
    // The names stay in the record after sending. What ends is their mark as changed, so later
    // steps have nothing to repeat.
    EXPECT_EQ(o.__instance.at(sync_id).variable_names, (std::vector<std::string>{"a", "b"}));
    // a goes from 1 to 2, while b is set to the value it already has. That is why one message is
    // expected and not two.
    orb_instance_set(o, SyncKey::sync(sync_id), "a", 2.0);
    orb_instance_set(o, SyncKey::sync(sync_id), "b", rt::Value("two"));
    f.step();
    EXPECT_EQ(f.on_wire(wire::msg_instance_variable).size(), 1u) << "only a changed value goes out";
    t->x = 310;
    f.step();   // the mirroring records the move
    f.step();   // and the send phase sends it
    const auto moves = f.on_wire(wire::msg_instance_4d);
    ASSERT_EQ(moves.size(), 1u);
    wire::Reader r(moves[0].payload);
    EXPECT_EQ(r.u16(), 2001);
    const wire::Position4 p = wire::read_full4d(r);
    EXPECT_EQ(p.x, 310);
    EXPECT_EQ(p.y, 300);
    // Nothing set a speed: it is the distance from (300, 300) to (310, 300), which is 10. Unlike
    // the position, it is compared with a tolerance.
    EXPECT_NEAR(p.speed, 10, 0.0125) << "the speed polyfill: 10 px since the last step";
}

TEST(SyncRecords, SyncIdsAndGameInstancesAreDifferentKeys) {
    SyncFixture f;
    Orb& o = *f.orb;
    obj_thing* t = f.make(1, 1);
    orb_instance_sync(o, static_cast<double>(t->id), static_cast<double>(is_extended));
    const int64_t sync_id = t->get("syncID").to_number();
    // SyncKey states which kind of number it holds, and the lookup goes by that. The four lines
    // here try both numbers in both roles, and just the matching pairs find the record.
    EXPECT_NE(XRelay_instance_find(o, SyncKey::sync(sync_id)), nullptr);
    EXPECT_NE(XRelay_instance_find(o, SyncKey::instance(t->id)), nullptr);
    EXPECT_EQ(XRelay_instance_find(o, SyncKey::instance(sync_id)), nullptr) << "a sync id is no game instance";
    EXPECT_EQ(XRelay_instance_find(o, SyncKey::sync(t->id)), nullptr) << "a game instance is no sync id";
    // The type answer tells two failures apart. A known record without the variable answers 0 and
    // reads as an empty string; an unknown record answers 1 and reads as 0.
    EXPECT_EQ(orb_instance_isreal(o, SyncKey::sync(sync_id), "missing"), 0);
    EXPECT_EQ(orb_instance_isreal(o, SyncKey::sync(12345), "missing"), 1);
    EXPECT_EQ(orb_instance_get(o, SyncKey::sync(12345), "missing"), rt::Value(0.0));
    EXPECT_EQ(orb_instance_get(o, SyncKey::sync(sync_id), "missing"), rt::Value(""));
    EXPECT_EQ(orb_instance_set(o, SyncKey::sync(12345), "hp", 1.0), 0);
    // Destroying by the game instance must also remove the sync id entry, so all three containers
    // are checked for being empty.
    EXPECT_EQ(orb_instance_sync_destroy_silent(o, SyncKey::instance(t->id)), 1);
    EXPECT_TRUE(o.__instance.empty());
    EXPECT_TRUE(o.__instance_map.empty());
    EXPECT_TRUE(o.__instance_idmap.empty());
}

TEST(SyncRecords, ReceivedCopiesAreMadeOnceAndAVanishedCopyTellsNobody) {
    SyncFixture f;
    Orb& o = *f.orb;
    // Player 9 syncs number 7. Receiving is followed by a step before the copy is looked for.
    f.receive_sync(wire::msg_sync_full, 9, 7, f.thing, 120, 80, {{"hp", wire::CompactValue::of(3), 0.01}});
    f.step();
    ASSERT_EQ(f.game.instance_number(f.thing), 1);
    rt::Instance* copy = nullptr;
    // Fetches the single copy. The pointer may be used until the instance is destroyed below.
    f.game.with(f.thing, [&](rt::Instance& i) { copy = &i; });
    EXPECT_EQ(copy->get("syncID").to_number(), sync_id_base + 7);
    // The copy belongs to the sender, 9, and not to this client, 5. This decides what its
    // disappearance means further down.
    EXPECT_EQ(copy->get("owner").to_number(), 9);
    EXPECT_EQ(orb_instance_get_real(o, SyncKey::instance(copy->id), "hp"), 3);
    // Outside the creation of a copy the answer is 0 again, even though a copy exists.
    EXPECT_EQ(orb_instance_created_by_sync(o), 0);
    // The copy goes away here: the record ends without a word to the service.
    f.game.instance_destroy(copy->id);
    f.step();
    f.step();
    EXPECT_TRUE(o.__instance.empty());
    EXPECT_TRUE(f.on_wire(wire::msg_instance_destroy).empty());

    // A copy that destroys itself while being made ends its record silently too.
    f.receive_sync(wire::msg_sync_extended, 9, 8, f.shy, 1, 1);
    // on_create has already destroyed the copy when the record is to be linked, so the record must
    // end without a live instance to point to.
    f.step();
    f.step();
    EXPECT_TRUE(o.__instance.empty());
    EXPECT_TRUE(f.on_wire(wire::msg_instance_destroy).empty());

    // An instance of the client's own that vanishes ends the sync for everyone.
    obj_thing* mine = f.make(5, 5);
    orb_instance_sync(o, static_cast<double>(mine->id), static_cast<double>(is_full));
    // Lets the sync itself go out before the instance disappears, so the service hears of it
    // before its end.
    f.step();
    f.game.instance_destroy(mine->id);
    f.step();
    f.step();
    // This client owns the sync, so others still hold copies that must be told to go. Exactly one
    // message may result, although two steps have run.
    EXPECT_EQ(f.on_wire(wire::msg_instance_destroy).size(), 1u);
    EXPECT_TRUE(o.__instance.empty());
}

TEST(SyncRecords, OwnershipAndDestructionFromTheService) {
    SyncFixture f;
    Orb& o = *f.orb;
    f.receive_sync(wire::msg_sync_full, 9, 7, f.thing, 120, 80);
    f.step();
    const SyncKey key = SyncKey::sync(sync_id_base + 7);
    EXPECT_EQ(orb_instance_is_owner(o, key), 0);
    synctest::ServiceStream s;
    wire::Writer body;
    // In this message the sync number comes before the player, the reverse of the order in a sync
    // message.
    body.u16(7);
    s.player(body, 5);
    s.frame(wire::msg_instance_owner, body);
    f.receive(s.take());
    f.step();
    EXPECT_EQ(orb_instance_is_owner(o, key), 1) << "63 names this client the owner";
    wire::Writer gone;
    // The destroy message holds nothing but the sync number. The same payload is used again below,
    // when the record no longer exists.
    gone.u16(7);
    f.receive(frame(wire::msg_instance_destroy, gone));
    f.step();
    f.step();
    EXPECT_EQ(f.game.instance_number(f.thing), 0) << "message 9 destroys the copy";
    EXPECT_TRUE(o.__instance.empty());
    f.receive(frame(wire::msg_instance_destroy, gone));
    f.step();
    EXPECT_EQ(f.errors().size(), 0u) << "a second 9 finds no record and destroys nothing";
}

// A hostile peer names the kind and the sync id of what it syncs.
TEST(SyncRecords, PeersCreateOnlySyncableKindsAndCannotTakeOverALiveSyncId) {
    SyncFixture f;
    Orb& o = *f.orb;
    struct Row { const char* what; uint8_t id; rt::KindIndex kind; };
    // Each row is refused for its kind alone. Index 6 is the fixture's driver object, of which one
    // instance already exists, so its count must stay at 1.
    const Row refused[] = {
        {"the start-up object, one-time", wire::msg_sync_once, 6},
        {"the start-up object, full", wire::msg_sync_full, 6},
        {"a kind not marked syncable", wire::msg_sync_extended, f.plain},
        {"a kind that does not exist", wire::msg_sync_full, 999},
    };
    int number = 20;
    for (const Row& r : refused) {
        // The one-time row passes -1 and has no number; the others use 20, 21 and 22, so none can
        // be turned away because its number is taken.
        f.receive_sync(r.id, 9, r.id == wire::msg_sync_once ? -1 : number++, r.kind, 10, 10);
        f.step();
        EXPECT_EQ(f.game.instance_number(6), 1) << r.what << ": only the driver itself";
        EXPECT_EQ(f.game.instance_number(f.plain), 0) << r.what;
        EXPECT_TRUE(o.__instance.empty()) << r.what << ": no record either";
    }
    EXPECT_EQ(o.__loggedin, 1) << "the client is still on the service";

    // A second sync for a live id, by the owner or by anyone else, keeps the first copy.
    f.receive_sync(wire::msg_sync_full, 9, 7, f.thing, 120, 80, {{"hp", wire::CompactValue::of(3), 0.01}});
    f.step();
    ASSERT_EQ(f.game.instance_number(f.thing), 1);
    const rt::InstanceId first = f.game.instance_first(f.thing)->id;
    // 9 is the owner and 11 a stranger. Both send hp 0 at another position, so hp still being 3
    // shows that the second message did not write into the record.
    for (int64_t from : {9, 11}) {
        f.receive_sync(wire::msg_sync_full, from, 7, f.thing, 500, 500, {{"hp", wire::CompactValue::of(0), 0.01}});
        f.step();
        EXPECT_EQ(f.game.instance_number(f.thing), 1) << "from " << from;
        EXPECT_EQ(o.__instance.at(sync_id_base + 7).instance_id, first) << "the record keeps its link";
        EXPECT_EQ(o.__instance.at(sync_id_base + 7).owner, 9);
        EXPECT_EQ(orb_instance_get_real(o, SyncKey::instance(first), "hp"), 3);
    }

    // Two syncs for one id in the same frame make one copy.
    f.receive_sync(wire::msg_sync_extended, 9, 30, f.thing, 1, 1);
    // Both messages arrive before the step, so the first has no copy yet when the second comes in.
    // The total of 2 is the copy for number 7 plus one for number 30.
    f.receive_sync(wire::msg_sync_extended, 11, 30, f.thing, 2, 2);
    f.step();
    EXPECT_EQ(f.game.instance_number(f.thing), 2);
    EXPECT_EQ(o.__instance.size(), 2u);
}

} // namespace

TEST(SyncRecords, LocalReadsAnswerTheFifteenAndTheReadOnlyValues) {
    SyncFixture f;
    rt::SpriteInfo spr;
    spr.name = "spr_thing";
    spr.width = 20;
    spr.height = 10;
    spr.xorigin = 4;
    spr.yorigin = 2;
    spr.frames = 3;
    const rt::SpriteId sprite = f.game.sprites.add(spr);
    obj_thing* t = f.make(100, 50);
    t->sprite_index = sprite;
    // Doubles what is measured along x: the width 20 becomes 40 and the origin 4 becomes 8. The
    // vertical scale is untouched, so the height stays 10.
    t->image_xscale = 2;
    f.game.views[0].x = 64;
    f.orb->config.game_id = 77;
    f.game.input.keyboard_string = "typed";
    struct Row {
        const char* name;
        rt::Value want;
    };
    const Row rows[] = {
        {"x", 100.0},
        {"image_xscale", 2.0},
        {"sprite_width", 40.0},     // scaled like the instance
        {"sprite_height", 10.0},
        {"sprite_xoffset", 8.0},
        {"image_number", 3.0},
        {"room", static_cast<double>(f.game.room())},
        {"room_first", static_cast<double>(f.game.rooms.first())},
        {"room_last", static_cast<double>(f.game.rooms.find("rm_other"))},
        {"room_caption", std::string("rm_test")},
        {"view_xview", 64.0},
        {"keyboard_string", std::string("typed")},
        {"game_id", 77.0},
        {"lives", -1.0},
    };
    for (const Row& r : rows) {
        // An empty optional means that the name is not one the reader knows, which differs from a
        // known name whose value is 0 or empty.
        const std::optional<rt::Value> v = XRelay_variable_local_get(*f.orb, *t, r.name);
        ASSERT_TRUE(v.has_value()) << r.name;
        // Compared as text, so one table can hold both numbers and strings.
        EXPECT_EQ(v->to_string(), r.want.to_string()) << r.name;
    }
    EXPECT_FALSE(XRelay_variable_local_get(*f.orb, *t, "no_such_value").has_value());
    // Read-only: a sync that carries one never sets it on a copy.
    XRelay_variable_local_set(*t, "sprite_width", 5.0);
    EXPECT_EQ(XRelay_variable_local_get(*f.orb, *t, "sprite_width")->to_number(), 40);
}

TEST(SyncRecords, PendingSlotsAreSetByTheSetVariableOperations) {
    // A slot is clamped to 0..13, and the count of pending slots is at least slot + 1.
    SyncFixture f;
    Orb& o = *f.orb;
    // Slot 2 is filled while 0 and 1 are still unset, and the count becomes 2 + 1 = 3. The count
    // therefore marks the highest slot in use, not how many were set.
    XRelay_instance_sync_set_variable_real(o, 2, "hp", 3.0, 0.5);
    EXPECT_EQ(o.__instance_var[2], "hp");
    EXPECT_EQ(o.__instance_val[2].to_number(), 3);
    EXPECT_EQ(o.__instance_prec[2], 0.5);
    EXPECT_EQ(o.__instance_varcount, 3);
    // 40 is clamped to 13, the last slot, so the count rises to 14.
    XRelay_instance_sync_set_variable_string(o, 40, "label", rt::Value("crate"), 0.01);
    EXPECT_EQ(o.__instance_var[13], "label");
    EXPECT_EQ(o.__instance_val[13].to_string(), "crate");
    EXPECT_EQ(o.__instance_varcount, 14);
    // -3 is clamped to 0, which needs a count of at least 1. The count is already 14 and must not
    // shrink, or the later slots would be lost.
    XRelay_instance_sync_set_variable_real(o, -3, "first", 1.0, 0.01);
    EXPECT_EQ(o.__instance_var[0], "first");
    EXPECT_EQ(o.__instance_varcount, 14) << "a lower slot leaves the count";
}

TEST(SyncRecords, OneOperationPerKindSendsItsMessageAndKeepsItsRecord) {
    SyncFixture f;
    Orb& o = *f.orb;
    obj_thing* t = f.make(300, 300);
    // One-time: the message with the current room, no record. The own room already
    // equals it, so no message 3 goes first.
    o.__self["room"] = static_cast<double>(f.game.room());
    XRelay_instance_sync_once(o, false, t->id, f.thing, 300, 300, 0, 0);
    auto frames = synctest::sent(o);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, wire::msg_sync_once);
    EXPECT_TRUE(o.__instance.empty());
    // synctest::sent reads the buffer without emptying it. Without this rewind the next check
    // would count the one-time message again.
    o.__send_buffer.rewind();

    // Extended: a sync number from the window (2001 first), a record owned here and
    // linked to the instance; the pending variables stay out of the record.
    XRelay_instance_sync_set_variable_real(o, 0, "hp", 3.0, 0.01);
    // The true chooses the alternative message id; the calls with false use the plain one. The
    // record is the same kind either way.
    const int64_t ext = XRelay_instance_sync_ext(o, true, t->id, f.thing, 300, 300, 0, 0, f.game.room());
    EXPECT_EQ(ext, sync_id_base + 2001);
    frames = synctest::sent(o);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, wire::msg_sync_extended_alt);
    const OrbInstanceRecord* rec = XRelay_instance_find(o, SyncKey::sync(ext));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->full_sync, 0);
    EXPECT_EQ(rec->owner, 5);
    EXPECT_EQ(rec->instance_id, t->id);
    EXPECT_EQ(rec->variable("hp"), nullptr);
    o.__send_buffer.rewind();

    // Full: the next number, and the pending variables kept in the record to go once
    // more as messages 61.
    const int64_t full = XRelay_instance_sync_full(o, false, t->id, f.thing, 300, 300, 0, 0, f.game.room());
    EXPECT_EQ(full, sync_id_base + 2002);
    EXPECT_EQ(synctest::sent(o).front().id, wire::msg_sync_full);
    rec = XRelay_instance_find(o, SyncKey::sync(full));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->full_sync, 1);
    ASSERT_NE(rec->variable("hp"), nullptr);
    // The name must also be listed as changed, because that list is what makes the send phase send
    // the variable again.
    EXPECT_NE(std::find(rec->variable_changed.begin(), rec->variable_changed.end(), "hp"), rec->variable_changed.end());
}

TEST(SyncRecords, ExtendedAndFullWithEveryNumberOfTheWindowInUseSayWhy) {
    // Refused a free number: in debug mode the dialog, and the last number tried.
    SyncFixture f;
    Orb& o = *f.orb;
    // The dialog depends on debug mode, so this has to be set before the syncs are tried.
    f.game.debug_mode = true;
    // Takes 2000 to 2999 with records that have no game instance, which leaves no number free in
    // the window.
    for (int n = 0; n < 1000; ++n)
        XRelay_new_instance(o, sync_id_base + 2000 + n, 0, 0, 0, 0, 0, false, 5, 0);
    obj_thing* t = f.make(10, 10);
    const std::string why = "This client is syncing more than 1000 instances at the same time. There's a limit on "
                            "the number of instances a client can sync. If you need more, you should destroy others.";
    for (const bool full : {false, true}) {
        // Counting the errors before each call makes sure the second pass sees a message of its
        // own and not the one left by the first.
        const size_t shown = f.errors().size();
        const int64_t id = full ? XRelay_instance_sync_full(o, false, t->id, f.thing, 10, 10, 0, 0, 0)
                                : XRelay_instance_sync_ext(o, false, t->id, f.thing, 10, 10, 0, 0, 0);
        // Even when refused, the call answers a key from the window, so the result alone does not
        // tell the caller that the sync failed.
        EXPECT_GE(id, sync_id_base + 2000) << full;
        EXPECT_LT(id, sync_id_base + 3000) << full;
        ASSERT_GT(f.errors().size(), shown) << full;
        EXPECT_EQ(f.errors().back(), why) << full;
    }
}

namespace {
// Reads the current event the way a sync does, from inside its own events.
class obj_event_reader final : public rt::Instance {
public:
    void on_create() override { create = read(); }
    void on_step() override { step = read(); }
    void on_user_event(int index) override {
        if (index == 12) user = read();
    }
    // The optionals are used without a check, so both names must be ones the reader answers.
    std::pair<double, double> read() const {
        return {XRelay_variable_local_get(*orb, *this, "event_type")->to_number(),
                XRelay_variable_local_get(*orb, *this, "event_number")->to_number()};
    }
    // Static because the game builds the instances itself and on_create already reads through it.
    // It must point to a client before the first instance is made.
    static inline service::Orb* orb = nullptr;
    std::pair<double, double> create, step, user;
};
} // namespace

TEST(SyncRecords, TheLocalReaderAnswersTheCurrentEventAndTheFirstBackground) {
    SyncFixture f;
    obj_event_reader::orb = f.orb.get();
    const rt::KindIndex kind = f.game.kinds.add<obj_event_reader>("obj_event_reader");
    auto* r = f.game.instance_create_as<obj_event_reader>(0, 0, kind);
    ASSERT_NE(r, nullptr);
    // The create event has type 0 and number 0, and was recorded while instance_create_as was
    // still running.
    EXPECT_EQ(r->create, (std::pair<double, double>{0, 0}));
    f.game.frame();
    EXPECT_EQ(r->step, (std::pair<double, double>{3, 0}));
    orb_instance_sync(*f.orb, static_cast<double>(r->id), static_cast<double>(is_onetime));
    // User events start at number 10 within the other events (type 7), so 10 + 12 = 22.
    EXPECT_EQ(r->user, (std::pair<double, double>{7, 22})) << "user event 12 is other event 22";
    // Between events there is none.
    EXPECT_EQ(XRelay_variable_local_get(*f.orb, *r, "event_type")->to_number(), -1);
    struct Row {
        const char* name;
        double want;
    };
    // No background has been set up, so these are the defaults: invisible, no image (-1), normal
    // scale, opaque and a white blend.
    const Row rows[] = {{"background_visible", 0}, {"background_index", -1}, {"background_xscale", 1},
                        {"background_alpha", 1},   {"background_blend", 0xFFFFFF}, {"background_x", 0}};
    for (const Row& row : rows) {
        const std::optional<rt::Value> v = XRelay_variable_local_get(*f.orb, *r, row.name);
        ASSERT_TRUE(v.has_value()) << row.name;
        EXPECT_EQ(v->to_number(), row.want) << row.name;
    }
}
