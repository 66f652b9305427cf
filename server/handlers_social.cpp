// server/handlers_social.cpp
// Handlers of friends, highscores, achievements and statistics (all persisted):
//   58  friend request: string name          -> 58 u8 result (1 added, 2 already friends,
//                                               3 no such account, 4 oneself, 5 list full),
//                                               then 46 (and 47 when online) for a new friend
//   (at login each list goes as 42, 44, then 43 per entry)
//   43  highscore: s32 list, f64 score, u8 replace -> the list again to every logged-in
//                                               client: 44, then 43 per entry, best first
//   45  guest highscore: s32 list, string name, f64 score, u8 -> 45 u8 (1 kept, 0 no such
//                                               list), then the list again as for 43
//   41  achievement reached: u32 id (an empty payload names no achievement)
//   55  statistic value: u32 id, f64 value (empty likewise)
// Friends see each other come online (47) and go offline (48): each logged-in player's
// friend ids are kept in memory from their login on. Every write commits on the storage
// worker (storage_worker.h) with its sender held; answers and pushes follow the commit,
// and a write that fails is logged with its reason (a friend request is then answered 3,
// a guest highscore 0).
#include <set>
#include <unordered_map>
#include <vector>

#include "server/accounts.h"
#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/storage.h"
#include "server/storage_worker.h"
#include "wire/message_ids.h"

namespace server {

namespace {

constexpr int kHighscoresPushed = 100;   // entries per list sent to clients

} // namespace

// What the family keeps beside the hub (Hub::social).
struct SocialFamily {
    std::unordered_map<uint64_t, std::set<PlayerId>> friends_of;   // by connection id, logged in only
    // The other way round: whose lists hold a player (connection ids), so a login or
    // logout tells its friends without a walk over everyone online.
    std::unordered_map<PlayerId, std::set<uint64_t>> listed_by;

    void add(uint64_t connection, PlayerId friend_id) {
        friends_of[connection].insert(friend_id);
        listed_by[friend_id].insert(connection);
    }
    void forget(uint64_t connection) {
        auto it = friends_of.find(connection);
        if (it == friends_of.end()) return;
        for (PlayerId f : it->second) {
            auto fans = listed_by.find(f);
            if (fans == listed_by.end()) continue;
            fans->second.erase(connection);
            if (fans->second.empty()) listed_by.erase(fans);
        }
        friends_of.erase(it);
    }
};

namespace {

SocialFamily& family(Hub& hub) {
    if (!hub.social) hub.social = make_family_state<SocialFamily>();
    return *hub.social;
}

void send_friend(Connection& c, uint8_t id, PlayerId friend_id, std::string_view name) {
    wire::Writer w;
    w.u32(static_cast<uint32_t>(friend_id));
    w.string(name);
    c.send(id, w);
}

// Tells every logged-in player who has c as a friend that c came or went.
void tell_friends(Hub& hub, Connection& c, bool online) {
    auto& fam = family(hub);
    auto fans = fam.listed_by.find(c.player_id);
    if (fans == fam.listed_by.end()) return;
    // A send can end a connection, whose logout changes these sets: walk a copy.
    const std::vector<uint64_t> ids(fans->second.begin(), fans->second.end());
    for (uint64_t id : ids) {
        Connection* other = hub.find(id);
        if (other == nullptr || other == &c || !other->logged_in) continue;
        send_friend(*other, online ? wire::msg_friend_online : wire::msg_friend_offline, c.player_id, c.name);
    }
}

void push_highscores(Hub& hub, Connection& c, const HighscoreList& list, bool define) {
    wire::Writer w;
    if (define) {
        w.u32(list.id);
        w.string(list.title);
        c.send(wire::msg_highscore_list, w);
        w.clear();
    }
    // Clients keep their lists across logins, so the entries replace, never add to, what
    // a client holds.
    w.u32(list.id);
    c.send(wire::msg_highscore_clear, w);
    auto entries = hub.storage()->highscores(list.id, kHighscoresPushed);
    if (!entries) return;
    for (const auto& e : entries.value()) {
        w.clear();
        w.u32(list.id);
        w.string(e.name);
        w.f64(e.score);
        c.send(wire::msg_highscore_entry, w);
    }
}

void repush_list(Hub& hub, uint32_t list_id) {
    auto lists = hub.storage()->highscore_lists();
    if (!lists) return;
    for (const auto& l : lists.value())
        if (l.id == list_id)
            hub.for_each([&](Connection& c) {
                if (c.logged_in && c.is_open()) push_highscores(hub, c, l, false);
            });
}

void warn_not_stored(const std::string& what, const DbError& e) {
    log_warning(what + " not stored: " + db_fault_text(e.fault) + " (" + e.message + ")");
}

bool account_request(Hub& hub, Connection& c) { return hub.storage() != nullptr && c.logged_in && !c.guest; }

void on_friend_request(Hub& hub, Connection& c, wire::Reader& r) {
    const std::string name = r.string();
    if (!r.ok()) return;
    wire::Writer w;
    if (!account_request(hub, c)) {
        w.u8(static_cast<uint8_t>(FriendAddStatus::no_such_account));
        return c.send(wire::msg_friend_request, w);
    }
    struct Added {
        DbResult<FriendAddStatus> status;
        std::optional<Account> account;
    };
    write_through(
        hub, c,
        [id = c.player_id, name](Storage& s) {
            Added a{s.add_friend(id, name), std::nullopt};
            if (a.status && a.status.value() == FriendAddStatus::added)
                if (auto account = s.find_account_ignoring_case(name); account) a.account = account.value();
            return a;
        },
        [](Hub& h, Connection* conn, const Added& a) {
            if (!a.status) warn_not_stored("friend request", a.status.error());
            if (conn == nullptr) return;
            const FriendAddStatus status = a.status ? a.status.value() : FriendAddStatus::no_such_account;
            wire::Writer out;
            out.u8(static_cast<uint8_t>(status));
            conn->send(wire::msg_friend_request, out);
            if (status != FriendAddStatus::added || !a.account) return;
            const Account& f = *a.account;
            family(h).add(conn->id(), f.id);
            send_friend(*conn, wire::msg_friend, f.id, f.name);
            if (h.find_player(f.id) != nullptr) send_friend(*conn, wire::msg_friend_online, f.id, f.name);
        });
}

void on_highscore(Hub& hub, Connection& c, wire::Reader& r) {
    const int32_t list = r.s32();
    const double score = r.f64();
    const uint8_t replace = r.u8();
    if (!r.ok() || !account_request(hub, c) || list < 0) return;
    write_through(
        hub, c,
        [list, id = c.player_id, name = c.name, score, replace](Storage& s) {
            return s.add_highscore(static_cast<uint32_t>(list), id, name, score, replace != 0);
        },
        [list](Hub& h, Connection*, const DbResult<bool>& kept) {
            if (!kept) warn_not_stored("highscore", kept.error());
            else if (kept.value()) repush_list(h, static_cast<uint32_t>(list));
        });
}

void on_guest_highscore(Hub& hub, Connection& c, wire::Reader& r) {
    const int32_t list = r.s32();
    const std::string name = r.string();
    const double score = r.f64();
    (void)r.u8();
    if (!r.ok() || hub.storage() == nullptr) return;
    if (list < 0 || name.empty() || name.size() > 64 || !valid_utf8(name)) {
        wire::Writer w;
        w.u8(0);
        return c.send(wire::msg_highscore_guest, w);
    }
    write_through(
        hub, c,
        [list, name, score](Storage& s) { return s.add_highscore(static_cast<uint32_t>(list), 0, name, score, false); },
        [list](Hub& h, Connection* conn, const DbResult<bool>& added) {
            if (!added) warn_not_stored("guest highscore", added.error());
            const bool kept = added && added.value();
            if (conn != nullptr) {
                wire::Writer w;
                w.u8(kept ? 1 : 0);
                conn->send(wire::msg_highscore_guest, w);
            }
            if (kept) repush_list(h, static_cast<uint32_t>(list));
        });
}

void on_achievement(Hub& hub, Connection& c, wire::Reader& r) {
    if (r.at_end()) return;   // the client names no achievement it does not know
    const uint32_t id = r.u32();
    if (!r.ok() || !account_request(hub, c)) return;
    write_through(
        hub, c, [player = c.player_id, id](Storage& s) { return s.reach_achievement(player, id); },
        [](Hub&, Connection*, const DbResult<bool>& reached) {
            if (!reached) warn_not_stored("achievement", reached.error());
        });
}

void on_statistic(Hub& hub, Connection& c, wire::Reader& r) {
    if (r.at_end()) return;
    const uint32_t id = r.u32();
    const double value = r.f64();
    if (!r.ok() || !account_request(hub, c)) return;
    write_through(
        hub, c, [player = c.player_id, id, value](Storage& s) { return s.set_statistic(player, id, value); },
        [](Hub&, Connection*, const DbResult<bool>& set) {
            if (!set) warn_not_stored("statistic", set.error());
        });
}

} // namespace

void push_social(Hub& hub, Connection& c) {
    Storage* st = hub.storage();
    if (st == nullptr) return;
    wire::Writer w;
    auto& fam = family(hub);
    fam.forget(c.id());
    if (!c.guest) {
        if (auto friends = st->friends_of(c.player_id)) {
            for (const auto& f : friends.value()) {
                fam.add(c.id(), f.id);
                send_friend(c, wire::msg_friend, f.id, f.name);
            }
            for (const auto& f : friends.value())
                if (hub.find_player(f.id) != nullptr) send_friend(c, wire::msg_friend_online, f.id, f.name);
        }
    }
    if (auto defs = st->achievement_definitions()) {
        for (const auto& d : defs.value()) {
            w.clear();
            w.u32(d.id);
            w.string(d.text);
            w.string(d.short_name);
            c.send(wire::msg_achievement_def, w);
        }
        if (!c.guest)
            if (auto reached = st->reached_achievements(c.player_id))
                for (uint32_t id : reached.value()) {
                    w.clear();
                    w.u32(id);
                    c.send(wire::msg_achievement_reached, w);
                }
    }
    if (auto defs = st->statistic_definitions()) {
        for (const auto& d : defs.value()) {
            w.clear();
            w.u32(d.id);
            w.string(d.text);
            w.string(d.short_name);
            c.send(wire::msg_statistic_def, w);
        }
        if (!c.guest)
            if (auto values = st->statistics_of(c.player_id))
                for (const auto& v : values.value()) {
                    w.clear();
                    w.u32(v.id);
                    w.f64(v.value);
                    c.send(wire::msg_statistic_value, w);
                }
    }
    if (auto lists = st->highscore_lists())
        for (const auto& l : lists.value()) push_highscores(hub, c, l, true);
}

void register_social_handlers(Hub& hub) {
    (void)family(hub);
    hub.set_handler(wire::msg_friend_request, on_friend_request);
    hub.set_handler(wire::msg_highscore_entry, on_highscore);
    hub.set_handler(wire::msg_highscore_guest, on_guest_highscore);
    hub.set_handler(wire::msg_achievement_reached, on_achievement);
    hub.set_handler(wire::msg_statistic_value, on_statistic);
    hub.on_login.push_back([&hub](Connection& c) { tell_friends(hub, c, true); });
    hub.on_logout.push_back([&hub](Connection& c) {
        tell_friends(hub, c, false);
        family(hub).forget(c.id());
    });
}

} // namespace server
