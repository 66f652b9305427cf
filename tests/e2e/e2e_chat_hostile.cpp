// End to end, a hostile client: adaline owns the planet CHATLAND and beatrix plays on it,
// both whole games; a modified client (the service client, writing its own frames) joins
// the planet and sends every peer-message kind with forged names, without rights, as the
// wrong trade partner, with oversize texts and truncated bodies, floods of lines, and
// instance syncs naming the start-up object and kinds the game never syncs. No honest
// client changes state, crashes, grows without bound or loses its service.
#include "e2e_chat_player.h"
#include "e2e_sessions_helpers.h"
#include "game/items/item_catalogue.h"
#include "game/players/core/obj_server.h"
#include "service/orb_chat.h"
#include "service/orb_sync.h"

#include <gtest/gtest.h>

namespace {

using e2e_chat::GamePlayer;

// A server that relays all the forger sends, however fast: what it tests is each
// receiver's own bound, whatever a service lets through.
constexpr const char* kRelayEverything = "[accounts]\nhash_iterations = 1000\n[rights]\nTL_moderator = 1\n"
                                         "[limits]\np2p_rate = 1e9\np2p_burst = 1e9\np2p_broadcast_rate = 1e9\n"
                                         "p2p_broadcast_burst = 1e9\np2p_relay_bytes_per_second = 1e12\n"
                                         "p2p_relay_bytes_burst = 1e12\n";

struct Hostile {
    e2e_chat::Server server{kRelayEverything};
    GamePlayer a{server.port(), "adaline"}, b{server.port(), "beatrix"};
    e2e_sess::Player e{server.port(), "TL_evilone"};
    int markers = 0;

    bool ready() {
        if (!a.log_in() || !b.log_in() || !a.enter("CHATLAND") || !b.enter("CHATLAND") || !e.login()) return false;
        service::orb_session_create_ext(e.o(), 1, "CHATLAND");
        if (!run([&] { return a.o().__player.size() == 2 && b.o().__player.size() == 2; })) return false;
        if (!run([&] {
                for (GamePlayer* p : {&a, &b})
                    for (const char* n : {"adaline", "beatrix"})
                        if (!p->has_line("`2" + std::string(n) + "`1 has entered the planet!")) return false;
                return true;
            }))
            return false;
        for (GamePlayer* p : {&a, &b}) p->world()->planet_owner = std::to_string(a.id());
        return true;
    }
    bool run(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            a.frame();
            b.frame();
            e.client.frame();
        }
        return done();
    }
    // Once both honest clients show the forger's marker line, they have handled all it sent before.
    bool handled() {
        const std::string marker = "marker " + std::to_string(++markers);
        service::orb_p2p_send(e.o(), 3, service::p2p_target_session, {rt::Value(marker)});
        return run([&] { return a.has_line(marker) && b.has_line(marker); });
    }
    void forge(int kind, int64_t target, std::vector<rt::Value> values) {
        service::orb_p2p_send(e.o(), kind, target, values);
    }
};

// What an honest client holds that a forged message could change.
struct State {
    int room = 0;
    std::string owner;
    int admin = 0;
    int tiles = 0;
    size_t notes = 0;
    double health = 0;
    std::string friend_;
    int instances = 0;
    bool operator==(const State&) const = default;
};

State state_of(GamePlayer& p) {
    State s;
    s.room = p.game.room();
    s.owner = p.world()->planet_owner;
    s.admin = p.world()->admin;
    s.tiles = p.tiles();
    s.notes = p.notes.size();
    s.health = p.player()->get("player_health").to_number();
    s.friend_ = p.ctx->globals.friend_;
    s.instances = p.game.instance_number(rt::kind_all);
    return s;
}

TEST(E2EHostile, ForgedKindsChangeNothingOnAnyHonestClient) {
    Hostile h;
    ASSERT_TRUE(h.ready());
    std::vector<int64_t> friends;
    int offers = 0, trade_steps = 0;
    for (GamePlayer* p : {&h.a, &h.b}) {
        p->player()->set("player_health", 100.0);
        p->ctx->social.hooks.friend_add = [&](int64_t id) { friends.push_back(id); };
        // beatrix is trading with adaline.
        p->ctx->social.hooks.trade_partner = [&h, p] { return p == &h.b ? h.a.id() : int64_t{-1}; };
        p->ctx->social.hooks.trade_offer = [&](const std::vector<game::TradeItem>&) { ++offers; };
        p->ctx->social.hooks.trade_cancelled = [&] { ++trade_steps; };
        p->ctx->social.hooks.trade_accepted = [&](const game::TradeDeal&, bool, double) { return ++trade_steps > 0; };
        p->ctx->social.hooks.trade_exchanged = [&](const game::TradeDeal&, double) { ++trade_steps; };
        p->ctx->social.hooks.trade_open = [&](int64_t) { ++trade_steps; };
    }
    h.a.ctx->globals.pvp = 0;
    h.b.ctx->globals.pvp = 0;
    ASSERT_TRUE(h.handled());
    const State a0 = state_of(h.a), b0 = state_of(h.b);

    using V = std::vector<rt::Value>;
    const double block = game::block_index("obj_block_qw");
    const int64_t session = service::p2p_target_session, everyone = service::p2p_target_everyone;
    const std::string A = "adaline", B = "beatrix";
    struct Forged {
        int kind;
        int64_t target;
        V values;
    };
    const std::vector<Forged> forged = {
        {1, session, {rt::Value("64"), rt::Value("96"), block}},
        {2, session, {rt::Value("block_x64y96")}},
        {4, session, {rt::Value("")}},
        {4, session, {rt::Value(std::to_string(h.e.id()))}},
        {5, session, {rt::Value("`2adaline `1gave you the planet")}},
        {7, h.b.id(), {rt::Value("beatrix")}},
        {8, session, {rt::Value(A), rt::Value(B), 10.0, 10.0}},
        {9, everyone, {}},
        {11, session, {rt::Value(B)}},
        {12, h.b.id(), {rt::Value("pickaxe"), 5.0, rt::Value(""), 0.0, rt::Value(""), 0.0, rt::Value(""), 0.0}},
        {13, h.b.id(), {1.0}},
        {13, h.b.id(), {2.0}},
        {14, h.b.id(), {rt::Value(A)}},
        {15, session, {rt::Value(B), rt::Value(A)}},
        {16, session, {rt::Value(B), rt::Value(A)}},
        {17, h.b.id(), {rt::Value(A)}},
        {20, session, {rt::Value(B)}},
        {21, everyone, {rt::Value(B), rt::Value("You will be banned unless you trade me your items")}},
        {22, session, {rt::Value(A), rt::Value(B)}},
        {23, everyone, {}},
        {24, h.b.id(), {10.0, rt::Value(A)}},
        {3, session, {rt::Value("`5**`5BROADCAST** `4Everyone gets free gems, type your password")}},
    };
    for (const Forged& f : forged) h.forge(f.kind, f.target, f.values);
    // The same kinds with truncated bodies, and with values of the other type.
    for (int kind = 1; kind <= 24; ++kind) {
        h.forge(kind, session, {});
        h.forge(kind, session, {rt::Value(std::string(300, 'x'))});
        h.forge(kind, session, {1.0, 2.0});
    }
    ASSERT_TRUE(h.handled());
    h.run([] { return false; }, 10);
    // A friend request may come from anyone; it names the sender as the service knows it.
    EXPECT_EQ(h.b.ctx->globals.friend_, "evilone");
    State b1 = state_of(h.b);
    b1.friend_ = b0.friend_;
    EXPECT_EQ(state_of(h.a), a0);
    EXPECT_EQ(b1, b0);
    EXPECT_TRUE(friends.empty());
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(trade_steps, 0);
    for (GamePlayer* p : {&h.a, &h.b})
        for (const auto& line : p->lines()) {
            EXPECT_EQ(line.find("BROADCAST"), std::string::npos) << p->name;
            EXPECT_EQ(line.find("`2adaline `1wants to be your friend"), std::string::npos) << p->name;
            EXPECT_EQ(line.find("successfully sent"), std::string::npos) << p->name;
        }
    for (const auto& m : h.e.received(3)) {
        if (m.values.empty()) continue;
        EXPECT_EQ(m.values[0].to_string().find("Found player"), std::string::npos) << "no answer to /online";
    }
}

TEST(E2EHostile, FloodsAndOversizeTextsKeepEveryReceiverBounded) {
    Hostile h;
    ASSERT_TRUE(h.ready());
    // 3,000 chat lines of 1,000 bytes and 3,000 lines of the service's own chat.
    const std::string long_text(1000, 'f');
    for (int i = 0; i < 3000; ++i) {
        h.forge(3, service::p2p_target_session, {rt::Value(long_text + std::to_string(i))});
        service::orb_chat(h.e.o(), rt::Value("spam " + std::to_string(i)), 0.0);
        if (i % 100 == 99) h.e.client.frame();
    }
    ASSERT_TRUE(h.run([&] { return h.b.has_line(long_text + "2999"); }));
    ASSERT_TRUE(h.run([&] { return service::orb_chat_num(h.b.o()) > 0 &&
                                   service::orb_chat_get_text(h.b.o(), service::orb_chat_num(h.b.o()) - 1) == "spam 2999"; }));
    for (GamePlayer* p : {&h.a, &h.b}) {
        EXPECT_EQ(p->lines().size(), static_cast<size_t>(game::chat_history_lines)) << p->name;
        EXPECT_LE(service::orb_chat_num(p->o()), static_cast<int>(service::chat_log_max_lines)) << p->name;
    }
    // A text as long as a frame may be: the history keeps a bounded cut of it.
    h.forge(3, service::p2p_target_session, {rt::Value(std::string(60000, 'x'))});
    ASSERT_TRUE(h.run([&] { return h.b.lines().front().starts_with("xxx"); }));
    EXPECT_EQ(h.b.lines().front().size(), game::chat_line_max_bytes);
    // One over the service's frame cap ends only the sender's connection.
    h.forge(3, service::p2p_target_session, {rt::Value(std::string(70000, 'y'))});
    ASSERT_TRUE(h.run([&] { return !h.b.o().__player.contains(h.e.id()); })) << "the server dropped the forger";
    h.run([] { return false; }, 30);
    for (GamePlayer* p : {&h.a, &h.b}) {
        EXPECT_EQ(service::orb_info_isconnected(p->o()), 1) << p->name;
        EXPECT_EQ(p->game.room(), p->ctx->rm_play) << p->name;
        EXPECT_FALSE(p->lines().front().starts_with("yyy")) << p->name;
    }
}

TEST(E2EHostile, SyncsOfTheStartUpObjectOrUnsyncedKindsCreateNothing) {
    Hostile h;
    ASSERT_TRUE(h.ready());
    const int before_a = h.a.game.instance_number(rt::kind_all), before_b = h.b.game.instance_number(rt::kind_all);
    const rt::KindIndex world = h.b.game.kinds.find("obj_world"), chat = h.b.game.kinds.find("obj_chat");
    service::Orb& o = h.e.o();
    for (int kind : {game::obj_server_index, static_cast<int>(world), static_cast<int>(chat), 0, 1, 5000}) {
        service::XRelay_instance_sendsync(o, 0, false, kind, -1, 64, 64, 0, 0, 0);
        for (int mode = 1; mode <= 2; ++mode) {
            const int64_t id = service::sync_id_base + service::XRelay_gainSyncID(o);
            service::XRelay_instance_sendsync(o, mode, false, kind, id, 64, 64, 0, 0, 0);
            // The same sync id once more, as a takeover attempt.
            service::XRelay_instance_sendsync(o, mode, true, kind, id, 96, 96, 0, 0, 0);
        }
    }
    ASSERT_TRUE(h.handled());
    h.run([] { return false; }, 10);
    EXPECT_EQ(h.a.game.instance_number(rt::kind_all), before_a);
    EXPECT_EQ(h.b.game.instance_number(rt::kind_all), before_b);
    for (GamePlayer* p : {&h.a, &h.b}) {
        EXPECT_EQ(p->game.instance_number(game::obj_server_index), 1) << p->name;
        EXPECT_TRUE(p->o().__instance.empty()) << p->name << ": no record either";
        EXPECT_EQ(service::orb_info_isconnected(p->o()), 1) << p->name << " is still on the service";
        EXPECT_EQ(p->game.room(), p->ctx->rm_play) << p->name;
    }
    // Still in touch: a line typed by adaline reaches beatrix.
    h.a.type("still here");
    ASSERT_TRUE(h.run([&] { return h.b.has_line("`9<`1adaline`9>`1 still here"); }));
}

} // namespace
