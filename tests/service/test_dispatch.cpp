// The protocol step: every message of the catalogue parsed to its end, a recorded
// stream cut anywhere parses to the same state, bad frames drop the connection.
#include "orb_fixture.h"
#include "recorded_stream.h"
#include "service/orb_actions.h"
#include "service/orb_errors.h"
#include "service/orb_self.h"
#include "service/orb_time.h"
#include "service/xrelay_dispatch.h"
#include "wire/message_ids.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace orbtest;
using namespace service;

namespace {

// Feeds framed bytes to an Orb and checks the state, queued actions, dialogs and sent bytes left
// behind. The tests build payloads with wire::Writer, wrap them with frame, pass them to the
// fixture's receive and run XRelay_step, XRelay_parse or the fixture's whole step, which also
// dispatches queued actions to callbacks. The Orb keeps its receive buffer, player cache and
// action queue between calls, so the order of frames within a test matters. digest flattens an Orb
// to text so that two runs can be compared; numbers are marked n and texts t, so the number 1 and
// the text 1 differ.
std::string v(const rt::Value& x) { return x.is_number() ? "n" + rt::format_number(x.number()) : "t" + x.text(); }

// Entries come out in the map's own iteration order, so a caller must pass a map whose order does
// not depend on how it was filled. A number 2 under speed is written as speed=n2; on the line.
template <class Map>
void dump_map(std::ostringstream& s, const char* what, const Map& m) {
    s << what << ":";
    for (const auto& [k, val] : m) s << k << "=" << v(val) << ";";
    s << "\n";
}

// Everything the parse can change, written out in a fixed order.
std::string digest(const Orb& o) {
    std::ostringstream s;
    // A field left out of this text cannot make the cut test fail, so new state set by a message
    // handler needs an entry here to be covered.
    s << "acc " << o.__connection_accepted << " ping " << o.__socket_ping << " sub " << o.__subtract_time << " name "
      << o.__name << " id " << o.__player_id << " rights " << o.__self_admininfo << " guest " << o.__player_isguest
      << " in " << o.__loggedin << " err " << o.__login_error << " save " << o.__login_save_code << " reg "
      << o.__register_status << " master " << o.__master_player << " lim " << o.__ini_game_limit << "/"
      << o.__ini_player_limit << "/" << o.__num_logins << " status " << o.__statuscode << "\n";
    dump_map(s, "game", o.__ini_game);
    dump_map(s, "player", o.__ini_player);
    dump_map(s, "global", o.__global);
    // Players are written in the order the Orb holds them, so the same records in another order
    // count as a different state.
    for (const OrbOtherPlayer& p : o.__player) {
        s << "player " << p.id;
        dump_map(s, "", p.entries());
    }
    // The id list gives the order and __instance gives the record, so each listed id must have a
    // record there.
    for (int64_t id : o.__instance_idmap) {
        const auto& r = o.__instance.at(id);
        s << "inst " << id << " owner " << r.owner << " full " << r.full_sync;
        dump_map(s, "", r.entries());
    }
    for (const auto& [id, f] : o.__friend) {
        // The copy into a std::map sorts the entries by key, which keeps the text independent of
        // the order in which the friend's own container yields them.
        std::map<std::string, rt::Value> sorted(f.begin(), f.end());
        s << "friend " << id;
        dump_map(s, "", sorted);
    }
    for (const auto& [k, a] : o.__achievement) s << "ach " << k << "=" << v(a.at("value")) << "\n";
    for (const auto& [k, a] : o.__stat) s << "stat " << k << "=" << v(a.at("value")) << "\n";
    for (const auto& [id, h] : o.__highscore) {
        s << "hs " << id << " " << h.title;
        // Names and scores are parallel lists: entry i of one belongs to entry i of the other, and
        // scores must be at least as long as names.
        for (size_t i = 0; i < h.names.size(); ++i) s << " " << h.names[i] << ":" << h.scores[i];
        s << "\n";
    }
    for (uint32_t id : o.__sessionList) s << "session " << id << " " << o.__session.at(id).tag << "\n";
    s << "cur session " << o.__session_id << " vs " << o.__vs_ready << "/" << o.__vs_time << " upd "
      << o.__update_avaiable << "/" << o.__received_update << " loc " << o.__loc_isonum << o.__loc_countrycode
      << o.__loc_countryname << o.__loc_languages << " sync " << o.__sync_pos_start << "/" << o.__sync_pos_max
      << " teams";
    for (double t : o.__team_score) s << " " << t;
    s << "\naccounts";
    for (const auto& [k, a] : o.__login_accounts) s << " " << k << "=" << a;
    s << "\n";
    // The queue is part of the state, in order and with its arguments, so an action queued twice
    // or in another place shows up as a difference.
    for (size_t i = 0; i < o.__actions.size(); ++i) {
        const OrbActionView a = o.__actions[i];
        s << "action " << a.type << " from " << v(a.from);
        for (size_t i = 0; i < a.args.size(); ++i) s << " " << a.args[i].name << "=" << v(a.args[i].value);
        s << "\n";
    }
    return s.str();
}

// Passes on the half-open range from..to and runs one protocol step. With from equal to to, it
// hands over an empty chunk and still steps, which the cut test uses at both ends of the stream.
void feed(OrbFixture& f, const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    f.receive(std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(to)));
    XRelay_step(*f.orb, 0);
}

} // namespace

// Calls the handlers directly, without XRelay_step, because the reader must still be at hand
// afterwards to show whether a handler read too much or too little.
TEST(OrbDispatch, EveryMessageOfTheRecordedStreamParsesToItsEnd) {
    OrbFixture f;
    f.configure();
    const auto stream = recorded_stream();
    size_t pos = 0;
    int frames = 0;
    while (pos < stream.size()) {
        wire::FrameView fv;
        // An incomplete or bad frame has to end the test here, since fv.total, by which the loop
        // advances, is meaningful only for a complete one.
        ASSERT_EQ(wire::peek_frame(std::span(stream).subspan(pos), f.orb->config.frame_cap, fv),
                  wire::FrameStatus::complete);
        wire::Reader r(fv.payload);
        message_handler(fv.id)(*f.orb, r, fv.id, 0);
        // Reading past the payload makes the reader not ok, whereas stopping early leaves it ok;
        // the second case needs the at_end check below.
        EXPECT_TRUE(r.ok()) << "message " << int(fv.id) << " at " << pos;
        // These ids are exempt from the at_end check alone. Their handlers may leave payload bytes
        // unread, but must still not read past the end.
        const bool skipped = fv.id == 60 || fv.id == 98 || fv.id == 150 || fv.id == 1 || fv.id == 19 ||
                             fv.id == 50 || fv.id == 65 || fv.id == 66 || (fv.id >= 81 && fv.id <= 83) ||
                             fv.id == 85 || fv.id == 91;
        if (!skipped) {
            EXPECT_TRUE(r.at_end()) << "message " << int(fv.id) << " left " << r.remaining() << " bytes";
        }
        pos += fv.total;
        ++frames;
    }
    // Guards against a recording that has shrunk: an empty stream would pass the loop without a
    // single check.
    EXPECT_GT(frames, 90);
}

TEST(OrbDispatch, StreamAppliesTheCatalogue) {
    OrbFixture f;
    f.configure();
    const auto stream = recorded_stream(false);
    feed(f, stream, 0, stream.size());
    const Orb& o = *f.orb;
    EXPECT_EQ(o.__connection_accepted, 1);
    EXPECT_EQ(o.__name, "TL_me");
    EXPECT_EQ(o.__player_id, 5);
    EXPECT_EQ(o.__player_isguest, 1);
    // A kick sets __loggedin back to 0, as the kick test shows, so this needs the recording taken
    // with false above to leave the player logged in.
    EXPECT_EQ(o.__loggedin, 1);
    EXPECT_EQ(o.__socket_ping, 798);
    EXPECT_EQ(o.__ini_player.at("status>level").text(), "8");
    EXPECT_FALSE(o.__ini_game.contains("qk5m3tzv9pbxn4c>x"));
    EXPECT_EQ(o.__global.at("count").number(), 5);
    EXPECT_EQ(o.__team_score[1], 30);
    EXPECT_EQ(o.__highscore.at(1).title, "Best");
    EXPECT_EQ(o.__highscore.at(1).names, std::vector<std::string>{"bea"});
    EXPECT_EQ(o.__achievement.at("first").at("value").number(), 1);
    EXPECT_EQ(o.__friend.at(21).at("online").number(), 1);
    EXPECT_EQ(o.__stat.at("broken").at("value").number(), 42);
    EXPECT_EQ(o.__loc_countryname, "Germany");
    EXPECT_EQ(o.__received_update, 1);
    EXPECT_EQ(o.__update_avaiable, 0);
    // Compares whole vectors, so the order of the sessions counts as well as their ids.
    EXPECT_EQ(o.__sessionList, (std::vector<uint32_t>{12, 13}));
    EXPECT_EQ(o.__login_accounts.at("bob"), 1);
    EXPECT_EQ(o.__login_save_code, "save");
    // 91 cleared the records; the last presence made Alice again.
    ASSERT_EQ(o.__player.size(), 1u);
    EXPECT_EQ(o.__player.row(0).id, 7);
    EXPECT_TRUE(o.__instance.empty());
    EXPECT_EQ(o.__vs_ready, 0);
    EXPECT_NEAR(orb_time(o), 1000, 1e-9) << "the manual clock has not moved since message 56";
}

// Parses the stream once whole for the expected digest, then once per cut in a new fixture. As the
// second run takes two steps instead of one, it also shows that an extra step adds nothing to the
// digest.
TEST(OrbDispatch, StreamCutAtEveryBytePositionParsesToTheSameState) {
    const auto stream = recorded_stream();
    OrbFixture whole;
    whole.configure();
    // Set on both sides, here and in the loop, so that the two runs differ in the cut and in
    // nothing else.
    orb_debug_hide_errors(*whole.orb);
    feed(whole, stream, 0, stream.size());
    const std::string expected = digest(*whole.orb);
    // If both runs stopped early at the same frame, their digests would still be equal. Finding
    // the last action in the expected text rules that out.
    ASSERT_NE(expected.find("action 20"), std::string::npos) << "the stream ends with the kick";
    // The bound is inclusive: cut 0 puts the whole stream in the second chunk, and cut equal to
    // the size puts it in the first.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        OrbFixture f;
        f.configure();
        orb_debug_hide_errors(*f.orb);
        feed(f, stream, 0, cut);
        feed(f, stream, cut, stream.size());
        ASSERT_EQ(digest(*f.orb), expected) << "cut at " << cut;
        // No bytes may remain in the receive buffer, which the digest does not cover.
        ASSERT_EQ(f.orb->_rr.pos, 0u);
    }
}

TEST(OrbDispatch, PartialFrameWaitsAtTheStartOfTheBuffer) {
    OrbFixture f;
    f.configure();
    wire::Writer t;
    t.s32(77);
    auto bytes = frame(56, t);
    append(bytes, frame(1));
    auto two = bytes;
    // Makes room for three bytes, which the copy below overwrites. A frame without payload takes
    // two bytes, so three reach into the payload of the third frame and end in the middle of it.
    bytes.resize(bytes.size() + 3);
    // two frames and the first 3 bytes of a third (another message 56)
    auto third = frame(56, t);
    std::copy(third.begin(), third.begin() + 3, bytes.end() - 3);
    f.receive(bytes);
    XRelay_step(*f.orb, 0);
    EXPECT_EQ(f.orb->__connection_accepted, 1);
    ASSERT_EQ(f.orb->_rr.pos, 3u);
    EXPECT_EQ(f.orb->_rr.bytes[0], third[0]);
    EXPECT_NE(std::find(f.debug.begin(), f.debug.end(), "Bytes left: 3"), f.debug.end());
    // Sends just the missing rest. It parses only if the three bytes kept from the first step are
    // still in front of it.
    f.receive(std::vector<uint8_t>(third.begin() + 3, third.end()));
    XRelay_step(*f.orb, 0);
    EXPECT_EQ(f.orb->_rr.pos, 0u);
}

TEST(OrbDispatch, TheReceivePathsDebugLinesAndDialogsShowOnlyWhileSwitchedOn) {
    OrbFixture f;
    f.configure();
    // This definition has to come first in the stream, because the frames after it name player 9
    // by cache index 3.
    wire::Writer define;   // player cache index 3 is player 9
    define.u8(3);
    define.player_id(9);
    wire::Writer unsynced;   // a one-time sync from player 9 of kind 4, which the game does not sync
    unsynced.u8(3);
    unsynced.u8(0x00);
    unsynced.u8(4);
    unsynced.u8(10);
    unsynced.u8(20);
    unsynced.u8(0x08);
    wire::Writer variable;   // a variable of player 9, who is not in the session
    variable.u8(3);
    variable.u8(1);
    variable.string("x");
    variable.f64(55);
    wire::Writer rights;     // the rights of player 9
    rights.u8(3);
    rights.u8(2);
    std::vector<uint8_t> bytes = frame(wire::msg_player_cache, define);
    append(bytes, frame(wire::msg_sync_once, unsynced));
    append(bytes, frame(wire::msg_player_variable, variable));
    append(bytes, frame(wire::msg_player_rights, rights));
    f.game.debug_mode = true;
    f.receive(bytes);
    // Parses without a full protocol step, so the debug lines and dialogs compared here come from
    // the receive path.
    XRelay_parse(*f.orb, 0);
    EXPECT_NE(std::find(f.debug.begin(), f.debug.end(), "Ignored a sync of an object that is not synced: 4"),
              f.debug.end());
    const auto errors = f.errors();
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "Server is sending corrupt player info (variables): Player does not exist (id = 9)"),
              errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Server is sending corrupt admin info"), errors.end());
    // For a player with a record, message 51 sets the rights and shows nothing.
    f.orb->__player.add(9);
    // Dialogs from the first batch stay in the list, so the check compares counts before and after
    // instead of expecting an empty list.
    const size_t shown = f.errors().size();
    f.receive(frame(wire::msg_player_rights, rights));
    XRelay_parse(*f.orb, 0);
    EXPECT_EQ(f.orb->__player.at(9).admininfo, 2);
    EXPECT_EQ(f.errors().size(), shown);
    // Without the record gone, the second pass would take the branch that stores the rights, and
    // its silence would say nothing about the switches.
    f.orb->__player.erase(9);

    // Both switches go off before the same bytes are sent again, so any new line or dialog would
    // come from a path that ignores them.
    f.orb->__debugging = 0;
    f.game.debug_mode = false;
    const size_t lines = f.debug.size(), dialogs = f.errors().size();
    f.receive(bytes);
    XRelay_parse(*f.orb, 0);
    EXPECT_EQ(f.debug.size(), lines);
    EXPECT_EQ(f.errors().size(), dialogs);
    EXPECT_EQ(f.orb->__socket_connected, 1) << "nothing in them was a bad frame";
}

// Each row puts a good message 56 behind the bad frame. Had parsing gone on, the value 1234 would
// have changed __subtract_time from 0.
TEST(OrbDispatch, BadFramesDropTheConnectionAndNothingAfterThem) {
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    wire::Writer big_hdr;
    // Only the size and the id are built, not 5000 bytes of frame. The step therefore has to
    // reject it on the size alone; waiting for the rest would leave the connection up.
    wire::write_size_varint(big_hdr, 5000);
    std::vector<uint8_t> beyond_cap = big_hdr.take();
    beyond_cap.push_back(56);
    wire::Writer short_time;
    // The frame is well formed, but message 56 carries an s32 and this payload is a u16, so the
    // fault shows up only when the handler reads it.
    short_time.u16(1);
    wire::Writer undefined_player;
    undefined_player.u8(0);
    undefined_player.u8(9);
    undefined_player.string("who");
    wire::Writer undefined_name;
    undefined_name.u8(7);
    const Row rows[] = {
        {"size 0", {0x00, 0x02, 0x01}},
        {"size beyond the frame cap", beyond_cap},
        {"a field past the frame end", frame(56, short_time)},
        {"a player index never defined", frame(5, undefined_player)},
        {"a variable name index never defined", frame(6, undefined_name)},
    };
    for (const Row& row : rows) {
        OrbFixture f;
        f.configure();
        // Lowered before the bytes arrive, so that the size of 5000 lies above the cap while the
        // short frames stay below it.
        f.orb->config.frame_cap = 1000;
        auto bytes = row.bytes;
        wire::Writer t;
        t.s32(1234);
        append(bytes, frame(56, t));
        f.receive(bytes);
        XRelay_step(*f.orb, 0);
        EXPECT_EQ(f.orb->__socket_connected, 0) << row.what;
        EXPECT_EQ(f.orb->lost_count, 1) << row.what;
        EXPECT_EQ(f.orb->__subtract_time, 0) << row.what << ": the frame after a bad one is not handled";
        EXPECT_EQ(f.orb->_rr.pos, 0u) << row.what;
        // Must be an ASSERT, since calling back() on an empty queue is undefined.
        ASSERT_FALSE(f.orb->__actions.empty()) << row.what;
        EXPECT_EQ(f.orb->__actions.back().type, action_disconnect) << row.what;
    }
}

TEST(OrbDispatch, PingIsAnsweredWithAnEmptyMessage100) {
    OrbFixture f;
    f.configure();
    f.step();
    // Drops whatever the first step sent, so the comparison below sees just the answer to the
    // ping.
    f.sockets->sent.clear();
    wire::Writer p;
    p.u8(10);
    f.receive(frame(101, p));
    XRelay_step(*f.orb, 0);
    EXPECT_EQ(orb_info_ping(*f.orb), 798);
    // The size byte counts itself and the id, giving 2, and 0x64 is 100. The answer is already
    // sent when the step that parsed the ping returns.
    EXPECT_EQ(f.sockets->sent, (std::vector<uint8_t>{0x02, 0x64}));
}

// The size in the header is enough to step over the ten payload bytes. If they were not skipped
// exactly, message 1 behind them would not be found.
TEST(OrbDispatch, UnknownIdIsSkippedAndTheNextFrameHandled) {
    OrbFixture f;
    f.configure();
    wire::Writer junk;
    junk.chars("0123456789");
    auto bytes = frame(150, junk);
    append(bytes, frame(1));
    f.receive(bytes);
    XRelay_step(*f.orb, 0);
    EXPECT_EQ(f.orb->__connection_accepted, 1);
    EXPECT_EQ(f.orb->__socket_connected, 1);
}

// No player or instance record exists here, yet both actions must be queued so that callbacks
// still run.
TEST(OrbDispatch, RecordlessMessagesStillQueueTheirActions) {
    OrbFixture f;
    f.configure();
    wire::Writer def, logout, destroy;
    def.u8(4);
    def.player_id(44);
    logout.u8(1);
    logout.u8(4);
    destroy.u16(5);
    auto bytes = frame(140, def);
    append(bytes, frame(5, logout));
    append(bytes, frame(9, destroy));
    f.receive(bytes);
    XRelay_step(*f.orb, 0);
    ASSERT_EQ(f.orb->__actions.size(), 2u);
    EXPECT_EQ(f.orb->__actions[0].type, action_player_logout);
    // The logout names cache index 4; the action carries the player id 44 that message 140 tied to
    // it.
    EXPECT_EQ(f.orb->__actions[0].from, 44);
    EXPECT_EQ(f.orb->__actions[1].type, action_instance_destroy);
    // The u16 5 from the wire arrives in the action as 1000005, that is 1000000 higher.
    EXPECT_EQ(f.orb->__actions[1].args[0].value.number(), 1000005);
    EXPECT_EQ(f.orb->__actions[1].args[1].value.number(), -4);
}

TEST(OrbDispatch, BlockContentOfLengthMinusOneKeepsTheBuffer) {
    OrbFixture f;
    f.configure();
    OrbBlock b;
    b.id = 3;
    b.buffer.bytes = {'o', 'l', 'd'};
    b.requested = 1;   // an open waits for this content
    f.orb->__bdb_cache[3] = b;
    wire::Writer m;
    m.s32(3);
    // Length -1 is followed by no content. It finishes the pending open with the old three bytes
    // in place, whereas a length of 0 would be a different answer.
    m.s32(-1);
    f.receive(frame(75, m));
    XRelay_step(*f.orb, 0);
    EXPECT_EQ(f.orb->__bdb_cache[3].opened, 1);
    EXPECT_EQ(f.orb->__bdb_cache[3].buffer.bytes, (std::vector<uint8_t>{'o', 'l', 'd'}));
    ASSERT_EQ(f.orb->__actions.size(), 1u);
    EXPECT_EQ(f.orb->__actions[0].type, action_bdb_opened);
}

TEST(OrbDispatch, KickLogsOutBeforeTheKickCallbackRuns) {
    OrbFixture f;
    f.configure();
    // Starts at -1 so that a callback that never ran cannot pass for one that saw 0.
    int logged_in_at_callback = -1;
    std::string reason;
    const ScriptRef s = f.orb->scripts.add("on_kick", [&](const ScriptCall& c) {
        logged_in_at_callback = f.orb->__loggedin;
        reason = c.args.at(0).to_string();
        return rt::Value(0.0);
    });
    orb_script_set_kick(*f.orb, s);
    wire::Writer login, kick;
    login.u8(1);
    kick.u8(4);
    kick.string("go away");
    // Login and kick arrive together. Without the login first, __loggedin would be 0 anyway and
    // the check would prove nothing.
    auto bytes = frame(2, login);
    append(bytes, frame(255, kick));
    f.receive(bytes);
    f.step();
    EXPECT_EQ(logged_in_at_callback, 0);
    EXPECT_EQ(reason, "go away");
    EXPECT_EQ(orb_status(*f.orb), 4);
}

TEST(OrbDispatch, FatalMessageEndsTheGameAfterItsDialog) {
    OrbFixture f;
    f.configure();
    wire::Writer m;
    m.string("server is closing");
    f.receive(frame(254, m));
    f.step();
    EXPECT_TRUE(f.dialogs->fatal_shown());
    EXPECT_EQ(f.errors().back(), "server is closing");
    // The step shows the dialog; the end of the game is checked after a further game frame.
    f.game.frame();
    EXPECT_TRUE(f.game.ended());
}

TEST(OrbDispatch, QueuedLoginRunsInTheFirstConnectedStep) {
    OrbFixture f;
    int runs = 0;
    // The hook counts runs instead of logging in, so the test sees when the queued script is taken
    // and that it is taken once.
    f.orb->hooks.XRelay_login_execute = [&](Orb&) { ++runs; };
    f.configure();
    XRelay_script_push(*f.orb, script_queued_login);
    f.step();
    EXPECT_EQ(runs, 0) << "not connected yet";
    f.receive(frame(1));
    f.step();
    EXPECT_EQ(runs, 1);
    // A further connected step must not run the login again, which shows that the entry left the
    // queue.
    f.step();
    EXPECT_EQ(runs, 1);
}

// With speed 2 and direction 0, x grows by 2 per step, just as a receiver would predict. Twelve
// such steps give three sends, one in four.
TEST(OrbDispatch, PredictableOwnMovesGoOutEveryFourthStep) {
    OrbFixture f;
    f.configure();
    Orb& o = *f.orb;
    o.__loggedin = 1;
    f.receive(frame(1));
    XRelay_step(o, 0);
    int sends = 0;
    for (int i = 1; i <= 12; ++i) {
        XRelay_variable_player_set_real(o, "speed", 2);
        XRelay_variable_player_set_real(o, "direction", 0);
        XRelay_variable_player_set_real(o, "x", 2.0 * i);
        f.sockets->sent.clear();
        XRelay_step(o, 0);
        // Byte 0 is the size and byte 1 the id of the first frame sent, as long as the size fits
        // in one byte. Since sent is cleared in each round, a step counts at most once.
        if (!f.sockets->sent.empty() && f.sockets->sent.size() > 1 && f.sockets->sent[1] >= 190) ++sends;
    }
    EXPECT_EQ(sends, 3);
}

TEST(OrbDispatch, LoginAnswerIsSuccessOnlyForStatus1) {
    struct Row {
        std::vector<uint8_t> payload;
        int before;
        int code;
        int loggedin;
    };
    // Each row starts with the status byte. Status 1 resets the old error 3 to 0, status 0 brings
    // its own code 5, and status 2 keeps an earlier code such as 7 but turns 0 into 10.
    const Row rows[] = {
        {{1}, 3, 0, 1},
        {{0, 5}, 0, 5, 0},
        {{2, 's', 0}, 0, 10, 0},   // a stale 0 is not handed on as a success
        {{2, 's', 0}, 7, 7, 0},
    };
    for (const Row& row : rows) {
        OrbFixture f;
        f.configure();
        f.orb->__login_error = row.before;
        wire::Writer w;
        // Written byte by byte, so a row controls the exact payload, including the closing 0 after
        // the s.
        for (uint8_t b : row.payload) w.u8(b);
        f.receive(frame(2, w));
        XRelay_step(*f.orb, 0);
        EXPECT_EQ(f.orb->__login_error, row.code);
        EXPECT_EQ(f.orb->__loggedin, row.loggedin);
        ASSERT_EQ(f.orb->__actions.size(), 1u);
        EXPECT_EQ(f.orb->__actions[0].type, action_login_result);
    }
}
