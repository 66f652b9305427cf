// The send path and the client's caches: golden bytes, partial and failed sends.
#include "orb_fixture.h"
#include "service/orb_actions.h"
#include "service/xrelay_framing.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orbtest;
using namespace service;

namespace {
std::vector<uint8_t> send_buffer(const Orb& o) {
    return {o.__send_buffer.bytes.begin(), o.__send_buffer.bytes.begin() + static_cast<std::ptrdiff_t>(o.__send_buffer.pos)};
}
std::vector<uint8_t> send_variable(Orb& o, const char* name, const rt::Value& v) {
    o.__send_buffer.rewind();
    XRelay_preparesend(o);
    XRelay_writevariable(o, o._b, var_kind_self, name, v, 0.01);
    XRelay_send(o, 3);
    return send_buffer(o);
}
} // namespace

TEST(OrbFraming, FirstSendOfAnOwnVariableGoesInline) {
    OrbFixture f;
    const std::vector<uint8_t> expected = {0x20, 0x03, 0x01, 0x04, 0x00, 'r', 'o', 'o', 'm',
                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40};
    EXPECT_EQ(send_variable(*f.orb, "room", 10.0), expected);
}

TEST(OrbFraming, VariableCacheGoesInlineThenDefinesThenUsesTheIndex) {
    OrbFixture f;
    Orb& o = *f.orb;
    send_variable(o, "room", 1000.0);
    // second use of the same name and type: definition (size (5 + 4) * 2, id 133, index 2, "room", type 0x02) then index + value
    const std::vector<uint8_t> second = {18, 133, 2, 4, 0, 'r', 'o', 'o', 'm', 0x02,   // definition
                                         0x08, 0x03, 2, 0xE8, 0x03};                   // frame: index 2, 1000
    EXPECT_EQ(send_variable(o, "room", 1000.0), second);
    const std::vector<uint8_t> third = {0x08, 0x03, 2, 0xD0, 0x07};
    EXPECT_EQ(send_variable(o, "room", 2000.0), third);
}

TEST(OrbFraming, PlayerIdDefinition) {
    OrbFixture f;
    Orb& o = *f.orb;
    XRelay_preparesend(o);
    XOrb_cache_player_write(o, o._b, 5);
    const std::vector<uint8_t> def = {0x14, 0x8C, 0x02, 0x05, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(send_buffer(o), def);
    ASSERT_EQ(o._b.size(), 1u);
    EXPECT_EQ(o._b.data()[0], 2);
    XOrb_cache_player_write(o, o._b, 5);
    EXPECT_EQ(send_buffer(o), def) << "a cached id is not defined again";
}

TEST(OrbFraming, LeastRecentlyUsedIndexIsReusedAfter254Keys) {
    OrbFixture f;
    Orb& o = *f.orb;
    auto define = [&](const std::string& name) {
        XRelay_preparesend(o);
        XRelay_writevariable(o, o._b, var_kind_global, name, 1.0, 0.01);
        XRelay_writevariable(o, o._b, var_kind_global, name, 1.0, 0.01);
    };
    for (int i = 0; i < 254; ++i) define("v" + std::to_string(i));
    // Every index is taken; v0 is the least recently used.
    XRelay_preparesend(o);
    EXPECT_EQ(XOrb_cache_variable_write(o, o._b, var_kind_global, "v1", 0xC1), 1);
    define("fresh");
    // v0 lost its index, but is still seen once: its next write defines it at once.
    const size_t before = o.__send_buffer.pos;
    XRelay_preparesend(o);
    EXPECT_EQ(XOrb_cache_variable_write(o, o._b, var_kind_global, "v0", 0xC1), 1);
    EXPECT_GT(o.__send_buffer.pos, before) << "a new definition frame";
    const size_t again = o.__send_buffer.pos;
    XRelay_preparesend(o);
    XOrb_cache_variable_write(o, o._b, var_kind_global, "v1", 0xC1);
    EXPECT_EQ(o.__send_buffer.pos, again) << "v1 was used recently and kept its index";
}

TEST(OrbFlush, SendsThatTakeNothingOrPartKeepTheRest) {
    OrbFixture f;
    f.configure();
    Orb& o = *f.orb;
    const size_t queued = o.__send_buffer.pos;
    f.sockets->send_script = {0};
    EXPECT_EQ(XRelay_flush(o), 1);
    EXPECT_EQ(o.__send_buffer.pos, queued) << "a would-block send keeps every byte";
    EXPECT_EQ(f.sockets->sends, 1) << "and does not spin";
    EXPECT_TRUE(o.__actions.empty()) << "and is no lost connection";
    f.sockets->send_script = {10};
    XRelay_flush(o);
    EXPECT_EQ(o.__send_buffer.pos, queued - 10);
    XRelay_flush(o);
    EXPECT_EQ(o.__send_buffer.pos, 0u);
    EXPECT_EQ(f.sockets->sent.size(), queued);
    EXPECT_EQ(f.sockets->sent[2], 1) << "the bytes arrive in order";
}

TEST(OrbFlush, FailedSendsQueueOneLostConnectionPerLoss) {
    OrbFixture f;
    f.configure();
    Orb& o = *f.orb;
    f.sockets->send_script = {-1, -1, -1};
    EXPECT_EQ(XRelay_flush(o), 0);
    XRelay_flush(o);
    XRelay_flush(o);
    EXPECT_EQ(f.sockets->sends, 1) << "nothing is sent on a connection known lost";
    EXPECT_EQ(o.__socket_connected, 0);
    EXPECT_EQ(o.lost_count, 1);
    EXPECT_EQ(o.__actions.size(), 1u);
    EXPECT_EQ(o.__actions.front().type, action_disconnect);
    EXPECT_GT(o.__send_buffer.pos, 0u) << "unsent bytes stay queued";
}

TEST(OrbFlush, SendBufferPastItsBoundCountsAsLostAndIsDropped) {
    struct Case {
        const char* label;
        bool connected;        // the connection still stands when the bound is passed
        int lost_expected;     // connection-lost actions queued by the bound
    };
    const Case cases[] = {
        {"the service stopped reading", true, 1},
        {"the connection was already lost", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OrbFixture f;
        f.configure();
        Orb& o = *f.orb;
        o.config.send_cap = 4096;
        if (!c.connected) {
            f.sockets->send_script = {-1};
            XRelay_flush(o);
            o.__actions.clear();
        }
        const int lost_before = o.lost_count;
        f.sockets->send_script.assign(200, 0);   // every send would block
        size_t most = 0;
        for (int i = 0; i < 200; ++i) {
            XRelay_preparesend(o);
            for (int j = 0; j < 100; ++j) o._b.u8(static_cast<uint8_t>(j));
            XRelay_send(o, 3);
            XRelay_flush(o);
            most = std::max(most, o.__send_buffer.pos);
        }
        EXPECT_LE(most, o.config.send_cap) << "never grows past its bound";
        EXPECT_EQ(o.lost_count - lost_before, c.lost_expected);
        EXPECT_EQ(static_cast<int>(o.__actions.size()), c.lost_expected) << "one loss, not one per send";
        EXPECT_EQ(o.__socket_connected, 0);
    }
}

namespace {
TEST(OrbFraming, ScaledIntegersGoThroughTheRepresentationOperations) {
    // A scaled integer's representation is the magnitude over the factor, its value
    // the representation times the factor.
    EXPECT_EQ(XOrb_ve_getRepresentation(XOrb_ve_getDivideFactor(2), 1, 15), 3);
    EXPECT_EQ(XOrb_ve_getOriginalValue(XOrb_ve_getDivideFactor(2), 1, 3), 15);
    EXPECT_EQ(XOrb_ve_getOriginalValue(XOrb_ve_getDivideFactor(9), 2, 257), 257000);
    // A factor index outside 0..14 has no factor: nothing is represented.
    EXPECT_EQ(XOrb_ve_getDivideFactor(15), 0);
    EXPECT_EQ(XOrb_ve_getRepresentation(0, 1, 15), 0);
    EXPECT_EQ(XOrb_ve_getOriginalValue(0, 1, 3), 0);
    // The codec writes and reads scaled integers through them: 7 at factor 2 is 3 (the
    // fraction dropped), and factor index 15 reads as 0.
    wire::Writer w;
    XOrb_ve_writeValue(w, 7.0, 0.01, 0x08);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w.data()[0], 3);
    const std::vector<uint8_t> factor15 = {0x78, 9};
    wire::Reader r(factor15);
    EXPECT_EQ(XOrb_ve_readValue(r, -1).to_number(), 0);
    EXPECT_TRUE(r.ok());
}
} // namespace
