// tests/e2e/e2e_sync_fixture.h
// Players of the sync stories: a headless client (tests/support) with a player object,
// an avatar object for the other players, kinds that the instance syncs copy, a second
// room, an account logged in and a shared session joined.
#pragma once

#include "e2e_accounts_helpers.h"
#include "runtime/game.h"
#include "service/orb_players.h"
#include "service/orb_sync.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2e_sync {

using e2e_support::Client;
using e2e_support::Server;

// The own player object: the test moves it.
class obj_me final : public rt::Instance {};
// Another player's avatar, created and mirrored by the client.
class obj_avatar final : public rt::Instance {};

// A synced kind that, like a ghost, syncs itself once in its creation code; copies made
// for a received sync must not sync again. It keeps what its user event 12 saw.
class obj_ghost final : public rt::Instance {
public:
    void on_create() override;
    void on_user_event(int index) override;
    service::Orb* orb = nullptr;
    int event12 = 0;
    std::map<std::string, rt::Value> seen;
};

// A synced kind that does nothing by itself (extended and full syncs).
class obj_box final : public rt::Instance {
public:
    void on_user_event(int index) override;
    service::Orb* orb = nullptr;
    std::map<std::string, rt::Value> seen;
};

class Player {
public:
    Player(int port, const std::string& nick) : client(port), name("TL_sync_" + nick) {
        rt::Game& g = client.game;
        me = add_kind<obj_me>("obj_me", true);
        avatar = add_kind<obj_avatar>("obj_avatar", true);
        ghost = add_kind<obj_ghost>("obj_ghost", false);
        box = add_kind<obj_box>("obj_box", true);
        rt::RoomInfo far;
        far.name = "rm_far";
        room_far = g.rooms.add(std::move(far));
        room_main = g.room();
        o().__obj_player = me;
        o().__obj_other_player = avatar;
    }

    service::Orb& o() { return client.o(); }
    rt::Game& game() { return client.game; }

    bool login() {
        login_code = e2e_accounts::make_and_login(client, name, "secret-" + name);
        return login_code == 0;
    }
    int login_code = 0;

    // Enters the shared session (type 1 sessions with one tag are one session).
    void join(const std::string& tag) {
        service::XRelay_preparesend(o());
        o()._b.u8(1);
        o()._b.string(tag);
        service::XRelay_send(o(), wire::msg_session);
    }

    int64_t id() { return o().__player_id; }
    bool knows(Player& other) { return o().__player.contains(other.id()); }

    std::vector<rt::Instance*> all_of(rt::KindIndex kind) {
        std::vector<rt::Instance*> out;
        game().with(kind, [&](rt::Instance& i) { out.push_back(&i); });
        return out;
    }
    rt::Instance* avatar_of(Player& other) {
        for (rt::Instance* i : all_of(avatar))
            if (static_cast<int64_t>(i->get("player_id").to_number()) == other.id()) return i;
        return nullptr;
    }

    Client client;
    std::string name;
    rt::KindIndex me = -1, avatar = -1, ghost = -1, box = -1;
    int room_main = 0, room_far = 0;

private:
    template <class T>
    rt::KindIndex add_kind(const std::string& kind_name, bool persistent) {
        rt::KindInfo k;
        k.name = kind_name;
        k.persistent = persistent;
        k.syncable = true;
        service::Orb* orb = client.orb.get();
        k.make = [orb] {
            auto i = std::make_unique<T>();
            if constexpr (requires { i->orb; }) i->orb = orb;
            return i;
        };
        return client.game.kinds.add(std::move(k));
    }
};

inline void obj_ghost::on_create() {
    if (orb) service::orb_instance_sync(*orb, static_cast<double>(id), static_cast<double>(service::is_onetime));
}
inline void obj_ghost::on_user_event(int index) {
    if (index != 12 || !orb) return;
    ++event12;
    for (const auto& [k, v] : orb->__variable_map) seen[k] = v;
}
inline void obj_box::on_user_event(int index) {
    if (index != 12 || !orb) return;
    for (const auto& [k, v] : orb->__variable_map) seen[k] = v;
}

// Runs frames of every player until done() holds (bounded).
inline bool run_all(std::initializer_list<Player*> players, const std::function<bool()>& done,
                    int max_frames = 3000) {
    return e2e_support::run_games_until(players, [](Player& p) -> rt::Game& { return p.game(); }, done, max_frames);
}

// Runs a fixed number of frames of every player.
inline void run_frames(std::initializer_list<Player*> players, int frames) {
    for (int i = 0; i < frames; ++i) {
        for (Player* p : players) p->game().frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace e2e_sync
