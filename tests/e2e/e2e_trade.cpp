// End to end, trading between two whole games on one planet with the real server: ann asks
// ben with /trade, both fill their slots from the drawer with the count prompt, change them,
// and accept; the items move on both clients and in both stores on the server, and each
// side's "Trade" line reaches the server's remote log. A cancel, the partner leaving, an
// acceptance of an offer changed since (the race of the five frames before a change goes
// out), two acceptances at once, counts that are no whole number or more than is held, and
// an offer no longer held when the items move: none of them moves, loses or doubles an item.
// A trade also starts from the avatar's trade button and runs on the window's on-screen keys.
#include "../support/pixel_count.h"
#include "e2e_planet_player.h"
#include "game/players/login/login_screen.h"
#include "game/players/chat/obj_chat.h"
#include "game/players/avatars/obj_other_player.h"
#include "game/players/social/obj_trade.h"
#include "game/players/chat/on_command.h"
#include "game/players/chat/peer_kinds.h"
#include "game/players/social/trade_pending.h"
#include "game/planets/planet_lifecycle.h"
#include "runtime/app_runner.h"
#include "runtime/dialogs.h"
#include "runtime/services.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"
#include "service/orb_stores.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

namespace {

using e2e_planets::Player;
using e2e_planets::clicks::avatar_of;
using e2e_planets::run_all;
using e2e_support::Server;
using e2e_support::split;

constexpr const char* kBlock = "obj_block_qw";   // an ordinary block
constexpr const char* kCape = "cape";
constexpr const char* kHat = "santahat";
constexpr const char* kWings = "blue_wings";

const std::string accepted_line = "Other trader has accepted the trade, if the offer is right then click accept.";
const std::string frozen_line = "You can't change your offer anymore, other trader has already accepted this one";

using Held = std::map<std::string, double>;

Held held(Player& p, const std::vector<const char*>& keys) {
    Held h;
    for (const char* k : keys) h[k] = game::inventory_item_get(p.inventory(), rt::Value(k));
    return h;
}

// Cheap password hashing for the test accounts.
constexpr const char* kAccounts = "[accounts]\nhash_memory_kib = 8\nhash_passes = 1\n";

// Logs in to the account of the name (registering it first when asked), through the login
// screen's own result script; true once in rm_menu. Accounts keep their stores on the
// server, so a later login finds what a trade left there.
bool sign_in(Player& p, const std::string& name, bool first) {
    service::Orb& o = p.orb();
    if (!p.run_until([&] { return p.game.room() == p.ctx->rm_login && service::orb_info_isresponding(o) == 1; }))
        return false;
    if (first) {
        int registered = e2e_support::kNoAnswer;
        const auto done = o.scripts.add("test_register", [&](const service::ScriptCall& call) {
            registered = static_cast<int>(call.args.at(0).to_number());
            return rt::Value(0.0);
        });
        service::orb_register(o, name, "secret12", "secret12", name + "@planets.example", done);
        if (!p.run_until([&] { return registered != e2e_support::kNoAnswer; }) || registered != 1) {
            ADD_FAILURE() << name << ": registration answered " << registered;
            return false;
        }
    }
    service::orb_login_set_username(o, name);
    service::orb_login_set_password(o, "secret12");
    service::orb_login_execute(o, rt::Value(static_cast<double>(game::find_login_screen(p.game)->on_login_script)));
    return p.run_until([&] { return p.game.room() == p.ctx->rm_menu; });
}

// Two players on one planet, each with a few items, and what each was told.
struct Market {
    explicit Market(const std::string& server_config = {}) : server(kAccounts + server_config) {}
    Server server;
    Player a{server.port(), "anna"}, b{server.port(), "benny"};
    std::map<Player*, std::vector<std::string>> notes;
    const std::vector<const char*> keys = {kBlock, kCape, kHat, kWings};

    bool ready() {
        if (!sign_in(a, "TL_anna", true) || !sign_in(b, "TL_benny", true)) return false;
        for (Player* p : {&a, &b}) {
            auto shown = p->ctx->hooks.notify;
            p->ctx->hooks.notify = [this, p, shown](const std::string& text) {
                notes[p].push_back(text);
                if (shown) shown(text);
            };
        }
        game::inventory_item_set(a.inventory(), rt::Value(kBlock), rt::Value(10.0));
        game::inventory_item_set(a.inventory(), rt::Value(kCape), rt::Value(3.0));
        game::inventory_item_set(b.inventory(), rt::Value(kHat), rt::Value(5.0));
        game::inventory_item_set(b.inventory(), rt::Value(kWings), rt::Value(2.0));
        if (!a.create_and_enter("TRADEHALL") || !b.enter("TRADEHALL")) return false;
        // Each sees the other's published name, which the window watches.
        return run_all({&a, &b}, [&] {
            return service::orb_other_exists(a.orb(), b.id(), "username") == 1 &&
                   service::orb_other_exists(b.orb(), a.id(), "username") == 1;
        });
    }
    bool run(const std::function<bool()>& done, int frames = 3000) { return run_all({&a, &b}, done, frames); }
    void frames(int n) { run([] { return false; }, n); }

    game::obj_trade* window(Player& p) { return game::trade_window(p.game); }
    Player& other(Player& p) { return &p == &a ? b : a; }

    // ann asks ben; true once both windows are open with each other as partner.
    bool open() {
        game::chat_send(*a.ctx, rt::Value("/trade " + service::orb_self_name(b.orb())));
        return run([&] {
            return window(a) && window(b) && window(a)->otherid == b.id() && window(b)->otherid == a.id();
        });
    }
    static rt::ScriptedDialogs& dialogs(Player& p) {
        return *dynamic_cast<rt::ScriptedDialogs*>(p.game.platform().dialogs.get());
    }
    // One frame with the key pressed, one with it released.
    static void press(Player& p, int key) {
        p.game.input.key_down(key);
        p.frame();
        p.game.input.key_up(key);
        p.frame();
    }
    // Picks the key in the drawer, presses the slot's key and answers the count prompt.
    static void set_slot(Player& p, int slot, const std::string& key, const std::string& answer) {
        p.select(key);
        dialogs(p).answer(answer);
        press(p, rt::vk::f1 + slot - 1);
    }
    // Runs until the partner's window shows p's slots as p has them.
    bool seen_by_partner(Player& p) {
        return run([&] {
            game::obj_trade* mine = window(p);
            game::obj_trade* theirs = window(other(p));
            return mine && theirs && mine->alarm[0] < 0 && theirs->otheritem == mine->item;
        });
    }
    static void accept(Player& p) { press(p, rt::vk::f1 + 5); }
    static void cancel(Player& p) { press(p, rt::vk::f1 + 4); }
    bool both_closed() {
        return run([&] { return !window(a) && !window(b); });
    }
    static bool has_line(Player& p, const std::string& text) {
        auto* chat = dynamic_cast<game::obj_chat*>(p.game.instance_first(p.game.kinds.find("obj_chat")));
        if (!chat) return false;
        for (const auto& l : chat->messages)
            if (l == text) return true;
        return false;
    }
    bool noted(Player& p, const std::string& text) {
        for (const auto& n : notes[&p])
            if (n == text) return true;
        return false;
    }
    // What both hold together of every key: a trade moves items, it never makes or loses any.
    Held together() {
        Held h = held(a, keys);
        for (const auto& [k, n] : held(b, keys)) h[k] += n;
        return h;
    }
};

// The pixels of the GUI whose colour passes the test, in a rectangle of the screen.
int count_in(const rt::OffscreenCanvas& c, int x, int y, int w, int h, bool (*test)(rt::Color)) {
    return test_support::count_pixels(c, x, y, x + w, y + h, test);
}

// The listener's port, from the server's log line "remote log on 127.0.0.1:PORT, ...".
int remote_log_port(const Server& s) {
    const std::string log = s.log_text();
    const std::string mark = "remote log on 127.0.0.1:";
    const auto at = log.find(mark);
    return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + mark.size());
}

TEST(E2ETrade, OfferChangeAndAcceptMoveTheItemsOnBothClientsAndInBothStores) {
    Market m("[log]\nremote_port = 0\n");
    ASSERT_GT(m.server.port(), 0) << m.server.log_text();
    const int log_port = remote_log_port(m.server);
    ASSERT_GT(log_port, 0) << m.server.log_text();
    for (Player* p : {&m.a, &m.b}) p->ctx->settings.log_endpoint_host = "http://127.0.0.1:" + std::to_string(log_port);
    rt::HeadlessRunner screen(m.a.game);
    ASSERT_TRUE(m.ready());
    ASSERT_TRUE(m.open());
    EXPECT_TRUE(Market::has_line(m.a, "You are now trading with `2" + service::orb_self_name(m.b.orb()) + "`1."));
    EXPECT_EQ(m.a.ctx->globals.build, 0) << "no building while a trade window is open";

    // ann offers 4 blocks, then changes it to 6 and adds a cape; ben offers 2 hats.
    Market::set_slot(m.a, 1, kBlock, "4");
    ASSERT_TRUE(m.seen_by_partner(m.a));
    EXPECT_EQ(m.window(m.b)->otheritem[0], (game::TradeItem{kBlock, 4}));
    Market::set_slot(m.a, 1, kBlock, "6");
    Market::set_slot(m.a, 2, kCape, "1");
    Market::set_slot(m.b, 1, kHat, "2");
    ASSERT_TRUE(m.seen_by_partner(m.a));
    ASSERT_TRUE(m.seen_by_partner(m.b));
    EXPECT_EQ(m.window(m.b)->otheritem[0], (game::TradeItem{kBlock, 6}));
    EXPECT_EQ(m.window(m.b)->otheritem[1], (game::TradeItem{kCape, 1}));
    EXPECT_EQ(m.window(m.a)->otheritem[0], (game::TradeItem{kHat, 2}));
    EXPECT_TRUE(m.noted(m.a, "Other trader has updated their offer!"));
    // The item already in slot 1 does not go into a second slot; a tool goes into none.
    m.a.select(kBlock);
    Market::press(m.a, rt::vk::f1 + 2);
    m.a.select("break_tool");
    Market::press(m.a, rt::vk::f1 + 3);
    EXPECT_EQ(m.window(m.a)->item[2], game::TradeItem{});
    EXPECT_EQ(m.window(m.a)->item[3], game::TradeItem{});

    // ben accepts first: ann's offer is frozen, and ann sees it on the window.
    Market::accept(m.b);
    ASSERT_TRUE(m.run([&] { return m.window(m.a)->otheraccepted == 1; }));
    EXPECT_TRUE(Market::has_line(m.a, accepted_line));
    EXPECT_TRUE(Market::has_line(m.b, "Other's offer accepted, waiting for other trader to accept yours."));
    m.frames(3);
    // The trade window mid-trade, as ann sees it.
    std::filesystem::create_directories(PLANETS_SCREENSHOT_DIR);
    ASSERT_TRUE(screen.canvas().save_png(std::string(PLANETS_SCREENSHOT_DIR) + "/trade_window.png"));
    auto blue_panel = [](rt::Color c) { return c.b > 60 && c.b > c.r + 20 && c.r < 60; };
    auto red = [](rt::Color c) { return c.r > 150 && c.g < 110 && c.b < 110; };
    auto green = [](rt::Color c) { return c.g > 130 && c.r < 120 && c.b < 130; };
    auto white = [](rt::Color c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    rt::OffscreenCanvas& shot = screen.canvas();
    EXPECT_GT(count_in(shot, 20, 390, 300, 50, blue_panel), 3000) << "the own panel";
    EXPECT_GT(count_in(shot, 1076, 390, 300, 50, blue_panel), 3000) << "the partner's panel";
    EXPECT_GT(count_in(shot, 48, 520, 256, 64, red), 8000) << "the cancel button";
    EXPECT_GT(count_in(shot, 1104, 520, 256, 64, green), 8000) << "the accept button";
    // Filled cells show an icon, not the blank cell colour; every cell has its count in white.
    // The panel, the cells and the blank icon are all blue to black; the icons are not.
    auto not_panel = [](rt::Color c) { return c.r > c.b + 20 || c.g > c.b + 20; };
    EXPECT_GT(count_in(shot, 54, 454, 52, 52, not_panel), 400) << "the blocks' icon";
    EXPECT_GT(count_in(shot, 118, 454, 52, 52, not_panel), 400) << "the cape's icon";
    EXPECT_GT(count_in(shot, 1110, 454, 52, 52, not_panel), 400) << "the hats' icon";
    EXPECT_LT(count_in(shot, 182, 454, 52, 40, not_panel), 200) << "an empty own cell";
    for (double x : {48.0, 112.0, 176.0, 1104.0, 1168.0})
        EXPECT_GT(count_in(shot, static_cast<int>(x) + 40, 488, 22, 18, white), 8) << "the count of the cell at " << x;

    // While ben's acceptance stands, ann's slots do not change.
    const size_t asked = Market::dialogs(m.a).asked().size();
    Market::press(m.a, rt::vk::f1);
    EXPECT_TRUE(Market::has_line(m.a, frozen_line));
    EXPECT_EQ(Market::dialogs(m.a).asked().size(), asked) << "no count is asked for";
    EXPECT_EQ(m.window(m.a)->item[0], (game::TradeItem{kBlock, 6}));

    Market::accept(m.a);
    ASSERT_TRUE(m.both_closed());
    const Held a_after = held(m.a, m.keys), b_after = held(m.b, m.keys);
    EXPECT_EQ(a_after, (Held{{kBlock, 4}, {kCape, 2}, {kHat, 2}, {kWings, 0}}));
    EXPECT_EQ(b_after, (Held{{kBlock, 6}, {kCape, 1}, {kHat, 3}, {kWings, 2}}));
    m.frames(2);
    EXPECT_EQ(m.a.ctx->globals.build, 1);

    // Each side's line, own offer first, reaches the server's remote log.
    for (Player* p : {&m.a, &m.b}) dynamic_cast<rt::CurlHttp*>(p->game.platform().http.get())->wait_idle();
    m.frames(2);
    const std::string text = Server::read_file(m.server.data_dir() / "remote.log");
    const std::string game_id = rt::format_number(m.a.ctx->orb.config.game_id);
    const std::string ann_gives = "obj_block_qw6   cape1   0   0", ben_gives = "santahat2   0   0   0";
    std::vector<std::vector<std::string>> got;
    for (const std::string& line : split(text, '\n')) {
        auto fields = split(line, '\t');
        ASSERT_EQ(fields.size(), 5u) << line;   // the time, then the four fields
        fields.erase(fields.begin());
        got.push_back(fields);
    }
    std::sort(got.begin(), got.end());
    const std::vector<std::vector<std::string>> want = {
        {game_id, "Trade", service::orb_self_name(m.a.orb()), ann_gives + "    " + ben_gives},
        {game_id, "Trade", service::orb_self_name(m.b.orb()), ben_gives + "    " + ann_gives},
    };
    EXPECT_EQ(got, want) << text;

    // The stores on the server hold the same: each logs in afresh and finds it there.
    m.run([&] { return m.a.saves_done() && m.b.saves_done(); }, 200);
    m.frames(20);
    const int port = m.server.port();
    for (Player* p : {&m.a, &m.b}) {
        p->game.game_end();
        p->frame();
    }
    Player a2(port, "anna"), b2(port, "benny");
    ASSERT_TRUE(sign_in(a2, "TL_anna", false));
    ASSERT_TRUE(sign_in(b2, "TL_benny", false));
    EXPECT_EQ(held(a2, m.keys), a_after);
    EXPECT_EQ(held(b2, m.keys), b_after);
}

TEST(E2ETrade, ACancelOrThePartnerLeavingClosesBothWindowsAndMovesNothing) {
    Market m;
    ASSERT_TRUE(m.ready());
    const Held a0 = held(m.a, m.keys), b0 = held(m.b, m.keys);
    ASSERT_TRUE(m.open());
    Market::set_slot(m.a, 1, kCape, "2");
    Market::set_slot(m.b, 1, kWings, "1");
    ASSERT_TRUE(m.seen_by_partner(m.a));
    Market::accept(m.a);
    ASSERT_TRUE(m.run([&] { return m.window(m.b)->otheraccepted == 1; }));
    Market::cancel(m.b);
    ASSERT_TRUE(m.both_closed());
    EXPECT_TRUE(m.noted(m.b, "You canceled the trade"));
    EXPECT_TRUE(m.noted(m.a, "Other player has canceled the trade"));
    m.frames(10);
    EXPECT_EQ(held(m.a, m.keys), a0);
    EXPECT_EQ(held(m.b, m.keys), b0);

    // A second trade; ann has accepted when ben's game goes away.
    ASSERT_TRUE(m.open());
    Market::set_slot(m.a, 1, kCape, "2");
    Market::set_slot(m.b, 1, kWings, "1");
    ASSERT_TRUE(m.seen_by_partner(m.a));
    ASSERT_TRUE(m.seen_by_partner(m.b));
    Market::accept(m.a);
    m.frames(3);
    m.notes[&m.a].clear();
    m.b.game.game_end();
    m.b.frame();
    ASSERT_TRUE(run_all({&m.a}, [&] { return !m.window(m.a); }));
    m.a.frames(2);
    EXPECT_TRUE(m.noted(m.a, "You canceled the trade"));
    EXPECT_EQ(held(m.a, m.keys), a0);
    EXPECT_EQ(m.a.ctx->globals.build, 1) << "the local player builds again";
}

TEST(E2ETrade, AnAcceptanceOfAnOfferChangedSinceIsRefusedAndNothingIsDoubled) {
    Market m;
    ASSERT_TRUE(m.ready());
    const Held total = m.together();
    const Held a0 = held(m.a, m.keys), b0 = held(m.b, m.keys);
    ASSERT_TRUE(m.open());
    Market::set_slot(m.a, 1, kBlock, "5");
    Market::set_slot(m.b, 1, kHat, "1");
    ASSERT_TRUE(m.seen_by_partner(m.a));
    ASSERT_TRUE(m.seen_by_partner(m.b));

    // ben accepts, then changes his offer; ann accepts the old one within the five frames
    // before ben's new offer goes out.
    Market::accept(m.b);
    ASSERT_TRUE(m.run([&] { return m.window(m.a)->otheraccepted == 1; }));
    Market::set_slot(m.b, 2, kWings, "2");
    ASSERT_GT(m.window(m.b)->alarm[0], 0) << "ben's change has not gone out";
    Market::accept(m.a);
    ASSERT_NE(m.window(m.a), nullptr) << "ann's acceptance alone moves nothing";
    ASSERT_EQ(m.window(m.a)->otheritem[1], game::TradeItem{}) << "ann accepted before seeing the change";
    ASSERT_TRUE(m.seen_by_partner(m.b));
    m.frames(20);
    ASSERT_TRUE(m.window(m.a) && m.window(m.b)) << "the refused acceptance closed nothing";
    EXPECT_EQ(held(m.a, m.keys), a0);
    EXPECT_EQ(held(m.b, m.keys), b0);
    for (Player* p : {&m.a, &m.b}) {
        EXPECT_EQ(m.window(*p)->accepted, 0) << "the changed offer cleared both acceptances";
        EXPECT_EQ(m.window(*p)->otheraccepted, 0);
        EXPECT_EQ(m.window(*p)->freeze, 0) << "ann may answer the new offer";
    }

    // Both accept the new deal in the same frame: it moves once, on both sides alike.
    m.a.game.input.key_down(rt::vk::f1 + 5);
    m.b.game.input.key_down(rt::vk::f1 + 5);
    m.frames(1);
    m.a.game.input.key_up(rt::vk::f1 + 5);
    m.b.game.input.key_up(rt::vk::f1 + 5);
    ASSERT_TRUE(m.both_closed());
    m.frames(10);
    EXPECT_EQ(held(m.a, m.keys), (Held{{kBlock, 5}, {kCape, 3}, {kHat, 1}, {kWings, 2}}));
    EXPECT_EQ(held(m.b, m.keys), (Held{{kBlock, 5}, {kCape, 0}, {kHat, 4}, {kWings, 0}}));
    EXPECT_EQ(m.together(), total);
}

TEST(E2ETrade, CountsAreWholeHeldNumbersAndAreCheckedAgainWhenTheItemsMove) {
    Market m;
    ASSERT_TRUE(m.ready());
    const Held a0 = held(m.a, m.keys), b0 = held(m.b, m.keys);
    ASSERT_TRUE(m.open());
    // ann holds 10 blocks: a fraction, a negative count and 11 are refused; 0 empties.
    for (const char* refused : {"2.5", "-3", "11", "-0.5", "lots"}) {
        Market::set_slot(m.a, 1, kBlock, refused);
        EXPECT_EQ(m.window(m.a)->item[0], game::TradeItem{}) << refused;
    }
    Market::set_slot(m.a, 1, kBlock, "7");
    for (const char* refused : {"2.5", "-3", "11"}) {
        Market::set_slot(m.a, 1, kBlock, refused);
        EXPECT_EQ(m.window(m.a)->item[0], (game::TradeItem{kBlock, 7})) << refused << " keeps the count";
    }
    Market::set_slot(m.a, 1, kBlock, "0");
    EXPECT_EQ(m.window(m.a)->item[0], game::TradeItem{});
    Market::set_slot(m.a, 1, kBlock, "7");
    Market::set_slot(m.b, 1, kHat, "5");
    ASSERT_TRUE(m.seen_by_partner(m.a));
    ASSERT_TRUE(m.seen_by_partner(m.b));

    // ann no longer holds the 7 she offered (she deleted some): her acceptance is refused.
    game::inventory_item_set(m.a.inventory(), rt::Value(kBlock), rt::Value(6.0));
    Market::accept(m.a);
    EXPECT_EQ(m.window(m.a)->accepted, 0);
    EXPECT_TRUE(Market::has_line(m.a, "You no longer have every item of your offer."));

    // ben accepts, then gives two hats away before ann accepts: when the items would move,
    // ben's side finds it short and cancels, and nothing moves anywhere.
    game::inventory_item_set(m.a.inventory(), rt::Value(kBlock), rt::Value(10.0));
    Market::accept(m.b);
    ASSERT_TRUE(m.run([&] { return m.window(m.a)->otheraccepted == 1; }));
    game::inventory_item_set(m.b.inventory(), rt::Value(kHat), rt::Value(3.0));
    Market::accept(m.a);
    ASSERT_TRUE(m.both_closed());
    EXPECT_TRUE(Market::has_line(m.b, "You no longer have every item of your offer."));
    EXPECT_TRUE(m.noted(m.a, "Other player has canceled the trade"));
    m.frames(10);
    EXPECT_EQ(held(m.a, m.keys), a0);
    Held b_short = b0;
    b_short[kHat] = 3;
    EXPECT_EQ(held(m.b, m.keys), b_short);
}

// The ways the second accepter's room ends.
enum class Ending { leave_button, leave_command, kick, server_down, lost_connection, game_closed };

const char* ending_name(Ending e) {
    switch (e) {
    case Ending::leave_button: return "Leave";
    case Ending::leave_command: return "/leave";
    case Ending::kick: return "kick";
    case Ending::server_down: return "server down";
    case Ending::lost_connection: return "lost connection";
    case Ending::game_closed: return "game closed";
    }
    return "";
}

// Whether the server has ended every session of the account: as many logouts as logins
// in its log. A game's last message and a new game's login travel on two connections, and
// the server may read the second first.
bool every_session_ended(const Server& server, const std::string& account) {
    const std::string log = server.log_text();
    const auto count = [&](const std::string& mark) {
        int n = 0;
        for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) ++n;
        return n;
    };
    return count("logout: " + account + " on connection") == count("login: " + account + " (");
}

// What a fresh login of the account finds on the server, once its earlier sessions have
// ended there. A refused login reports the server's account lines.
Held held_on_server(const Server& server, const char* save, const std::string& account,
                    const std::vector<const char*>& keys) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!every_session_ended(server, account) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Player fresh(server.port(), save);
    if (!sign_in(fresh, account, false)) {
        std::string lines;
        std::istringstream log(server.log_text());
        for (std::string line; std::getline(log, line);)
            if (line.find(account) != std::string::npos) lines += line + "\n";
        ADD_FAILURE() << account << " did not log in again: responding " << service::orb_info_isresponding(fresh.orb())
                      << ", in the login room " << (fresh.game.room() == fresh.ctx->rm_login) << ", told \""
                      << fresh.notification() << "\"; the server's lines of the account:\n" << lines;
        return {};
    }
    fresh.frames(5);
    return held(fresh, keys);
}

// anna accepts first; benny accepts second, and `frames` frames later his room ends the
// given way. Whatever the frame, the trade has moved on both sides or on neither: the items
// of both together are what they were, each holds the old set or the new one, and the
// server keeps the same for both. Returns whether the trade moved.
bool second_accepter_leaves(Ending how, int frames) {
    SCOPED_TRACE(std::string(ending_name(how)) + ", " + std::to_string(frames) + " frames after both accepted");
    Market m(how == Ending::server_down ? "[rights]\nTL_warden = 1\n" : "");
    EXPECT_TRUE(m.ready());
    std::unique_ptr<Player> warden;
    if (how == Ending::server_down) {
        warden = std::make_unique<Player>(m.server.port(), "warden");
        EXPECT_TRUE(sign_in(*warden, "TL_warden", true));
    }
    const Held total = m.together();
    const Held a_old = held(m.a, m.keys), b_old = held(m.b, m.keys);
    Held a_new = a_old, b_new = b_old;
    a_new[kCape] -= 2, b_new[kCape] += 2, b_new[kWings] -= 1, a_new[kWings] += 1, b_new[kHat] -= 3, a_new[kHat] += 3;
    if (!m.open()) return false;
    Market::set_slot(m.a, 1, kCape, "2");
    Market::set_slot(m.b, 1, kWings, "1");
    Market::set_slot(m.b, 2, kHat, "3");
    EXPECT_TRUE(m.seen_by_partner(m.a));
    EXPECT_TRUE(m.seen_by_partner(m.b));
    Market::accept(m.a);
    EXPECT_TRUE(m.run([&] { return m.window(m.b) && m.window(m.b)->otheraccepted == 1; }));

    // benny's acceptance goes out in this frame; both have accepted.
    m.b.game.input.key_down(rt::vk::f1 + 5);
    m.b.frame();
    m.b.game.input.key_up(rt::vk::f1 + 5);
    for (int i = 0; i < frames; ++i) {
        m.a.frame();
        m.b.frame();
    }
    bool b_gone = false;
    switch (how) {
    case Ending::leave_button: game::on_option(m.b.game, "planet", 1); break;
    case Ending::leave_command: game::chat_send(*m.b.ctx, rt::Value("/leave")); break;
    case Ending::kick:
        service::orb_p2p_send(m.a.orb(), game::p2p_kick, service::p2p_target_session,
                              {rt::Value(service::orb_self_name(m.a.orb())), rt::Value(service::orb_self_name(m.b.orb()))});
        break;
    case Ending::server_down: service::orb_p2p_send(warden->orb(), game::p2p_server_down, m.b.id(), {}); break;
    case Ending::lost_connection:
        m.b.game.platform().sockets->destroy(m.b.orb().__socket);
        b_gone = true;
        break;
    case Ending::game_closed:
        m.b.game.game_end();
        m.b.frame();
        b_gone = true;
        break;
    }
    if (warden) warden->frames(3);   // its message goes out
    // The room ends (for a message, once it arrives), and everything in flight settles.
    if (!b_gone) {
        EXPECT_TRUE(m.run([&] { return m.b.game.room() != m.b.ctx->rm_play; }, 600)) << "benny's room ended";
        EXPECT_TRUE(m.run([&] { return !m.window(m.a) && !m.window(m.b); }, 600));
        // The mover's "exchanged" may still be on its way to benny on a busy machine.
        m.run([&] { return !game::trade_pending_read(*m.b.ctx).has_value(); }, 600);
        m.frames(30);
    } else {
        EXPECT_TRUE(run_all({&m.a}, [&] { return !m.window(m.a); }, 600));
        m.a.frames(30);
    }
    const bool moved = held(m.a, m.keys) == a_new;
    EXPECT_TRUE(moved || held(m.a, m.keys) == a_old) << "anna holds the old set or the new one";
    if (!b_gone) {
        const Held b_now = held(m.b, m.keys);
        EXPECT_EQ(b_now, moved ? b_new : b_old) << "benny holds the set that goes with anna's";
        EXPECT_EQ(m.together(), total);
        EXPECT_FALSE(game::trade_pending_read(*m.b.ctx).has_value()) << "nothing is left on record";
    }

    // Both log in afresh: the server holds the same, and benny's record is settled.
    m.run([&] { return m.a.saves_done(); }, 200);
    m.a.frames(20);
    if (!b_gone) {
        m.b.frames(20);
        m.b.game.game_end();
        m.b.frame();
    }
    m.a.game.game_end();
    m.a.frame();
    const Held a_stored = held_on_server(m.server, "anna2", "TL_anna", m.keys);
    const Held b_stored = held_on_server(m.server, "benny2", "TL_benny", m.keys);
    // A move that benny's login made (his game had gone) is on the server too.
    EXPECT_EQ(held_on_server(m.server, "benny3", "TL_benny", m.keys), b_stored);
    EXPECT_EQ(a_stored, moved ? a_new : a_old);
    EXPECT_EQ(b_stored, moved ? b_new : b_old);
    Held both = a_stored;
    for (const auto& [k, n] : b_stored) both[k] += n;
    EXPECT_EQ(both, total) << "items counted across both players";
    return moved;
}

// Each way a room ends, at each frame from the one of the second acceptance until the
// trade would have completed anyway.
void every_frame(Ending how) {
    bool seen_moved = false;
    for (int frames = 0; frames <= 8; ++frames) {
        const bool moved = second_accepter_leaves(how, frames);
        if (::testing::Test::HasFailure()) return;
        seen_moved = seen_moved || moved;
    }
    EXPECT_TRUE(seen_moved) << "the trade completes when the room ends late enough";
}

TEST(E2ETradeEnding, TheLeaveButton) { every_frame(Ending::leave_button); }
TEST(E2ETradeEnding, TheLeaveCommand) { every_frame(Ending::leave_command); }
TEST(E2ETradeEnding, AKick) { every_frame(Ending::kick); }
TEST(E2ETradeEnding, ServerDown) { every_frame(Ending::server_down); }
TEST(E2ETradeEnding, ALostConnection) { every_frame(Ending::lost_connection); }
TEST(E2ETradeEnding, TheGameClosed) { every_frame(Ending::game_closed); }

// A press and release of the left button at a point of the window (the GUI layer is the
// window's size here).
void tap_window(Player& p, double wx, double wy) {
    p.game.input.mouse_move(wx, wy);
    p.game.input.mouse_down(rt::MouseButton::left);
    p.frame();
    p.game.input.mouse_up(rt::MouseButton::left);
    p.frame();
}

// The same at a point of the room, through view 0.
void tap_room(Player& p, double x, double y) {
    const rt::View& v = p.game.views[0];
    tap_window(p, (x - v.x) * p.game.window_width / v.w, (y - v.y) * p.game.window_height / v.h);
}

TEST(E2ETrade, TheAvatarsTradeButtonAndTheOnScreenKeysDriveATrade) {
    Market m;
    rt::HeadlessRunner screen_a(m.a.game), screen_b(m.b.game);
    ASSERT_TRUE(m.ready());
    game::obj_other_player* benny = nullptr;
    ASSERT_TRUE(m.run([&] { return (benny = avatar_of(m.a, m.b)) != nullptr && !benny->username.empty(); }));
    // anna's info panel of benny is open (the editing tool's click opens it); she releases
    // on its trade button, and the answer opens her window too.
    m.a.select("break_tool");
    benny->show_info = 1;
    tap_room(m.a, benny->x, benny->y - 50);
    ASSERT_TRUE(m.run([&] { return m.window(m.a) && m.window(m.b); }));
    EXPECT_EQ(m.window(m.a)->otherid, m.b.id());
    EXPECT_EQ(m.window(m.b)->otherid, m.a.id());

    // benny taps his first cell with a hat in hand; anna taps her second cell with a cape.
    m.b.select(kHat);
    Market::dialogs(m.b).answer("1");
    tap_window(m.b, 48 + 32, 448 + 32);
    m.a.select(kCape);
    Market::dialogs(m.a).answer("2");
    tap_window(m.a, 112 + 32, 448 + 32);
    ASSERT_TRUE(m.seen_by_partner(m.a));
    ASSERT_TRUE(m.seen_by_partner(m.b));
    EXPECT_EQ(m.window(m.a)->item[1], (game::TradeItem{kCape, 2}));
    EXPECT_EQ(m.window(m.a)->otheritem[0], (game::TradeItem{kHat, 1}));
    // Both tap Accept.
    tap_window(m.a, 1104 + 128, 520 + 32);
    ASSERT_TRUE(m.run([&] { return m.window(m.b)->otheraccepted == 1; }));
    tap_window(m.b, 1104 + 128, 520 + 32);
    ASSERT_TRUE(m.both_closed());
    m.frames(5);
    EXPECT_EQ(held(m.a, m.keys), (Held{{kBlock, 10}, {kCape, 1}, {kHat, 1}, {kWings, 0}}));
    EXPECT_EQ(held(m.b, m.keys), (Held{{kBlock, 0}, {kCape, 2}, {kHat, 4}, {kWings, 2}}));
}

} // namespace
