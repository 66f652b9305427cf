// A connection's protocol without a socket: the connection request, the greeting,
// framing over any cut of the byte stream, bad frames, pings, version reports and
// sync windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "server/connection.h"
#include "server/hub.h"
#include "server_test_util.h"
#include "wire/variable_entry.h"

namespace {

using namespace server_test;
using Bytes = std::vector<uint8_t>;

struct Fixture {
    Fixture() : hub(server::Settings{}) {
        hub.clock_seconds = [this] { return now_s; };
        hub.steady_ms = [this] { return now_ms; };
        server::register_all_handlers(hub);
    }
    std::unique_ptr<server::Connection> connect() {
        return std::make_unique<server::Connection>(hub, "127.0.0.1", &link);
    }
    int64_t now_s = 1'700'000'000;
    int64_t now_ms = 5'000;
    server::Hub hub;
    RecordingLink link;
};

std::vector<Frame> output_frames(server::Connection& c) {
    Bytes out = c.take_output();
    auto frames = take_frames(out);
    EXPECT_TRUE(out.empty()) << "trailing bytes in the output";
    return frames;
}

TEST(ConnectionRequest, AcceptedAnswersOneTimeWindowLimits) {
    Fixture fx;
    auto c = fx.connect();
    const Bytes req = connection_request();
    c->receive(req);
    ASSERT_TRUE(c->is_open());
    const auto frames = output_frames(*c);
    ASSERT_EQ(ids_of(frames), (Bytes{1, 56, 25, 35}));
    EXPECT_TRUE(frames[0].payload.empty());
    wire::Reader time(frames[1].payload);
    EXPECT_EQ(time.s32(), static_cast<int32_t>(fx.now_s));
    wire::Reader window(frames[2].payload);
    const uint16_t start = window.u16();
    EXPECT_EQ(window.u16(), start + 999);
    wire::Reader limits(frames[3].payload);
    EXPECT_EQ(limits.s32(), fx.hub.settings().game_store_limit);
    EXPECT_EQ(limits.s32(), fx.hub.settings().player_store_limit);
    EXPECT_EQ(limits.u32(), 0u);
    EXPECT_TRUE(limits.ok() && limits.at_end());
}

TEST(ConnectionRequest, MismatchesAreRefusedWithATextAndClosed) {
    struct Row { const char* what; Bytes bytes; };
    const Row rows[] = {
        {"other protocol version", connection_request(2.0)},
        {"second byte not 1", connection_request(2.01, 0)},
        {"other game id", connection_request(2.01, 1, 7)},
        {"other handshake constant", connection_request(2.01, 1, 0, {0, 0, 0, 1})},
        {"ordinary frame first", frame(1, Bytes(49, 0))},
        {"short request", {0x05, 0x00, 0x01, 1, 2, 3, 4}},
        {"other id", {0x02, 0x00, 0x02, 0}},
        {"size 0", {0x00, 0x00}},
        {"huge size", {0xFF, 0xFF}},
    };
    for (const auto& row : rows) {
        Fixture fx;
        auto c = fx.connect();
        c->receive(row.bytes);
        EXPECT_TRUE(c->is_closed()) << row.what;
        EXPECT_EQ(fx.link.closes, 1) << row.what;
        const auto frames = output_frames(*c);
        ASSERT_EQ(ids_of(frames), (Bytes{254})) << row.what;
        wire::Reader r(frames[0].payload);
        EXPECT_FALSE(r.string().empty()) << row.what;
        EXPECT_EQ(fx.hub.connection_count(), 0u) << row.what;
    }
}

TEST(ConnectionRequest, SettingsDecideWhatMatches) {
    Fixture fx;
    fx.hub.settings().game_id = 42;
    fx.hub.settings().handshake = {1.5, 2.5, 3.5, 4.5};
    auto good = fx.connect();
    good->receive(connection_request(2.01, 1, 42, {1.5, 2.5, 3.5, 4.5}));
    EXPECT_TRUE(good->is_open());
    auto bad = fx.connect();
    bad->receive(connection_request());
    EXPECT_TRUE(bad->is_closed());
}

TEST(Framing, AnyCutOfTheStreamGivesTheSameAnswers) {
    // Request, then a version report, a ping reply and an unknown message, then another
    // version report: every split into two deliveries must give the same output.
    Bytes stream = connection_request();
    for (const Bytes& f : {frame(65, Bytes(8, 0)), frame(100), frame(250, {1, 2, 3}), frame(65, Bytes(8, 0))})
        stream.insert(stream.end(), f.begin(), f.end());
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        Fixture fx;
        auto c = fx.connect();
        c->receive(std::span(stream).first(cut));
        c->receive(std::span(stream).subspan(cut));
        ASSERT_TRUE(c->is_open()) << cut;
        EXPECT_EQ(ids_of(output_frames(*c)), (Bytes{1, 56, 25, 35, 66, 66})) << cut;
    }
    // And one byte at a time.
    Fixture fx;
    auto c = fx.connect();
    for (uint8_t b : stream) c->receive(std::span(&b, 1));
    EXPECT_EQ(ids_of(output_frames(*c)), (Bytes{1, 56, 25, 35, 66, 66}));
}

TEST(Framing, BadFramesCloseOnlyThatConnection) {
    struct Row { const char* what; Bytes bytes; };
    const Row rows[] = {
        {"size 0", {0x00}},
        {"size above the 64 KiB cap", {0x01, 0x01, 0x0A}},   // 16384 * 5 + ...
        {"five-byte varint", {0x01, 0x01, 0x01, 0x01, 0x02}},
        {"version report cut short", frame(65, {1, 2, 3})},
        {"name definition at index 1", frame(133, {1, 1, 0, 'a', 0xC0})},
        {"name definition cut", frame(134, {5, 9, 0, 'a'})},
        {"player definition cut", frame(140, {2, 1, 0})},
    };
    for (const auto& row : rows) {
        Fixture fx;
        auto victim = fx.connect();
        auto other = fx.connect();
        victim->receive(connection_request());
        other->receive(connection_request());
        (void)victim->take_output();
        (void)other->take_output();
        victim->receive(row.bytes);
        EXPECT_TRUE(victim->is_closed()) << row.what;
        EXPECT_TRUE(other->is_open()) << row.what;
        EXPECT_EQ(fx.hub.connection_count(), 1u) << row.what;
        other->receive(frame(65, Bytes(8, 0)));
        EXPECT_EQ(ids_of(output_frames(*other)), (Bytes{66})) << row.what;
    }
}

TEST(Framing, IndexUsedBeforeItsDefinitionIsABadFrame) {
    // A handler that reads a player reference and a variable entry, as the relay
    // families do; the receive tables refuse what the client never defined.
    Fixture fx;
    fx.hub.set_handler(3, [](server::Hub&, server::Connection& c, wire::Reader& r) {
        (void)c.player_table().read(r);
        (void)wire::read_variable(r, c.variable_table(wire::var_kind_self));
    });
    struct Row { const char* what; Bytes bytes; bool open; };
    const Row rows[] = {
        {"undefined player", frame(3, {9, 1, 1, 0, 'a', 0, 0, 0, 0, 0, 0, 0, 0}), false},
        {"defined player, inline variable",
         [] {
             Bytes b = frame(140, {9, 7, 0, 0, 0, 0, 0, 0, 0});
             const Bytes f = frame(3, {9, 1, 1, 0, 'a', 0, 0, 0, 0, 0, 0, 0, 0});
             b.insert(b.end(), f.begin(), f.end());
             return b;
         }(),
         true},
        {"defined player, undefined variable index",
         [] {
             Bytes b = frame(140, {9, 7, 0, 0, 0, 0, 0, 0, 0});
             const Bytes f = frame(3, {9, 5});
             b.insert(b.end(), f.begin(), f.end());
             return b;
         }(),
         false},
        {"defined player and variable",
         [] {
             Bytes b = frame(140, {9, 7, 0, 0, 0, 0, 0, 0, 0});
             const Bytes d = frame(133, {5, 1, 0, 'a', 0xC3});
             const Bytes f = frame(3, {9, 5});
             b.insert(b.end(), d.begin(), d.end());
             b.insert(b.end(), f.begin(), f.end());
             return b;
         }(),
         true},
    };
    for (const auto& row : rows) {
        auto c = fx.connect();
        c->receive(connection_request());
        c->receive(row.bytes);
        EXPECT_EQ(c->is_open(), row.open) << row.what;
    }
}

TEST(Ping, ValueCarriesTheLastRoundTrip) {
    struct Row { int64_t rtt; uint8_t id; uint8_t value; };
    const Row rows[] = {
        {0, 100, 0}, {30, 100, 10}, {767, 100, 255}, {768, 101, 0}, {798, 101, 10}, {5000, 101, 255},
    };
    for (const auto& row : rows) {
        Fixture fx;
        auto c = fx.connect();
        c->receive(connection_request());
        (void)c->take_output();
        c->send_ping(fx.now_ms);
        fx.now_ms += row.rtt;
        c->receive(frame(100));
        EXPECT_EQ(c->last_round_trip_ms(), row.rtt);
        (void)c->take_output();
        fx.now_ms += fx.hub.settings().ping_interval_ms;   // the next ping is due
        fx.hub.tick();
        const auto frames = output_frames(*c);
        ASSERT_EQ(frames.size(), 1u) << row.rtt;
        EXPECT_EQ(frames[0].id, row.id) << row.rtt;
        EXPECT_EQ(frames[0].payload, Bytes{row.value}) << row.rtt;
    }
}

TEST(Ping, UnaskedReplyAndUnansweredPings) {
    Fixture fx;
    auto c = fx.connect();
    c->receive(connection_request());
    fx.now_ms = 1000;
    c->receive(frame(100));   // nobody asked
    EXPECT_EQ(c->last_round_trip_ms(), 0);
    c->send_ping(1000);
    c->send_ping(3000);       // the first is still the one being timed
    fx.now_ms = 3200;
    c->receive(frame(100));
    EXPECT_EQ(c->last_round_trip_ms(), 2200);
    fx.now_ms = 3500;
    c->receive(frame(100));   // the second ping's reply was folded into the first
    EXPECT_EQ(c->last_round_trip_ms(), 2200);
}

// Connections made at different times are pinged once an interval each, from their own
// start: a tick pings those that are due, never every client at once.
TEST(Ping, EachConnectionIsPingedOnItsOwnPhase) {
    Fixture fx;
    const int64_t interval = fx.hub.settings().ping_interval_ms, start = fx.now_ms;
    std::vector<std::unique_ptr<server::Connection>> conns;
    std::vector<std::vector<int64_t>> pinged(4);
    for (int64_t t = start; t <= start + 3 * interval; t += fx.hub.tick_interval_ms()) {
        fx.now_ms = t;
        // One connection every quarter interval, in the first interval.
        if (conns.size() < 4 && t >= start + static_cast<int64_t>(conns.size()) * interval / 4) {
            conns.push_back(fx.connect());
            conns.back()->receive(connection_request());
            (void)conns.back()->take_output();
        }
        fx.hub.tick();
        int this_tick = 0;
        for (size_t k = 0; k < conns.size(); ++k) {
            const auto frames = output_frames(*conns[k]);
            if (frames.empty()) continue;
            EXPECT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0].id, 100);
            pinged[k].push_back(t);
            ++this_tick;
        }
        EXPECT_LE(this_tick, 1) << "at " << t - start;
    }
    for (size_t k = 0; k < conns.size(); ++k) {
        const int64_t made = start + static_cast<int64_t>(k) * interval / 4;
        ASSERT_GE(pinged[k].size(), 2u) << k;
        EXPECT_GE(pinged[k][0] - made, interval) << k;
        EXPECT_LT(pinged[k][0] - made, interval + fx.hub.tick_interval_ms()) << k;
        for (size_t i = 1; i < pinged[k].size(); ++i) {
            EXPECT_GE(pinged[k][i] - pinged[k][i - 1], interval) << k;
            EXPECT_LT(pinged[k][i] - pinged[k][i - 1], interval + fx.hub.tick_interval_ms()) << k;
        }
    }
}

TEST(Ping, ConnectionsWithoutARequestAreEndedAfterATimeout) {
    Fixture fx;
    auto idle = fx.connect();
    fx.hub.tick();
    EXPECT_FALSE(idle->is_closed());
    fx.now_ms += 10'001;
    fx.hub.tick();
    EXPECT_TRUE(idle->is_closed());
}

TEST(VersionReport, UpdateAnnouncedBySettings) {
    for (bool update : {false, true}) {
        Fixture fx;
        fx.hub.settings().update_available = update;
        auto c = fx.connect();
        c->receive(connection_request());
        (void)c->take_output();
        c->receive(frame(65, Bytes(8, 0)));
        EXPECT_EQ(ids_of(output_frames(*c)), (Bytes{static_cast<uint8_t>(update ? 65 : 66)}));
    }
}

TEST(SyncWindows, DistinctPerConnectionAndReusedAfterClose) {
    Fixture fx;
    std::vector<std::unique_ptr<server::Connection>> conns;
    std::vector<uint16_t> starts;
    for (int i = 0; i < server::kSyncWindows; ++i) {
        conns.push_back(fx.connect());
        conns.back()->receive(connection_request());
        const auto frames = output_frames(*conns.back());
        wire::Reader r(frames.at(2).payload);
        starts.push_back(r.u16());
    }
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(std::adjacent_find(starts.begin(), starts.end()), starts.end());
    EXPECT_EQ(starts.back(), (server::kSyncWindows - 1) * 1000);
    const int freed = conns[10]->sync_window;
    conns[10]->close("test");
    auto next = fx.connect();
    next->receive(connection_request());
    EXPECT_EQ(next->sync_window, freed);
}

TEST(Player, ReferencesAreDefinedBeforeUse) {
    Fixture fx;
    auto c = fx.connect();
    c->receive(connection_request());
    (void)c->take_output();
    wire::Writer body;
    c->write_player(body, 77);
    c->send(53, body);
    wire::Writer again;
    c->write_player(again, 77);
    c->send(53, again);
    const auto frames = output_frames(*c);
    ASSERT_EQ(ids_of(frames), (Bytes{140, 53, 53}));
    wire::PlayerIdDecodeTable table;
    wire::Reader d(frames[0].payload);
    ASSERT_TRUE(table.read_definition(d));
    wire::Reader use(frames[2].payload);
    EXPECT_EQ(table.read(use), 77);
}

TEST(Output, ABacklogBeyondTheLimitEndsTheConnection) {
    Fixture fx;
    fx.hub.settings().max_output_bytes = 4096;
    auto c = fx.connect();
    c->receive(connection_request());
    const Bytes big(1000, 0);
    for (int i = 0; i < 5; ++i) c->send(60, big);
    EXPECT_TRUE(c->is_closed());
    EXPECT_FALSE(c->has_output());
}

} // namespace

namespace {

TEST(Hub, EveryEndRunsTheClosedHookOnceAndForgetsThePlayer) {
    struct Row { const char* what; void (*end)(server::Connection&); };
    const Row rows[] = {
        {"bad frame", [](server::Connection& c) { c.receive(Bytes{0x00}); }},
        {"socket closed", [](server::Connection& c) { c.transport_closed("eof"); }},
        {"shutdown", [](server::Connection& c) { c.close("stop"); }},
        {"destroyed while open", nullptr},
    };
    for (const auto& row : rows) {
        Fixture fx;
        int closed_calls = 0;
        int64_t seen_player = 0;
        fx.hub.on_closed.push_back([&](server::Connection& c) {
            ++closed_calls;
            seen_player = c.player_id;
        });
        auto c = fx.connect();
        c->receive(connection_request());
        fx.hub.bind_player(*c, 42);
        EXPECT_EQ(fx.hub.find_player(42), c.get());
        if (row.end != nullptr) {
            row.end(*c);
            c->close("again");   // ending twice changes nothing
        }
        c.reset();
        EXPECT_EQ(closed_calls, 1) << row.what;
        EXPECT_EQ(seen_player, 42) << row.what;
        EXPECT_EQ(fx.hub.find_player(42), nullptr) << row.what;
        EXPECT_EQ(fx.hub.connection_count(), 0u) << row.what;
    }
}

} // namespace
