// Steps of the session, peer-message and data-block stories, through the client's
// own operations: a guest login, a session by tag, the peer messages a client
// received, what it sent (a recording socket layer), and a marker round trip that
// proves the server has served everything a client sent before it.
#pragma once

#include "../support/e2e_client.h"
#include "../support/e2e_server.h"
#include "service/orb_accounts.h"
#include "service/orb_logout.h"
#include "service/orb_actions.h"
#include "service/orb_bdb.h"
#include "service/orb_errors.h"
#include "service/orb_p2p.h"
#include "service/orb_sessions.h"
#include "service/xrelay_framing.h"
#include "wire/frame.h"
#include "wire/message_ids.h"

#include <memory>
#include <string>
#include <vector>

namespace e2e_sess {

using e2e_support::Client;
using e2e_support::Server;

using e2e_support::kNoAnswer;
// Peer-message id the stories use as a marker; the game's own kinds stay below 30.
constexpr int kMarker = 250;

// Passes everything to the real sockets and keeps a copy of what was sent.
class RecordingSockets final : public rt::Sockets {
public:
    explicit RecordingSockets(std::unique_ptr<rt::Sockets> real) : real_(std::move(real)) {}
    int create() override { return real_->create(); }
    void destroy(int s) override { real_->destroy(s); }
    void set_connect_timeout_ms(int ms) override { real_->set_connect_timeout_ms(ms); }
    bool connect(int s, const std::string& host, int port) override { return real_->connect(s, host, port); }
    int64_t send(int s, const void* data, size_t n) override {
        const int64_t sent = real_->send(s, data, n);
        if (sent > 0) bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + sent);
        return sent;
    }
    std::string resolve(const std::string& host) override { return real_->resolve(host); }
    void poll(rt::Game& g) override { real_->poll(g); }

    // Frames sent since the last call (the connection request, a special frame, skipped).
    struct Frame {
        uint8_t id;
        std::vector<uint8_t> payload;
    };
    std::vector<Frame> take_frames() {
        std::vector<Frame> out;
        size_t pos = 0;
        while (pos < bytes.size()) {
            const std::span<const uint8_t> rest(bytes.data() + pos, bytes.size() - pos);
            wire::FrameView f;
            const bool special = !seen_request_;
            const auto st = special ? wire::peek_special_frame(rest, 256, f) : wire::peek_frame(rest, 1u << 21, f);
            if (st != wire::FrameStatus::complete) break;
            pos += f.total;
            if (special) {
                seen_request_ = true;
                continue;
            }
            out.push_back({f.id, std::vector<uint8_t>(f.payload.begin(), f.payload.end())});
        }
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(pos));
        return out;
    }

    std::vector<uint8_t> bytes;

private:
    std::unique_ptr<rt::Sockets> real_;
    bool seen_request_ = false;
};

struct PeerMessage {
    int id = 0;
    int64_t sender = 0;
    std::vector<rt::Value> values;
};

// A logged-in guest with its peer messages and data-block callbacks recorded.
struct Player {
    Player(int port, std::string name_) : client(port), name(std::move(name_)) {
        auto& p = client.game.platform();
        auto rec = std::make_unique<RecordingSockets>(std::move(p.sockets));
        sent = rec.get();
        p.sockets = std::move(rec);
        Client* c = &client;
        service::orb_script_set_p2p(c->o(), c->script("on_p2p", [this](const service::ScriptCall& call) {
            PeerMessage m;
            m.id = static_cast<int>(call.args.at(0).to_number());
            m.sender = static_cast<int64_t>(call.args.at(1).to_number());
            if (call.list) m.values = *call.list;
            inbox.push_back(std::move(m));
        }));
        on_block = c->script("on_block", [this](const service::ScriptCall& call) {
            opened_blocks.push_back(static_cast<int>(call.args.at(0).to_number()));
            if (after_open) after_open(static_cast<int>(call.args.at(0).to_number()));
        });
    }

    service::Orb& o() { return client.o(); }
    int64_t id() { return o().__player_id; }

    // A name-only (guest) login; true when it succeeded.
    bool login() {
        int result = kNoAnswer;
        const auto s = client.script("on_login", [&](const service::ScriptCall& call) { result = call.args.at(0).to_number(); });
        service::orb_login_set_username(o(), name);
        service::orb_login_execute(o(), s);
        client.run_until([&] { return result != kNoAnswer; });
        return result == 0 && o().__loggedin == 1;
    }

    // Peer messages of one id received so far (the marker excluded unless asked for).
    std::vector<PeerMessage> received(int id) const {
        std::vector<PeerMessage> out;
        for (const auto& m : inbox)
            if (m.id == id) out.push_back(m);
        return out;
    }

    Client client;
    std::string name;
    RecordingSockets* sent = nullptr;
    std::vector<PeerMessage> inbox;
    service::ScriptRef on_block = -1;
    std::vector<int> opened_blocks;
    std::function<void(int)> after_open;
    int markers_sent = 0;
};

inline bool run_all(std::initializer_list<Player*> players, const std::function<bool()>& done, int max_frames = 3000) {
    return e2e_support::run_games_until(players, [](Player& p) -> rt::Game& { return p.client.game; }, done,
                                        max_frames);
}

// Sends a marker to the player itself and runs until it is back: the server has then
// served every earlier request of that player, and every message for it sent before
// the marker came back has arrived.
inline bool round_trip(std::initializer_list<Player*> all, Player& p) {
    const int n = ++p.markers_sent;
    service::orb_p2p_send(p.o(), kMarker, p.id(), {static_cast<double>(n)});
    return run_all(all, [&] { return static_cast<int>(p.received(kMarker).size()) >= n; });
}

// The id of the listed session with that tag, -1 when the list has none.
inline double listed_session(service::Orb& o, const std::string& tag) {
    for (int i = 0; i < service::orb_session_count(o); ++i)
        if (service::orb_session_tag(o, service::orb_session_id(o, i)) == tag) return service::orb_session_id(o, i);
    return -1;
}

} // namespace e2e_sess
