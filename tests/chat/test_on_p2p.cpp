// The peer-message handler called as the service client calls it, with the sender's id
// and rights as the service stamps them: each kind's sender check, forged names and
// arguments, truncated bodies, and the pending removals of kind 2.
#include "chat_fixture.h"

#include "game/items/item_catalogue.h"
#include "game/planets/obj_world.h"
#include "game/players/chat/on_p2p.h"
#include "game/players/chat/peer_kinds.h"

#include <functional>

namespace {

using chat_test::ChatGame;
using V = std::vector<rt::Value>;

// Feeds peer messages straight into game::on_p2p and checks which ones may change this client.
// World wraps the chat fixture, adds two other players and replaces the social hooks with
// recorders, so a test reads the outcome from counters, notifications, chat lines, tiles and
// pending removals. State lasts for the life of a World, and many tests depend on it: a request, a
// lock or a grant has to come before the message that relies on it. Own id 5, bob and mod differ
// so that a wrong sender can be told apart.
constexpr int64_t me = 5, bob = 7, mod = 9;

// Tile numbers of the catalogue: an ordinary block, and the Land Lock.
const double block = game::block_index("obj_block_qw");
const double land_lock = game::block_index("obj_block_qj");

// A game seen from player 5, with counters for what the hooks were asked to do. The hooks capture
// this, so a World has to stay where it was built.
struct World {
    ChatGame g;
    int left = 0;
    int64_t partner = -1;
    std::vector<std::vector<game::TradeItem>> offers;
    std::vector<game::TradeDeal> deals;
    int cancelled = 0, accepted = 0, opened = 0;
    std::vector<int64_t> friends;
    World() {
        // Accounts carry the prefix "TL_", while chat lines and notifications show the bare name:
        // "TL_Bob" appears as "Bob".
        g.add_other(bob, "TL_Bob");
        g.add_other(mod, "TL_Mod");
        auto& h = g.ctx->social.hooks;
        h.planet_leave = [this] { ++left; };
        // Reports the recorded partner, with -1 for none. Since trade_open stores the partner in
        // the same variable, a trade opened by a message is visible to the sender check of the
        // next one.
        h.trade_partner = [this] { return partner; };
        h.trade_open = [this](int64_t p) {
            partner = p;
            ++opened;
        };
        h.trade_offer = [this](const std::vector<game::TradeItem>& o) { offers.push_back(o); };
        h.trade_cancelled = [this] { ++cancelled; };
        // Counts the acceptance and returns true in one step, as the counter is at least 1 after
        // the increment.
        h.trade_accepted = [this](const game::TradeDeal& d, bool, double) {
            deals.push_back(d);
            return ++accepted > 0;
        };
        h.friend_add = [this](int64_t id) { friends.push_back(id); };
    }
    void p2p(int kind, int64_t sender, double rights, const V& args) {
        game::on_p2p(*g.ctx, kind, sender, rights, args);
    }
    void owner(const std::string& o) { g.world()->planet_owner = o; }
    // The owner's grant of temporary access as the game store's push brings it (or takes it away).
    void grant(int64_t player, bool given) {
        // The key is built from the planet's name, its owner at the moment of the call and the
        // player. Set the owner first: a grant written under owner "7" is not found once the owner
        // is "5".
        const std::string key = std::string(game::access_section) + ">" +
                                game::access_grant_key(g.ctx->globals.planet_name, g.world()->planet_owner, player);
        if (given) g.ctx->orb.__ini_game[key] = rt::Value(1.0);
        else g.ctx->orb.__ini_game.erase(key);
    }
    // A removal is first noted under its tile code; the tile itself goes later, so tests ask for
    // the note and not for a lower tile count.
    bool pending(const std::string& code) { return g.ctx->planets.destroy_pending.contains(code); }
};

// Runs the same three changes, placing, removing and taking ownership, for senders with different
// claims to the planet. Each row expects all three to be accepted or all three to be refused.
TEST(OnP2p, PlanetChangesNeedASenderWithAccessHere) {
    struct Row {
        const char* what;
        std::string owner;    // of the planet
        int64_t sender;
        double rights;
        bool accepted;
    };
    const Row rows[] = {
        {"a player on a planet someone else owns", "5", bob, 0, false},
        {"a moderator anywhere", "5", bob, 1, true},
        {"the owner", "7", bob, 0, true},
        {"anyone on an unowned planet", "", bob, 0, true},
        {"a player unknown to the session on an owned planet", "5", 4242, 0, false},
    };
    for (const Row& r : rows) {
        World w;
        w.owner(r.owner);
        // The service's rights reach the world's own check through the client's table.
        w.g.ctx->orb.__player_rights[r.sender] = r.rights;
        // Counted after the world is set up, so tiles that already stand there do not matter.
        const int before = w.g.tiles();
        // A lock, so that the owner change after it counts where the lock was seen placed.
        w.p2p(game::p2p_block_place, r.sender, r.rights, {rt::Value("64"), rt::Value("96"), land_lock});
        EXPECT_EQ(w.g.tiles(), before + (r.accepted ? 1 : 0)) << r.what << ": kind 1";
        // The code names the cell where the lock was just placed. In a refused row no tile stands
        // there, and no removal may be noted either.
        w.p2p(game::p2p_block_destroy, r.sender, r.rights, {rt::Value("block_x64y96")});
        EXPECT_EQ(w.pending("block_x64y96"), r.accepted) << r.what << ": kind 2";
        // The sender names itself as owner. For bob the accepted result is "7"; a refused row must
        // keep the owner it began with.
        w.p2p(game::p2p_planet_owner, r.sender, r.rights, {rt::Value(std::to_string(r.sender))});
        EXPECT_EQ(w.g.world()->planet_owner, r.accepted ? std::to_string(r.sender) : r.owner) << r.what << ": kind 4";
    }
}

// The planet is unowned, so bob has access and a refusal can only come from the arguments: an
// unknown tile number, a fractional one, a negative x and a y far outside.
TEST(OnP2p, PlacementsNameATileNumberAndACellOfThePlanet) {
    World w;
    w.owner("");
    const V bad[] = {
        {rt::Value("64"), rt::Value("96"), 5.0},        // no tile kind has number 5
        {rt::Value("64"), rt::Value("96"), block + 0.5},
        {rt::Value("-32"), rt::Value("96"), block},
        {rt::Value("64"), rt::Value("99999"), block},
    };
    const int before = w.g.tiles();
    for (const V& args : bad) w.p2p(game::p2p_block_place, bob, 0, args);
    EXPECT_EQ(w.g.tiles(), before);
    w.p2p(game::p2p_block_place, bob, 0, {rt::Value("64"), rt::Value("96"), land_lock});
    // The lock allows one owner change, but this refused message does not use it up: the next one,
    // with bob's own id 7, still succeeds.
    w.p2p(game::p2p_planet_owner, bob, 0, {rt::Value("9")});
    EXPECT_EQ(w.g.world()->planet_owner, "") << "an owner other than the sender";
    w.p2p(game::p2p_planet_owner, bob, 0, {rt::Value("7")});
    EXPECT_EQ(w.g.world()->alarm[0], 5) << "the save timer";
    // Sent with rights 1 so that access cannot be the reason for the refusal; the text does not
    // have the form of a tile code.
    w.p2p(game::p2p_block_destroy, bob, 1, {rt::Value("../../etc")});
    EXPECT_TRUE(w.g.ctx->planets.destroy_pending.empty()) << "not a tile code";
}

// An owner change counts only after a lock placed (or, for "", broken) in this client's
// sight, once per lock, whatever access the sender has.
TEST(OnP2p, OwnerChangesComeOnlyFromALockSeenPlacedOrBroken) {
    // Follows one planet from unowned to owned by bob and back. Two tiles are used, an ordinary
    // block at 64,96 and the lock at 128,96, to show that only the lock counts in either
    // direction.
    World w;
    w.owner("");
    const std::string bob_id = std::to_string(bob);
    w.p2p(game::p2p_planet_owner, bob, 0, {rt::Value(bob_id)});
    EXPECT_EQ(w.g.world()->planet_owner, "") << "no lock was placed";
    w.p2p(game::p2p_planet_owner, mod, 1, {rt::Value(std::to_string(mod))});
    EXPECT_EQ(w.g.world()->planet_owner, "") << "a moderator without a lock either";
    w.p2p(game::p2p_block_place, bob, 0, {rt::Value("64"), rt::Value("96"), block});
    w.p2p(game::p2p_planet_owner, bob, 0, {rt::Value(bob_id)});
    EXPECT_EQ(w.g.world()->planet_owner, "") << "an ordinary block is no lock";
    w.p2p(game::p2p_block_place, bob, 0, {rt::Value("128"), rt::Value("96"), land_lock});
    w.p2p(game::p2p_planet_owner, bob, 0, {rt::Value(bob_id)});
    EXPECT_EQ(w.g.world()->planet_owner, bob_id) << "the lock was seen placed";
    // An empty owner gives the planet up, which asks for a broken lock just as taking it asks for
    // a placed one.
    w.p2p(game::p2p_planet_owner, bob, 0, {rt::Value("")});
    EXPECT_EQ(w.g.world()->planet_owner, bob_id) << "no lock was seen broken";
    w.p2p(game::p2p_block_destroy, bob, 0, {rt::Value("block_x64y96")});
    w.p2p(game::p2p_planet_owner, bob, 0, {rt::Value("")});
    EXPECT_EQ(w.g.world()->planet_owner, bob_id) << "the block removed was no lock";
    w.p2p(game::p2p_block_destroy, bob, 0, {rt::Value("block_x128y96")});
    w.p2p(game::p2p_planet_owner, bob, 0, {rt::Value("")});
    EXPECT_EQ(w.g.world()->planet_owner, "") << "the lock was seen broken";
    // The planet is unowned again and bob has access, so what is lacking is a fresh lock: the
    // earlier placement was spent on the first change.
    w.p2p(game::p2p_planet_owner, bob, 0, {rt::Value(bob_id)});
    EXPECT_EQ(w.g.world()->planet_owner, "") << "one placement, one owner change";
}

// The globals hold one tile code, here the latest, so the pending set is what keeps the first
// removal from being lost when a second arrives in the same frame.
TEST(OnP2p, TwoRemovalsInOneFrameRemoveBothTiles) {
    World w;
    w.p2p(game::p2p_block_destroy, me, 0, {rt::Value("block_x64y96")});
    w.p2p(game::p2p_block_destroy, me, 0, {rt::Value("wall_x96y96")});
    EXPECT_TRUE(w.pending("block_x64y96"));
    EXPECT_TRUE(w.pending("wall_x96y96"));
    EXPECT_EQ(w.g.ctx->globals.destroy, "wall_x96y96");
    EXPECT_EQ(w.g.server()->alarm[0], 3);
    // A tile placed again on the cell stays.
    w.p2p(game::p2p_block_place, me, 0, {rt::Value("64"), rt::Value("96"), block});
    // Placing a tile on the cell withdraws the noted removal, or the new tile would be removed in
    // its turn. The removal of the other cell stays noted.
    EXPECT_FALSE(w.pending("block_x64y96"));
    // Six frames are enough for the alarm of 3 to run out, after which both the set and the single
    // code are empty.
    for (int i = 0; i < 6; ++i) w.g.game.frame();
    EXPECT_FALSE(w.pending("wall_x96y96")) << "lapsed after three frames";
    EXPECT_EQ(w.g.ctx->globals.destroy, "");
}

// Sends each kind first from bob without rights, then from mod with them. The two forged
// broadcasts differ in colour codes and in a leading space, so the check must recognise the word
// behind either form.
TEST(OnP2p, ModeratorKindsNeedRights) {
    World w;
    w.p2p(game::p2p_warning, bob, 0, {rt::Value("me"), rt::Value("fake warning")});
    w.p2p(game::p2p_server_down, bob, 0, {});
    w.p2p(game::p2p_chat_line, bob, 0, {rt::Value("`5**`5BROADCAST** `4free gems")});
    w.p2p(game::p2p_chat_line, bob, 0, {rt::Value(" `4**BROADCAST** also fake")});
    EXPECT_TRUE(w.g.notes.empty());
    EXPECT_EQ(w.g.game.room(), w.g.ctx->rm_play);
    EXPECT_EQ(w.g.newest(), "");
    // The addressee is written "ME" while the player is "me": names in messages are compared
    // without regard to case.
    w.p2p(game::p2p_warning, mod, 1, {rt::Value("ME"), rt::Value("a real warning")});
    w.p2p(game::p2p_chat_line, mod, 1, {rt::Value("`5**`5BROADCAST** `4hello")});
    EXPECT_EQ(w.g.notes, std::vector<std::string>{"a real warning"});
    EXPECT_EQ(w.g.newest(), "`5**`5BROADCAST** `4hello");
    w.p2p(game::p2p_server_down, mod, 1, {});
    // The room change takes effect with the next frame, so the room is checked only after one has
    // run.
    w.g.game.frame();
    EXPECT_EQ(w.g.notes.back(), "Server is down");
    EXPECT_EQ(w.g.game.room(), w.g.ctx->rm_login);
}

// Starts on bob's planet with no access for this client. Messages from itself and from mod must do
// nothing, then the same kinds from the owner must work.
TEST(OnP2p, PullKickAndAccessComeFromPlayersWithAccessAndNeverFromOneself) {
    World w;
    w.owner("7");   // bob's planet
    w.g.ctx->globals.access = 0;
    // A starting value other than the 64 sent below, so that a pull wrongly obeyed would show.
    w.g.player()->set("target_x", 7.0);
    // From this client itself, and from a player without access: nothing.
    w.p2p(game::p2p_pull, me, 0, {rt::Value("me"), rt::Value("me"), 64.0, 64.0});
    // Claims to come from Bob, but the sender id is mod's, and the id decides.
    w.p2p(game::p2p_pull, mod, 0, {rt::Value("Bob"), rt::Value("me"), 64.0, 64.0});
    w.p2p(game::p2p_kick, mod, 0, {rt::Value("Bob"), rt::Value("me")});
    w.p2p(game::p2p_lock_access, mod, 0, {rt::Value("me")});
    EXPECT_TRUE(w.g.notes.empty());
    EXPECT_EQ(w.left, 0);
    EXPECT_EQ(w.g.world()->admin, 0);
    EXPECT_EQ(w.g.player()->get("target_x").to_number(), 7);
    // The owner: the puller is named as the service knows the sender, not as claimed.
    w.p2p(game::p2p_pull, bob, 0, {rt::Value("Mod"), rt::Value("`2Me"), 64.0, 96.0});
    // The message claimed the puller was "Mod", yet the text names Bob. The target was given as
    // "`2Me", so colour codes and case are ignored when matching the own name.
    EXPECT_EQ(w.g.notes.back(), "You've been pulled by `2Bob`1.");
    EXPECT_EQ(w.g.player()->get("target_x").to_number(), 64);
    EXPECT_EQ(w.g.player()->get("target_y").to_number(), 96);
    // The named player is told what the owner's grant in the game store now says.
    w.grant(me, true);
    // The message does not say whether access was given or taken. The same body is sent again
    // after the grant is erased and then produces the opposite line.
    w.p2p(game::p2p_lock_access, bob, 0, {rt::Value("me")});
    EXPECT_EQ(w.g.world()->admin, 1);
    EXPECT_EQ(w.g.newest(), "You received temporary access to the lock!");
    w.grant(me, false);
    w.p2p(game::p2p_lock_access, bob, 0, {rt::Value("me")});
    EXPECT_EQ(w.g.world()->admin, 0);
    EXPECT_EQ(w.g.newest(), "Your access to the lock was removed!");
    // Bob's grant to the moderator's account in the store: this client accepts its changes,
    // whether or not it saw the message that told of it.
    const int before = w.g.tiles();
    w.p2p(game::p2p_block_place, mod, 0, {rt::Value("64"), rt::Value("96"), block});
    EXPECT_EQ(w.g.tiles(), before);
    w.grant(mod, true);
    // The message is the same as the one refused three lines earlier; the grant alone makes the
    // difference.
    w.p2p(game::p2p_block_place, mod, 0, {rt::Value("64"), rt::Value("96"), block});
    EXPECT_EQ(w.g.tiles(), before + 1);
    // A grant given by an earlier owner counts no more once the planet has another.
    w.owner("5");
    // Aimed at a free cell, so an accepted placement would raise the count to before + 2.
    w.p2p(game::p2p_block_place, mod, 0, {rt::Value("64"), rt::Value("128"), block});
    EXPECT_EQ(w.g.tiles(), before + 1);
    w.owner("7");
    w.p2p(game::p2p_kick, bob, 0, {rt::Value("x"), rt::Value("ME")});
    EXPECT_EQ(w.left, 1);
    EXPECT_EQ(w.g.notes.back(), "You've been kicked out of the planet by `2Bob`1.");
}

// Walks through a whole trade in order: request, answer, offer, acceptance, cancellation. Each
// step is first tried in a form that must fail, and the following steps need the state left by the
// valid one.
TEST(OnP2p, TradeStepsComeOnlyFromThePartnerAndAnswersOnlyToOurRequests) {
    World w;
    w.p2p(game::p2p_trade_open, bob, 0, {rt::Value("Bob")});
    EXPECT_EQ(w.opened, 0) << "we asked nobody";
    // Records that bob was asked. Without it even bob's answer opens nothing, as the check above
    // shows.
    game::chat_send(*w.g.ctx, rt::Value("/trade bob"));
    w.p2p(game::p2p_trade_open, mod, 0, {rt::Value("Bob")});
    EXPECT_EQ(w.opened, 0) << "the answer must come from the player asked";
    w.p2p(game::p2p_trade_open, bob, 0, {rt::Value("Bob")});
    EXPECT_EQ(w.partner, bob);
    EXPECT_EQ(w.g.newest(), "You are now trading with `2Bob`1.");

    // An offer is four slots of item key and count, eight values in all, with an empty key and 0
    // for an unused slot.
    const V good = {rt::Value("pickaxe"), 2.0, rt::Value(""), 0.0, rt::Value(""), 0.0, rt::Value(""), 0.0};
    w.p2p(game::p2p_trade_offer, mod, 0, good);
    w.p2p(game::p2p_trade_action, mod, 0, {2.0});
    EXPECT_TRUE(w.offers.empty()) << "not the partner";
    EXPECT_EQ(w.accepted, 0);
    // A negative count, a fractional count, an unknown item and a body with only two of the four
    // slots, each sent by the real partner.
    const V bad[] = {
        {rt::Value("pickaxe"), -1.0, rt::Value(""), 0.0, rt::Value(""), 0.0, rt::Value(""), 0.0},
        {rt::Value("pickaxe"), 1.5, rt::Value(""), 0.0, rt::Value(""), 0.0, rt::Value(""), 0.0},
        {rt::Value("no_such_item"), 1.0, rt::Value(""), 0.0, rt::Value(""), 0.0, rt::Value(""), 0.0},
        {rt::Value("pickaxe"), 1.0, rt::Value(""), 0.0},
    };
    for (const V& offer : bad) w.p2p(game::p2p_trade_offer, bob, 0, offer);
    EXPECT_TRUE(w.offers.empty());
    w.p2p(game::p2p_trade_offer, bob, 0, good);
    ASSERT_EQ(w.offers.size(), 1u);
    EXPECT_EQ(w.offers[0][0].key, "pickaxe");
    EXPECT_EQ(w.offers[0][0].count, 2);
    EXPECT_EQ(w.g.notes.back(), "Other trader has updated their offer!");
    // An acceptance names the deal it saw: the sender's four slots, then ours as it has them.
    V accept = {2.0};
    const V ours = {rt::Value("obj_block_qw"), 3.0, rt::Value(""), 0.0, rt::Value(""), 0.0, rt::Value(""), 0.0};
    // The acceptance is laid out as the action 2, eight values for the sender's slots, eight for
    // ours, one more number and last the ticket: 1 + 8 + 8 + 1 + 1 = 19 values.
    accept.insert(accept.end(), good.begin(), good.end());
    accept.insert(accept.end(), ours.begin(), ours.end());
    accept.push_back(0.0);
    w.p2p(game::p2p_trade_action, bob, 0, accept);
    EXPECT_EQ(w.accepted, 0) << "an acceptance without its ticket is none";
    accept.push_back(77.0);
    w.p2p(game::p2p_trade_action, bob, 0, {2.0});
    V fractional = accept;
    // Index 10 is the count in our first slot: one value for the action, eight for the sender's
    // slots, then our first key at 9. The valid 3 becomes 2.5.
    fractional[10] = 2.5;
    w.p2p(game::p2p_trade_action, bob, 0, fractional);
    EXPECT_EQ(w.accepted, 0) << "an acceptance without its deal, or with a fraction in it, is none";
    w.p2p(game::p2p_trade_action, bob, 0, accept);
    ASSERT_EQ(w.accepted, 1);
    // The deal is seen from the sender's side: gives is what bob puts in, gets is what he expects
    // from us.
    EXPECT_EQ(w.deals[0].gives[0].key, "pickaxe");
    EXPECT_EQ(w.deals[0].gets[0], (game::TradeItem{"obj_block_qw", 3}));
    EXPECT_EQ(w.g.newest(), "Other trader has accepted the trade, if the offer is right then click accept.");
    w.p2p(game::p2p_trade_action, bob, 0, {1.0});
    EXPECT_EQ(w.cancelled, 1);
    EXPECT_EQ(w.g.notes.back(), "Other player has canceled the trade");
}

// Covers both directions of a friendship: bob asks and we accept, then we ask and mod accepts. In
// each, the answer counts only if it comes from the player concerned.
TEST(OnP2p, FriendAnswersOnlyAfterOurOwnRequest) {
    World w;
    w.p2p(game::p2p_friend_accept, bob, 0, {rt::Value("me"), rt::Value("Bob")});
    w.p2p(game::p2p_friend_confirm, bob, 0, {rt::Value("Bob")});
    EXPECT_TRUE(w.friends.empty()) << "nothing was asked";
    // A request names the requester as the service knows it.
    w.p2p(game::p2p_friend_request, bob, 0, {rt::Value("me"), rt::Value("Mod")});
    // The body claimed "Mod", but the waiting name comes from the sender's account and is stored
    // in lower case, while the chat line keeps "Bob".
    EXPECT_EQ(w.g.ctx->globals.friend_, "bob");
    EXPECT_EQ(w.g.newest(), "`2Bob `1wants to be your friend, use `6/friend Bob `1to accept the request!");
    w.p2p(game::p2p_friend_request, me, 0, {rt::Value("me"), rt::Value("me")});
    EXPECT_EQ(w.g.ctx->globals.friend_, "bob") << "our own request is ignored";
    game::chat_send(*w.g.ctx, rt::Value("/friend bob"));   // accepts
    w.p2p(game::p2p_friend_confirm, mod, 0, {rt::Value("Mod")});
    EXPECT_TRUE(w.friends.empty()) << "confirmed by someone we did not accept";
    w.p2p(game::p2p_friend_confirm, bob, 0, {rt::Value("Bob")});
    EXPECT_EQ(w.friends, std::vector<int64_t>{bob});
    w.p2p(game::p2p_friend_confirm, bob, 0, {rt::Value("Bob")});
    EXPECT_EQ(w.friends.size(), 1u) << "one confirmation per acceptance";

    // No request from mod is waiting, so this command sends one of ours, and the matching answer
    // is the accept kind instead of the confirm kind.
    game::chat_send(*w.g.ctx, rt::Value("/friend mod"));   // a request of ours
    w.p2p(game::p2p_friend_accept, mod, 0, {rt::Value("me"), rt::Value("Mod")});
    EXPECT_EQ(w.friends, (std::vector<int64_t>{bob, mod}));
    EXPECT_EQ(w.g.newest(), "You are now friends with `2Mod`1!");
}

// The health starts at 100 and must drop exactly once, so each later check of 90 shows that
// another message was ignored.
TEST(OnP2p, HitsOnlyDuringPvpClampedAndNamedByTheService) {
    World w;
    w.g.player()->set("player_health", 100.0);
    w.p2p(game::p2p_pvp_hit, bob, 0, {5.0, rt::Value("Mod")});
    EXPECT_EQ(w.g.player()->get("player_health").to_number(), 100) << "PvP is off";
    w.g.ctx->globals.pvp = 1;
    w.p2p(game::p2p_pvp_hit, bob, 0, {500.0, rt::Value("Mod")});
    // A claimed 500 takes off only 10. In the line below, "`210" is the colour code "`2" followed
    // by that 10.
    EXPECT_EQ(w.g.player()->get("player_health").to_number(), 90);
    EXPECT_EQ(w.g.newest(), "`2Bob `1hits you with `210`1 damage!");
    // A negative hit must not heal: subtracting -50 would raise the health to 140.
    w.p2p(game::p2p_pvp_hit, bob, 0, {-50.0, rt::Value("x")});
    EXPECT_EQ(w.g.player()->get("player_health").to_number(), 90);
    // The damage of 5 is valid and PvP is on, so the refusal is due to the sender alone.
    w.p2p(game::p2p_pvp_hit, 4242, 0, {5.0, rt::Value("ghost")});
    EXPECT_EQ(w.g.player()->get("player_health").to_number(), 90) << "a sender the session does not know";
}

// An unowned planet, PvP switched on and bob as trade partner open the gates the other tests
// check, which leaves the shape of the bodies as the reason why nothing happens.
TEST(OnP2p, TruncatedAndOversizeBodiesChangeNothing) {
    World w;
    w.owner("");
    w.g.ctx->globals.pvp = 1;
    w.partner = bob;
    const int before = w.g.tiles();
    // Kinds 0 to 30 are each sent with 0 to 7 arguments, once all empty texts and once all
    // numbers: 31 * 8 * 2 = 496 messages.
    for (int kind = 0; kind <= 30; ++kind)
        for (size_t n = 0; n < 8; ++n) {
            V args(n, rt::Value(""));
            w.p2p(kind, bob, 0, args);
            w.p2p(kind, bob, 0, V(n, 1.0));
        }
    EXPECT_EQ(w.g.tiles(), before);
    EXPECT_TRUE(w.offers.empty());
    EXPECT_EQ(w.left, 0);
    // Long texts are kept bounded.
    w.p2p(game::p2p_chat_line, bob, 0, {rt::Value(std::string(60000, 'a'))});
    EXPECT_EQ(w.g.newest().size(), game::chat_line_max_bytes);
    w.p2p(game::p2p_private_message, bob, 0, {rt::Value("me"), rt::Value(std::string(60000, 'b'))});
    EXPECT_EQ(w.g.newest().size(), game::chat_line_max_bytes);
    // Every chat kind added at most 14 lines, whatever arrived.
    for (int i = 0; i < 1000; ++i) w.p2p(game::p2p_chat_line, bob, 0, {rt::Value("flood " + std::to_string(i))});
    // The history holds 14 lines with the newest at index 0. After "flood 999" the oldest, at
    // index 13, is 999 - 13 = 986.
    EXPECT_EQ(w.g.newest(13), "flood 986");
}

// The private message leaves a receiver and a running alarm behind, and only an answer from that
// receiver may stop the alarm.
TEST(OnP2p, AnswersNameTheOwnPlayerAndPrivateMessagesWaitForTheirAck) {
    World w;
    game::chat_send(*w.g.ctx, rt::Value("/pm Bob hello"));
    w.p2p(game::p2p_private_message_ack, mod, 0, {rt::Value("Mod")});
    EXPECT_EQ(w.g.server()->alarm[1], 60) << "an answer for another addressee";
    w.p2p(game::p2p_private_message_ack, bob, 0, {rt::Value("bob")});
    EXPECT_EQ(w.g.newest(), "Private message has been successfully sent to `2bob`1!");
    // The accepted answer switches the alarm off, so the notice it was armed for no longer comes.
    EXPECT_EQ(w.g.server()->alarm[1], -1);
    w.p2p(game::p2p_private_message_ack, bob, 0, {rt::Value("bob")});
    EXPECT_EQ(w.g.newest(), "Private message has been successfully sent to `2bob`1!");
    // The newest line alone would look the same after a repeated answer. The line below it still
    // being the sending notice proves that nothing was added.
    EXPECT_EQ(w.g.newest(1), "Sending message to `2Bob`1...") << "no second acknowledgement line";
}

} // namespace
