// Publishing the own position: the prediction skip on steady paths, a stop sent at once,
// nothing while standing still, and the compact codec of wire/ on both ends.
#include "../service/orb_fixture.h"
#include "service/orb_players.h"
#include "service/orb_self.h"
#include "sync_test_support.h"
#include "wire/position.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orbtest;
using namespace service;

namespace {

class obj_me final : public rt::Instance {};
class obj_other final : public rt::Instance {};

// Sets up a connected, logged-in player 5 by writing the state directly instead of going through a
// login. One step runs before the socket is cleared, so the first position sent is not counted by
// the tests.
struct PositionFixture : OrbFixture {
    rt::KindIndex me, other;
    rt::Instance* player = nullptr;
    PositionFixture() {
        me = game.kinds.add<obj_me>("obj_me");
        other = game.kinds.add<obj_other>("obj_other");
        configure();
        receive(frame(wire::msg_connect));
        orb->__obj_player = me;
        orb->__obj_other_player = other;
        orb->__player_id = 5;
        orb->__loggedin = 1;
        player = game.instance_create(100, 100, me);
        step();
        sockets->sent.clear();
    }
    // The compact positions sent over the socket since the last call, decoded in turn.
    std::vector<wire::Position4> positions() {
        // The span looks into the socket's bytes, so they are cleared only after the last frame
        // has been decoded.
        std::vector<wire::Position4> out;
        std::span<const uint8_t> rest(sockets->sent);
        wire::FrameView f;
        while (!rest.empty() && wire::peek_frame(rest, 1u << 21, f) == wire::FrameStatus::complete) {
            if (wire::is_4d_compact(f.id)) {
                wire::Reader r(f.payload);
                // The id's offset from msg_4d_compact tells which fields follow. Fields left out
                // are taken from the previous target, so each message must be decoded, in order,
                // or later positions come out wrong.
                target = wire::read_compact4d(r, static_cast<uint8_t>(f.id - wire::msg_4d_compact), target);
                EXPECT_TRUE(r.ok() && r.at_end());
                out.push_back(target);
            }
            rest = rest.subspan(f.total);
        }
        sockets->sent.clear();
        return out;
    }
    wire::Position4 target;   // what a receiver holds
};

struct PathCase {
    double dx, dy;
    const char* what;
};

TEST(OwnPosition, ASteadyStraightPathSendsAtMostOneInFourFrames) {
    const PathCase cases[] = {
        {2, 0, "right"}, {0, -3, "up"}, {-1, 0, "left"}, {2, 2, "diagonal down-right"}, {1.5, -2.5, "steep"},
    };
    for (const PathCase& c : cases) {
        PositionFixture f;
        int sent = 0;
        std::vector<int> frames_with_send;
        for (int i = 0; i < 40; ++i) {
            f.player->x += c.dx;
            f.player->y += c.dy;
            f.step();
            if (!f.positions().empty()) {
                ++sent;
                frames_with_send.push_back(i);
            }
        }
        // The first frame of the motion and the first steady one may both send.
        EXPECT_LE(sent, 2 + 40 / 4) << c.what;
        // Starts at the third send, because the gap between the first two is free. The limit above
        // is 2 + 40 / 4 = 12 sends.
        for (size_t k = 2; k < frames_with_send.size(); ++k)
            EXPECT_GE(frames_with_send[k] - frames_with_send[k - 1], 4) << c.what << ": at most one in four";
        // Where a receiver that extrapolates the last message would be: on the path.
        // (A direction on the 22.5-degree grid sends the speed as a whole number.)
        EXPECT_NEAR(f.target.speed, std::hypot(c.dx, c.dy), 0.5) << c.what;
    }
}

TEST(OwnPosition, AStopGoesOutAtOnce) {
    PositionFixture f;
    for (int i = 0; i < 9; ++i) {
        f.player->x += 2;
        f.step();
    }
    // Drops the messages of the motion but still decodes them, so target is current and the next
    // call returns the stop alone.
    f.positions();
    f.step();   // standing still from here
    const auto sent = f.positions();
    ASSERT_EQ(sent.size(), 1u) << "the first still frame sends";
    EXPECT_EQ(sent[0].speed, 0);
    EXPECT_EQ(sent[0].x, f.player->x);
    for (int i = 0; i < 20; ++i) f.step();
    EXPECT_TRUE(f.positions().empty()) << "nothing more while standing";
}

TEST(OwnPosition, ATeleportIsSentAndCarriesNoDerivedSpeed) {
    PositionFixture f;
    // A normal step comes first, so the jump happens to a player already in motion.
    f.player->x += 2;
    f.step();
    f.positions();
    f.player->x += 150;
    f.step();
    const auto sent = f.positions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].x, f.player->x);
    EXPECT_EQ(sent[0].speed, 0) << "150 px is no motion the polyfill derives";
}

TEST(OwnPosition, ReceivedCompactPositionsMoveTheOtherPlayersTarget) {
    PositionFixture f;
    Orb& o = *f.orb;
    // One stream serves the whole test because its player cache has to persist: the definition of
    // 9 is written once for the client to learn, and later messages may refer back to it.
    synctest::ServiceStream s;
    wire::Writer presence;
    presence.u8(0);
    s.player(presence, 9);
    presence.string("TL_nine");
    s.frame(wire::msg_player_presence, presence);
    const wire::Position4 sent_pos{1001, 2001, 3, 90};
    wire::Writer body;
    s.player(body, 9);
    // Writes the chosen fields into the body and returns the number that is added to the base id,
    // so the body has to be written before the frame.
    const uint8_t n = wire::write_compact4d(body, wire::pos_all, sent_pos);
    s.frame(static_cast<uint8_t>(wire::msg_4d_compact + n), body);
    f.receive(s.take());
    f.step();
    ASSERT_TRUE(o.__player.contains(9));
    const OrbMotion& rec = o.__player.at(9).motion;
    EXPECT_EQ(rec.to_x, 1001);
    EXPECT_EQ(rec.to_y, 2001);
    // Speed and direction are compared with a tolerance because the compact form rounds them,
    // while x and y must arrive exactly.
    EXPECT_NEAR(rec.to_speed, 3, 0.0125);
    EXPECT_NEAR(rec.to_direction, 90, 0.05);
    EXPECT_EQ(rec.x, 1001) << "far from where it was shown: at once";
    // Only x changes: the receiver keeps its y.
    wire::Writer moved;
    s.player(moved, 9);
    // The mask selects x alone, so y has to come from what the receiver already holds.
    const uint8_t m = wire::write_compact4d(moved, wire::pos_x, {1010, 2001, 3, 90});
    s.frame(static_cast<uint8_t>(wire::msg_4d_compact + m), moved);
    f.receive(s.take());
    f.step();
    EXPECT_EQ(rec.to_x, 1010);
    EXPECT_EQ(rec.to_y, 2001);
    EXPECT_EQ(rec.last_xto, 1001);
    rt::Instance* avatar = nullptr;
    f.game.with(f.other, [&](rt::Instance& i) { avatar = &i; });
    ASSERT_NE(avatar, nullptr);
    EXPECT_GT(avatar->x, 1001) << "the avatar moves toward the new target";
    // The upper bound is 1019, which lets the smoothing lead the avatar up to 9 px past the target
    // at 1010.
    EXPECT_LE(avatar->x, 1010 + 3 * 3);
}

TEST(OwnPosition, OwnVariablesQueueOnlyChanges) {
    PositionFixture f;
    Orb& o = *f.orb;
    // Discards anything queued during setup, so the counts below start from zero.
    o.__self_changed.clear();
    orb_self_set(o, "hat", rt::Value("red"));
    orb_self_set(o, "hat", rt::Value("red"));
    EXPECT_EQ(o.__self_changed.size(), 1u);
    // The queue grows by one entry per change and not per variable: one for the hat and three for
    // the score make 4.
    for (double v : {1.0, 2.0, 3.0}) orb_self_set(o, "score", v);
    EXPECT_EQ(o.__self_changed.size(), 4u) << "three different numbers queue three entries";
    orb_self_set(o, "x", 10.0);
    EXPECT_FALSE(o.__self.contains("x")) << "x is the position";
    orb_self_set(o, "x", rt::Value("ten"));
    EXPECT_TRUE(o.__self.contains("x")) << "a text under the name x is an ordinary variable";
}

} // namespace
