// tests/service/orb_fixture.h
// A client on a headless game with a scripted socket layer and a manual clock, so the
// tests decide what connects, what a send takes and when time moves.
#pragma once

#include "runtime/dialogs.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_connection.h"
#include "service/orb_driver.h"
#include "service/orb_state.h"
#include "wire/buffer.h"
#include "wire/frame.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orbtest {

class FakeSockets final : public rt::Sockets {
public:
    struct Attempt { int socket; std::string host; int port; };
    std::map<std::string, std::string> resolves = {{"localhost", "127.0.0.1"}};
    std::set<int> open_ports = {25500};
    std::vector<Attempt> attempts;
    std::vector<int> destroyed;
    std::vector<uint8_t> sent;
    // What the next sends take: -1 fail, 0 would block, n > 0 at most n bytes; empty: all.
    std::vector<int64_t> send_script;
    int sends = 0;

    int create() override { return next_++; }
    void destroy(int s) override { destroyed.push_back(s); }
    void set_connect_timeout_ms(int ms) override { timeout_ms = ms; }
    bool connect(int s, const std::string& host, int port) override {
        attempts.push_back({s, host, port});
        return open_ports.contains(port);
    }
    int64_t send(int, const void* data, size_t n) override {
        ++sends;
        int64_t take = static_cast<int64_t>(n);
        if (!send_script.empty()) {
            take = std::min<int64_t>(send_script.front(), static_cast<int64_t>(n));
            send_script.erase(send_script.begin());
        }
        if (take > 0) sent.insert(sent.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + take);
        return take;
    }
    std::string resolve(const std::string& host) override {
        auto it = resolves.find(host);
        return it == resolves.end() ? std::string() : it->second;
    }
    void poll(rt::Game&) override {}
    int timeout_ms = 0;

private:
    int next_ = 3;
};

// A persistent driver kind that does nothing by itself: the tests call the client.
class Driver final : public rt::Instance {};

struct OrbFixture {
    rt::Game game;
    FakeSockets* sockets = nullptr;
    rt::ManualClock* clock = nullptr;
    rt::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<service::Orb> orb;
    int driver_kind = 6;

    explicit OrbFixture(bool persistent = true) {
        auto p = rt::make_headless_platform();
        auto s = std::make_unique<FakeSockets>();
        sockets = s.get();
        p->sockets = std::move(s);
        auto c = std::make_unique<rt::ManualClock>();
        clock = c.get();
        p->clock = std::move(c);
        auto d = std::make_unique<rt::ScriptedDialogs>();
        dialogs = d.get();
        p->dialogs = std::move(d);
        game.set_platform(std::move(p));
        rt::KindInfo k;
        k.index = driver_kind;
        k.name = "obj_server";
        k.persistent = persistent;
        k.make = [] { return std::make_unique<Driver>(); };
        game.kinds.add(std::move(k));
        rt::RoomInfo r;
        r.name = "rm_test";
        game.rooms.add(std::move(r));
        rt::RoomInfo r2;
        r2.name = "rm_other";
        game.rooms.add(std::move(r2));
        game.start();
        orb = std::make_unique<service::Orb>(game);
        orb->hooks.debug_sink = [this](service::Orb&, std::string_view line) { debug.emplace_back(line); };
        service::orb_init(*orb, driver_kind);
    }

    // orb_settings as the game calls it, then the connection request's step.
    void configure() {
        service::orb_settings(*orb, 1.0, 1.0, -1, -1);
        orb->__debugging = 1;
    }
    // Bytes arriving on the client's socket.
    void receive(const std::vector<uint8_t>& bytes) {
        rt::NetworkEvent e;
        e.type = rt::NetworkEvent::Type::data;
        e.socket = orb->__socket;
        e.data.assign(bytes.begin(), bytes.end());
        service::orb_network(*orb, e);
    }
    void step() { service::orb_step(*orb); }
    std::vector<std::string> errors(bool fatal_only = false) const {
        std::vector<std::string> out;
        for (const auto& a : dialogs->asked())
            if (a.kind == rt::ScriptedDialogs::Kind::error) out.push_back(a.text);
        (void)fatal_only;
        return out;
    }
    std::vector<std::string> debug;
};

// One frame as the service writes it.
inline std::vector<uint8_t> frame(uint8_t id, const wire::Writer& body = wire::Writer()) {
    wire::Writer w;
    wire::write_frame(w, id, body.span());
    return w.take();
}
inline void append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace orbtest
