// service/xrelay_dispatch.h
// The protocol step and the incoming message dispatcher. Every message id of the
// catalogue has one handler; a handler reads its payload through a Reader bounded to
// its frame and applies it to the client state or queues an action. A handler that
// reads past its frame, or meets a cache index the service never defined, leaves the
// reader failed and the step drops the connection.
//
// Handlers live with the family whose state they change (xrelay_msg_*.cpp); the table
// in xrelay_dispatch.cpp lists them all.
#pragma once

#include "service/orb_state.h"
#include "wire/buffer.h"

#include <cstdint>

namespace service {

using MessageHandler = void (*)(Orb& o, wire::Reader& r, uint8_t id, int room);

// The handler of an id; ids the catalogue does not list get the unknown-id handler.
MessageHandler message_handler(uint8_t id);

// One protocol step: parse, keep the tail, send what changed, run the queued work,
// interpolate the other players, flush. Answers 0.
int XRelay_step(Orb& o, int room);
// Parses every complete frame in the receive buffer and keeps the tail (steps 2-3).
void XRelay_parse(Orb& o, int room);
// Stops the current parse and drops the connection (a bad frame).
void XRelay_drop_connection(Orb& o, std::string_view why);

// Handlers by family.
namespace msg {
// core: connection, time, version, ping, location, caches, errors, rooms, sounds
void connect(Orb&, wire::Reader&, uint8_t, int);
void server_error(Orb&, wire::Reader&, uint8_t, int);
void limits(Orb&, wire::Reader&, uint8_t, int);
void time(Orb&, wire::Reader&, uint8_t, int);
void update(Orb&, wire::Reader&, uint8_t, int);
void ping(Orb&, wire::Reader&, uint8_t, int);
void location(Orb&, wire::Reader&, uint8_t, int);
void name_cache(Orb&, wire::Reader&, uint8_t, int);
void player_cache(Orb&, wire::Reader&, uint8_t, int);
void fatal(Orb&, wire::Reader&, uint8_t, int);
void disconnect(Orb&, wire::Reader&, uint8_t, int);
void resource(Orb&, wire::Reader&, uint8_t, int);
void sound(Orb&, wire::Reader&, uint8_t, int);
void room_command(Orb&, wire::Reader&, uint8_t, int);
void sound_stop(Orb&, wire::Reader&, uint8_t, int);
void team_score(Orb&, wire::Reader&, uint8_t, int);
void vs(Orb&, wire::Reader&, uint8_t, int);
void udp_info(Orb&, wire::Reader&, uint8_t, int);
void data_update(Orb&, wire::Reader&, uint8_t, int);
void auth_token(Orb&, wire::Reader&, uint8_t, int);
void ignored(Orb&, wire::Reader&, uint8_t, int);
void unknown(Orb&, wire::Reader&, uint8_t, int);
// accounts and own player
void login(Orb&, wire::Reader&, uint8_t, int);
void has_account(Orb&, wire::Reader&, uint8_t, int);
void player_id(Orb&, wire::Reader&, uint8_t, int);
void self_rights(Orb&, wire::Reader&, uint8_t, int);
void self_guest(Orb&, wire::Reader&, uint8_t, int);
void register_result(Orb&, wire::Reader&, uint8_t, int);
void self_name(Orb&, wire::Reader&, uint8_t, int);
// other players, chat, peer messages, positions
void player_variable(Orb&, wire::Reader&, uint8_t, int);
void player_4d_full(Orb&, wire::Reader&, uint8_t, int);
void player_presence(Orb&, wire::Reader&, uint8_t, int);
void player_rights(Orb&, wire::Reader&, uint8_t, int);
void master_player(Orb&, wire::Reader&, uint8_t, int);
void chat(Orb&, wire::Reader&, uint8_t, int);
void p2p(Orb&, wire::Reader&, uint8_t, int);
void compact_4d(Orb&, wire::Reader&, uint8_t, int);
// instance sync
void sync_instance(Orb&, wire::Reader&, uint8_t, int);
void instance_destroy(Orb&, wire::Reader&, uint8_t, int);
void sync_window(Orb&, wire::Reader&, uint8_t, int);
void instance_variable(Orb&, wire::Reader&, uint8_t, int);
void instance_4d(Orb&, wire::Reader&, uint8_t, int);
void instance_owner(Orb&, wire::Reader&, uint8_t, int);
// stores, globals, social lists, sessions, data blocks
void global_variable(Orb&, wire::Reader&, uint8_t, int);
void ini_value(Orb&, wire::Reader&, uint8_t, int);
void ini_delete(Orb&, wire::Reader&, uint8_t, int);
void achievement_def(Orb&, wire::Reader&, uint8_t, int);
void achievement_reached(Orb&, wire::Reader&, uint8_t, int);
void highscore_list(Orb&, wire::Reader&, uint8_t, int);
void highscore_entry(Orb&, wire::Reader&, uint8_t, int);
void highscore_clear(Orb&, wire::Reader&, uint8_t, int);
void highscore_guest(Orb&, wire::Reader&, uint8_t, int);
void friend_def(Orb&, wire::Reader&, uint8_t, int);
void friend_online(Orb&, wire::Reader&, uint8_t, int);
void statistic_def(Orb&, wire::Reader&, uint8_t, int);
void statistic_value(Orb&, wire::Reader&, uint8_t, int);
void friend_request(Orb&, wire::Reader&, uint8_t, int);
void bdb_open(Orb&, wire::Reader&, uint8_t, int);
void bdb_lock(Orb&, wire::Reader&, uint8_t, int);
void session(Orb&, wire::Reader&, uint8_t, int);
void session_list(Orb&, wire::Reader&, uint8_t, int);
} // namespace msg

} // namespace service
