// service/orb_connection.cpp
// orb_init, orb_settings, orb_connect and the reception of bytes between frames.
#include "service/orb_connection.h"

#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_actions.h"
#include "service/orb_errors.h"
#include "service/orb_time.h"
#include "service/xrelay_framing.h"

#include <algorithm>
#include <cmath>

namespace service {

namespace {
template <class Part>
void reset_part(Orb& o) { static_cast<Part&>(o) = Part{}; }
} // namespace

void XRelay_init_front(Orb& o) {
    if (o.hooks.wle_init) o.hooks.wle_init(o);
    reset_part<OrbOptionsState>(o);
    reset_part<OrbChatState>(o);
    if (o.hooks.orb_show_set_position) o.hooks.orb_show_set_position(o, 0, 0, -1, -1);
}

void XRelay_init(Orb& o) {
    // A second initialisation gives the old socket back before making the new one, so
    // restarts do not pile up descriptors.
    if (o.__socket >= 0 && o.platform().sockets) o.platform().sockets->destroy(o.__socket);
    reset_part<OrbConnectionState>(o);
    reset_part<OrbAccountState>(o);
    reset_part<OrbDataState>(o);
    reset_part<OrbPlayersState>(o);
    o.__socket = XRelay_network_init(o);
    o.__debugging = o.game.debug_mode ? 1 : 0;
    const int speed = o.game.room() >= 0 ? o.game.room_speed() : 30;
    o.__timer_threshold = 1000000.0 / (speed > 0 ? speed : 30);
}

void orb_init(Orb& o, int object_kind) {
    XRelay_init_front(o);
    XRelay_init(o);
    o.__obj = object_kind;
    o.initialised = true;
    ++o.generation;
    const rt::KindInfo* k = o.game.kinds.get(object_kind);
    if (!k || !k->persistent) XRelay_fatal(o, "orb_init(): The Orbline-object should be persistent.");
}

void orb_settings(Orb& o, const rt::Value& simple_mode, const rt::Value& version, int player_object,
                  int other_player_object) {
    if (!o.__socket_connected) orb_connect(o);
    XRelay_debug(o, "Connected.");
    o.__simple_mode = simple_mode.to_number() > 0.5 ? 1 : 0;
    o.__version_num = version.to_number();
    orb_setversion(o, o.__version_num);
    if (player_object < 0 || other_player_object < 0) {
        o.__obj_player = object_none;
        o.__obj_other_player = object_none;
    } else {
        o.__obj_player = player_object;
        o.__obj_other_player = other_player_object;
        if (rt::KindInfo* k = o.game.kinds.get_mut(other_player_object)) k->persistent = true;
    }
    o.__set = 1;
    if (o.__obj >= 0 && o.game.kinds.exists(o.__obj) && o.game.instance_number(o.__obj) == 0)
        o.game.instance_create(0, 0, o.__obj);
}

int XRelay_network_init(Orb& o) {
    auto& s = o.platform().sockets;
    return s ? s->create() : -1;
}

namespace {
// The connection request: a special frame of 49 bytes of payload.
// A connection is a new byte stream: whatever the last one left unsent or unparsed, and
// the index tables both sides built for it, mean nothing to the service's new connection.
void start_new_stream(Orb& o) {
    o.__send_buffer.rewind();
    o._rr.rewind();
    o._rb.rewind();
    o.__player_cache = OrbPlayerCache{};
    o.__var_cache = {};
    o.__connection_accepted = 0;
}

int64_t now_us(const Orb& o) { return o.platform().clock ? o.platform().clock->micros() : 0; }

// A connection failed or was lost: the next one waits longer, up to the last delay.
void note_connect_failure(Orb& o) {
    const int shift = std::min(o.connect_failures, 16);
    ++o.connect_failures;
    const int64_t delay_ms =
        std::min<int64_t>(o.config.reconnect_max_delay_ms, int64_t{o.config.reconnect_first_delay_ms} << shift);
    o.next_connect_us = now_us(o) + delay_ms * 1000;
}

void queue_connection_request(Orb& o) {
    start_new_stream(o);
    o.__socket_connecting = 1;
    o.handshake_deadline_us = now_us(o) + int64_t{o.config.handshake_timeout_ms} * 1000;
    o.connection_lost_queued = false;
    XRelay_debug(o, "Sending connection request");
    XRelay_preparesend(o);
    o._b.f64(o.__orb_version);
    o._b.u8(1);
    o._b.f64(o.config.game_id);
    for (double c : o.config.handshake) o._b.f64(c);
    XRelay_sendspecial(o, 1);
}

// A login that waits for the connection would otherwise wait for ever.
void answer_waiting_login(Orb& o) {
    bool had = false;
    for (auto it = o.__socket_script_queue.begin(); it != o.__socket_script_queue.end();) {
        if (*it == script_queued_login) {
            it = o.__socket_script_queue.erase(it);
            had = true;
        } else {
            ++it;
        }
    }
    if (had) {
        o.login_deadline_us = -1;
        XAction(o, action_login_result, 0.0);
    }
}

// A refused or unresolved connection answers at once and loops nowhere by itself: it does
// not add to the back-off, which paces reconnecting to a service that drops its clients.
void connect_failed(Orb& o) {
    o.__socket_connecting = 0;
    o.__socket_connected = 0;
    o.handshake_deadline_us = -1;
    answer_waiting_login(o);
}

// A connection the service never accepted: the socket goes (a new one waits for the next
// attempt) and a login waiting for it is answered, so the player can try again.
void give_up_connection(Orb& o, std::string_view why) {
    XRelay_log(o, std::string("Connection given up: ") + std::string(why));
    if (auto& sockets = o.platform().sockets; sockets && o.__socket >= 0) {
        sockets->destroy(o.__socket);
        o.__socket = XRelay_network_init(o);
    }
    o.__login_error = 13;
    note_connect_failure(o);
    connect_failed(o);
}
} // namespace

void XRelay_check_deadlines(Orb& o) {
    const int64_t now = now_us(o);
    if (o.connect_deferred && now >= o.next_connect_us) {
        o.connect_deferred = false;
        orb_connect(o);
    }
    if (o.handshake_deadline_us >= 0 && !o.__connection_accepted && (o.__socket_connecting || o.__socket_connected) &&
        now > o.handshake_deadline_us)
        give_up_connection(o, "no answer to the connection request");
    if (o.login_deadline_us >= 0 && now > o.login_deadline_us) {
        o.login_deadline_us = -1;
        if (!o.__connection_accepted) {
            give_up_connection(o, "no connection for the login");
        } else {
            // The service took the connection but never answered the login.
            std::erase(o.__socket_script_queue, script_queued_login);
            o.__login_error = 13;
            XAction(o, action_login_result, 0.0);
        }
    }
}

void XRelay_connection_accepted(Orb& o) {
    o.__connection_accepted = 1;
    o.handshake_deadline_us = -1;
}

void XRelay_login_answered(Orb& o, bool success) {
    o.login_deadline_us = -1;
    if (success) o.connect_failures = 0;
}

void XRelay_login_deadline_start(Orb& o) {
    o.login_deadline_us = now_us(o) + int64_t{o.config.login_timeout_ms} * 1000;
}

void orb_connect(Orb& o) {
    if (o.__socket_connecting || o.__socket_connected) return;
    // After a failed or lost connection the next waits its turn (XRelay_check_deadlines).
    if (now_us(o) < o.next_connect_us) {
        o.connect_deferred = true;
        return;
    }
    o.connect_deferred = false;
    ++o.connect_attempts;
    auto& sockets = o.platform().sockets;
    if (!sockets) return connect_failed(o);
    std::string address;
    for (const std::string& form : o.config.host_forms) {
        if (form.empty()) continue;
        address = sockets->resolve(form);
        if (!address.empty() && address != "0.0.0.0") break;
        address.clear();
    }
    if (address.empty()) return connect_failed(o);
    sockets->set_connect_timeout_ms(o.config.connect_timeout_ms);
    // A socket whose connection was lost is not reused for the next one.
    if (o.__socket >= 0 && o.connection_lost_queued) {
        sockets->destroy(o.__socket);
        o.__socket = -1;
    }
    if (o.__socket < 0) o.__socket = XRelay_network_init(o);
    if (!sockets->connect(o.__socket, address, o.config.port)) {
        sockets->destroy(o.__socket);
        o.__socket = XRelay_network_init(o);
        if (o.config.fallback_port <= 0 || !sockets->connect(o.__socket, address, o.config.fallback_port)) {
            XRelay_debug(o, "Socket failed to connect to server!");
            return connect_failed(o);
        }
    }
    queue_connection_request(o);
}

void XRelay_connectdebug(Orb& o) {
    auto& sockets = o.platform().sockets;
    if (!sockets || o.__socket < 0) return;
    sockets->set_connect_timeout_ms(o.config.connect_timeout_ms);
    if (!sockets->connect(o.__socket, "127.0.0.1", 25500)) {
        XRelay_debug(o, "Socket failed to connect to debug server!");
        return;
    }
    queue_connection_request(o);
}

void orb_network(Orb& o, const rt::NetworkEvent& e) {
    if (e.socket != o.__socket || o.__socket < 0) return;
    if (e.type == rt::NetworkEvent::Type::disconnect || !e.succeeded) {
        // The peer closed the connection or reading failed: the connection is lost.
        if (o.__socket_connected || o.__socket_connecting) XRelay_connection_lost(o, "closed by the peer");
        return;
    }
    if (e.type != rt::NetworkEvent::Type::data) return;
    o.__socket_connected = 1;
    o.__socket_connecting = 0;
    const size_t needed = e.data.size() + o._rr.pos;
    if (needed > o.config.receive_cap) {
        // More than a whole frame's worth is waiting unparsed: the peer is flooding.
        o._rr.rewind();
        XRelay_connection_lost(o, "receive buffer over its bound");
        return;
    }
    if (o._rr.size() <= needed) o._rr.resize((needed + 1 + 2047) / 2048 * 2048);
    std::copy(e.data.begin(), e.data.end(), o._rr.bytes.begin() + static_cast<std::ptrdiff_t>(o._rr.pos));
    o._rr.pos = needed;
}

void XRelay_disconnected(Orb& o) {
    XAction(o, action_disconnect, 0.0);
    ++o.lost_count;
}

void XRelay_connection_lost(Orb& o, std::string_view why) {
    o.__socket_connected = 0;
    o.__socket_connecting = 0;
    o.handshake_deadline_us = -1;
    if (o.connection_lost_queued) return;
    o.connection_lost_queued = true;
    note_connect_failure(o);
    XRelay_debug(o, std::string("Connection lost: ") + std::string(why));
    XRelay_disconnected(o);
}

bool XRelay_is_real(const rt::Value& v) { return v.is_number(); }
bool XOrb_undef_ined(const std::optional<rt::Value>& v) { return !v.has_value(); }

} // namespace service
