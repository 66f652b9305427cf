// game/players/chat/on_p2p.cpp
// on_p2p: one function per kind, each checking the sender first (see on_p2p.h).
#include "game/players/chat/on_p2p.h"

#include "game/items/item_catalogue.h"
#include "game/planets/item_stack.h"
#include "game/planets/local_player.h"
#include "game/planets/obj_tile.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_lifecycle.h"
#include "game/planets/tile_code.h"
#include "game/players/core/game_context.h"
#include "game/players/chat/obj_chat.h"
#include "game/players/core/obj_server.h"
#include "game/players/chat/peer_kinds.h"
#include "game/players/chat/peer_names.h"
#include "game/players/core/text_markup.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

// Names and texts from peers are kept at most this long (bytes).
constexpr std::size_t name_max_bytes = 64;
// The planet's play field in pixels.
constexpr double field_width = planet_columns * cell_size, field_height = planet_rows * cell_size;
// How many requests of our own are remembered at most.
constexpr std::size_t requests_max = 64;

struct Message {
    GameContext& ctx;
    int64_t sender;
    double rights;
    const std::vector<rt::Value>& args;

    std::string text(size_t i, std::size_t max = drawn_text_max_bytes) const {
        return i < args.size() ? std::string(bound_drawn_text(args[i].to_string(), max)) : std::string();
    }
    std::string name(size_t i) const { return text(i, name_max_bytes); }
    // A number argument; one that is not finite reads as -1, which no check accepts as a
    // position, a count or an action.
    double number(size_t i) const {
        const double v = i < args.size() ? args[i].to_number() : 0;
        return std::isfinite(v) ? v : -1;
    }
    bool from_self() const { return sender == service::orb_self_playerid(ctx.orb); }
    bool moderator() const { return rights > 0; }
    // Answers go to the sender of the message being answered, a bounded number a second.
    void answer(int kind, std::vector<rt::Value> values) const {
        PeerAnswers& a = ctx.social.answers;
        const auto& clock = ctx.game.platform().clock;
        const int64_t second = clock ? clock->millis() / 1000 : 0;
        if (second != a.second) {
            a.second = second;
            a.sent = 0;
            a.by_sender.clear();
        }
        if (a.sent >= PeerAnswers::per_second) return;
        int& mine = a.by_sender[sender];
        if (mine >= PeerAnswers::per_sender_per_second) return;
        ++mine;
        ++a.sent;
        service::orb_p2p_send(ctx.orb, kind, sender, values);
    }
    std::string own_name() const { return service::orb_self_name(ctx.orb); }
    // The sender as the service announced it; "" when the sender is not in the session.
    std::string stamped_name() const { return sender_name(ctx, sender); }
    rt::Game& game() const { return ctx.game; }
};

void notify(const Message& m, const std::string& text) {
    if (m.ctx.hooks.notify) m.ctx.hooks.notify(text);
}

void remember(std::set<std::string>& requests, const std::string& key) {
    if (requests.size() >= requests_max) requests.clear();
    requests.insert(key);
}

obj_server* server_object(rt::Game& g) { return dynamic_cast<obj_server*>(g.instance_first(obj_server_index)); }

// ---- planet ----

void block_place(const Message& m) {
    // Our own placement always reaches the world, which checks it and, for a drop, gives
    // the items back when it is refused.
    if (!m.from_self() && !sender_has_access(m.ctx, m.sender, m.rights)) return;
    const double x = m.number(0), y = m.number(1);
    if (!world_on_place(m.game(), m.sender, m.args)) return;
    // The tile placed again on a cell whose removal is pending must stay.
    auto& pending = m.ctx.planets.destroy_pending;
    for (TilePrefix p : {TilePrefix::block, TilePrefix::deco, TilePrefix::wall, TilePrefix::seed}) {
        const std::string code = tile_code(p, static_cast<int>(x), static_cast<int>(y));
        pending.erase(code);
        if (m.ctx.globals.destroy == code) m.ctx.globals.destroy.clear();
    }
}

void block_destroy(const Message& m) {
    if (!world_find(m.game())) return;
    const std::string code = m.text(0, name_max_bytes);
    if (!parse_tile_code(code)) return;
    // Anyone may pick up a stack; the first removal of its code back decides who took it.
    // The other tiles carrying the code go only for a sender with access.
    item_stack_on_removal(m.game(), m.sender, {rt::Value(code)});
    if (!sender_has_access(m.ctx, m.sender, m.rights)) return;
    // A flood of removals within three frames is bounded; a planet has far fewer tiles.
    if (m.ctx.planets.destroy_pending.size() >= destroy_pending_max) return;
    world_note_removal(m.game(), m.sender, code);
    tile_destroy_by_code(m.game(), code);
    if (const auto at = parse_tile_code(code)) world_note_change(m.game(), at->x, at->y, m.sender);
    m.ctx.globals.destroy = code;
    if (auto& snd = m.game().platform().sound) snd->play("snd_block_destroy");
    if (obj_server* server = server_object(m.game())) server->alarm[0] = 3;
}

// The owner is "" (a lock broken) or the sender's own id (a lock placed), and only after
// this client saw that sender place or break the lock.
void planet_owner(const Message& m) {
    obj_world* world = world_find(m.game());
    if (!world || !sender_has_access(m.ctx, m.sender, m.rights)) return;
    const std::string owner = m.text(0, name_max_bytes);
    if (!owner.empty() && owner != std::to_string(m.sender)) return;
    if (!world_take_owner_change(m.game(), m.sender, owner)) return;
    world_note_owner(m.game(), m.sender);
    world_arm_save(m.game(), save_after_owner);
}

// The grant itself is in the game store, written by the granting client before it sent
// this message (see world_access_toggle), so every client reads the same grants; the
// named player is told what the store now says.
void lock_access(const Message& m) {
    obj_world* world = world_find(m.game());
    if (!world || !sender_has_access(m.ctx, m.sender, m.rights)) return;
    if (!addressed_to_me(m.ctx, rt::Value(m.name(0)))) return;
    const std::string own = m.own_name();
    if (world_access_granted(m.game(), *world, service::orb_self_playerid(m.ctx.orb))) {
        m.answer(p2p_chat_line, {rt::Value("`1Gave `2" + own + "`1's temporary access to the lock.")});
        chat_add(m.game(), "You received temporary access to the lock!");
        world->admin = 1;
    } else {
        m.answer(p2p_chat_line, {rt::Value("`1Removed `2" + own + "`1's temporary access to the lock.")});
        chat_add(m.game(), "Your access to the lock was removed!");
        world->admin = 0;
    }
}

// ---- chat and notices ----

bool claims_broadcast(const std::string& text) {
    const std::string plain = string_keywords_remove(rt::Value(text));
    const size_t start = plain.find_first_not_of(' ');
    return start != std::string::npos && plain.compare(start, 13, "**BROADCAST**") == 0;
}

void chat_line(const Message& m) {
    const std::string text = m.text(0, chat_line_max_bytes);
    if (claims_broadcast(text) && !m.moderator()) return;
    chat_add(m.game(), text);
    check_ban(m.ctx);
}

// A notice tells of a lock placed or broken, which only a player with access does.
void notice(const Message& m) {
    if (!sender_has_access(m.ctx, m.sender, m.rights)) return;
    notify(m, m.text(0));
}

void private_message(const Message& m) {
    if (!addressed_to_me(m.ctx, rt::Value(m.name(0)))) return;
    chat_add(m.game(), m.text(1, chat_line_max_bytes));
    m.answer(p2p_private_message_ack, {rt::Value(m.own_name())});
    if (service::orb_self_admin_rights(m.ctx.orb) > 0)
        m.answer(p2p_chat_line, {rt::Value("`4Please note that moderators can't give back stolen items or planets.")});
}

// Only the answer for the private message waiting for one counts.
void private_message_ack(const Message& m) {
    obj_server* server = server_object(m.game());
    if (!server || server->alarm[1] <= 0) return;
    const std::string name = m.name(0);
    if (name_key(rt::Value(name)) != name_key(rt::Value(server->receiver))) return;
    chat_add(m.game(), "Private message has been successfully sent to `2" + name + "`1!");
    server->alarm[1] = -1;
}

void warning(const Message& m) {
    if (!m.moderator() || !addressed_to_me(m.ctx, rt::Value(m.name(0)))) return;
    notify(m, m.text(1));
}

void server_down(const Message& m) {
    if (!m.moderator()) return;
    notify(m, "Server is down");
    m.game().room_goto(m.ctx.rm_login);
}

void online_query(const Message& m) {
    if (!m.moderator()) return;
    m.answer(p2p_chat_line, {rt::Value("Found player `2" + m.own_name() + " `1in planet `2" +
                                       m.ctx.globals.planet_name + "`1.")});
}

// ---- moderation on the planet ----

void pull(const Message& m) {
    if (m.from_self() || !sender_has_access(m.ctx, m.sender, m.rights)) return;
    if (!addressed_to_me(m.ctx, rt::Value(m.name(1)))) return;
    rt::Instance* player = local_player(m.game());
    if (!player) return;
    const double x = m.number(2), y = m.number(3);
    if (x < 0 || y < 0 || x >= field_width || y >= field_height) return;
    std::string puller = m.stamped_name();
    if (puller.empty()) puller = m.name(0);
    m.answer(p2p_chat_line, {rt::Value("Pulled `2" + m.own_name() + "`1 to your position!")});
    notify(m, "You've been pulled by `2" + puller + "`1.");
    player->set("target_x", x);
    player->set("target_y", y);
}

void kick(const Message& m) {
    if (m.from_self() || !sender_has_access(m.ctx, m.sender, m.rights)) return;
    if (!addressed_to_me(m.ctx, rt::Value(m.name(1)))) return;
    std::string kicker = m.stamped_name();
    if (kicker.empty()) kicker = m.name(0);
    m.answer(p2p_chat_line, {rt::Value("Kicked `2" + m.own_name() + "`1 out of the planet!")});
    notify(m, "You've been kicked out of the planet by `2" + kicker + "`1.");
    if (m.ctx.social.hooks.planet_leave) m.ctx.social.hooks.planet_leave();
    else planet_leave(m.game());
}

void pvp_hit(const Message& m) {
    rt::Instance* player = local_player(m.game());
    if (!player || m.ctx.globals.pvp != 1) return;
    const std::string attacker = m.stamped_name();
    if (attacker.empty()) return;
    const double damage = std::clamp(m.number(0), 0.0, 10.0);
    chat_add(m.game(), "`2" + attacker + " `1hits you with `2" + rt::format_number(damage) + "`1 damage!");
    player->set("player_health", player->get("player_health").to_number() - damage);
}

// ---- trade ----

int64_t trade_partner(const Message& m) {
    const auto& f = m.ctx.social.hooks.trade_partner;
    return f ? f() : -1;
}

void trade_request(const Message& m) {
    if (m.from_self() || !addressed_to_me(m.ctx, rt::Value(m.name(0)))) return;
    if (trade_partner(m) >= 0 || !m.ctx.social.hooks.trade_open) return;
    m.ctx.social.hooks.trade_open(m.sender);
    m.answer(p2p_trade_open, {rt::Value(m.own_name())});
}

void trade_open(const Message& m) {
    PeerSocial& s = m.ctx.social;
    const std::string name = m.stamped_name();
    if (name.empty() || !s.requests.trade_asked.erase(name_key(rt::Value(name)))) return;
    if (trade_partner(m) >= 0 || !s.hooks.trade_open) return;
    s.hooks.trade_open(m.sender);
    chat_add(m.game(), "You are now trading with `2" + name + "`1.");
}

// Four (key, count) pairs from argument `first` on: keys the game knows or "", whole counts
// of at least 0; false (and `out` unusable) when any pair breaks that.
bool read_trade_slots(const Message& m, size_t first, std::vector<TradeItem>& out) {
    if (m.args.size() < first + 8) return false;
    out.clear();
    for (size_t i = 0; i < 4; ++i) {
        const std::string key = m.name(first + 2 * i);
        const double count = m.args[first + 2 * i + 1].to_number();
        if (!std::isfinite(count) || count < 0 || count != std::floor(count) || count > 1e9) return false;
        if (!key.empty() && !item_known(key)) return false;
        out.push_back({key, key.empty() ? 0 : count});
    }
    return true;
}

void trade_offer(const Message& m) {
    if (trade_partner(m) != m.sender || m.from_self()) return;
    std::vector<TradeItem> offer;
    if (!read_trade_slots(m, 0, offer)) return;
    if (m.ctx.social.hooks.trade_offer) m.ctx.social.hooks.trade_offer(offer);
    notify(m, "Other trader has updated their offer!");
}

void trade_action(const Message& m) {
    if (m.from_self()) return;
    const double action = m.number(0);
    const PeerHooks& h = m.ctx.social.hooks;
    const bool windowed = trade_partner(m) == m.sender;
    if (action == static_cast<double>(trade_action_cancel)) {
        if (!windowed) {
            if (h.trade_unwindowed) h.trade_unwindowed(m.sender, trade_action_cancel, {}, 0);
            return;
        }
        notify(m, "Other player has canceled the trade");
        if (h.trade_cancelled) h.trade_cancelled();
        return;
    }
    // An acceptance or an exchange that does not say which deal it saw is none; nor is one
    // without the ticket of the acceptance it answers.
    TradeDeal deal;
    if (!read_trade_slots(m, 1, deal.gives) || !read_trade_slots(m, 9, deal.gets)) return;
    if (action == static_cast<double>(trade_action_accept)) {
        if (!windowed || m.args.size() < 19) return;
        const bool waits = m.number(17) == 1;
        if (h.trade_accepted && h.trade_accepted(deal, waits, m.number(18)))
            chat_add(m.game(), "Other trader has accepted the trade, if the offer is right then click accept.");
    } else if (action == static_cast<double>(trade_action_exchanged)) {
        if (m.args.size() < 18) return;
        if (windowed && h.trade_exchanged) h.trade_exchanged(deal, m.number(17));
        else if (!windowed && h.trade_unwindowed) h.trade_unwindowed(m.sender, trade_action_exchanged, deal, m.number(17));
    }
}

// ---- friends ----

void friend_request(const Message& m) {
    if (m.from_self() || !addressed_to_me(m.ctx, rt::Value(m.name(0)))) return;
    const std::string requester = m.stamped_name();
    if (requester.empty()) return;
    const std::string own = m.own_name();
    if (m.ctx.social.hooks.is_friend && m.ctx.social.hooks.is_friend(m.sender)) {
        m.answer(p2p_chat_line, {rt::Value("`2" + own + " `1is already your friend")});
        return;
    }
    m.answer(p2p_chat_line, {rt::Value("Friend request sent to `2" + own + "`1!")});
    chat_add(m.game(), "`2" + requester + " `1wants to be your friend, use `6/friend " + requester +
                           " `1to accept the request!");
    m.ctx.globals.friend_ = name_key(rt::Value(requester));
}

void friend_accept(const Message& m) {
    if (!addressed_to_me(m.ctx, rt::Value(m.name(0)))) return;
    PeerSocial& s = m.ctx.social;
    const std::string accepter = m.stamped_name();
    if (accepter.empty() || !s.requests.friend_asked.erase(name_key(rt::Value(accepter)))) return;
    chat_add(m.game(), "You are now friends with `2" + accepter + "`1!");
    m.answer(p2p_friend_confirm, {rt::Value(m.own_name())});
    if (s.hooks.friend_add) s.hooks.friend_add(m.sender);
}

void friend_confirm(const Message& m) {
    PeerSocial& s = m.ctx.social;
    const std::string name = m.stamped_name();
    if (name.empty() || !s.requests.friend_accepted.erase(name_key(rt::Value(name)))) return;
    chat_add(m.game(), "You are now friends with `2" + name + "`1!");
    if (s.hooks.friend_add) s.hooks.friend_add(m.sender);
}

void friend_status_query(const Message& m) {
    m.answer(p2p_friend_status, {rt::Value(m.own_name()), rt::Value(m.ctx.globals.planet_name)});
}

void friend_status(const Message& m) {
    if (m.ctx.social.hooks.friend_status) m.ctx.social.hooks.friend_status(m.sender, m.name(0), m.name(1));
}

// ---- the table ----

struct Row {
    int kind;
    size_t arguments;   // at least this many
    void (*run)(const Message&);
};

constexpr std::array<Row, 23> rows{{
    {p2p_block_place, 3, block_place},
    {p2p_block_destroy, 1, block_destroy},
    {p2p_chat_line, 1, chat_line},
    {p2p_planet_owner, 1, planet_owner},
    {p2p_notice, 1, notice},
    {p2p_private_message, 2, private_message},
    {p2p_private_message_ack, 1, private_message_ack},
    {p2p_pull, 4, pull},
    {p2p_online_query, 0, online_query},
    {p2p_trade_request, 1, trade_request},
    {p2p_trade_offer, 8, trade_offer},
    {p2p_trade_action, 1, trade_action},
    {p2p_trade_open, 1, trade_open},
    {p2p_friend_request, 2, friend_request},
    {p2p_friend_accept, 2, friend_accept},
    {p2p_friend_confirm, 1, friend_confirm},
    {p2p_friend_status_query, 0, friend_status_query},
    {p2p_friend_status, 2, friend_status},
    {p2p_lock_access, 1, lock_access},
    {p2p_warning, 2, warning},
    {p2p_kick, 2, kick},
    {p2p_server_down, 0, server_down},
    {p2p_pvp_hit, 2, pvp_hit},
}};

} // namespace

void on_p2p(GameContext& ctx, int kind, int64_t sender, double rights, const std::vector<rt::Value>& args) {
    for (const Row& r : rows) {
        if (r.kind != kind) continue;
        if (args.size() >= r.arguments) r.run(Message{ctx, sender, rights, args});
        return;
    }
}


void remember_request(std::set<std::string>& requests, const std::string& key) { remember(requests, key); }

} // namespace game
