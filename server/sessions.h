// server/sessions.h
// Sessions: the rooms of play that group the logged-in players (handlers_sessions.cpp).
// A player is in at most one session; the families that relay to "the session"
// (peer messages, variables, positions, chat, instance sync) ask here who its members
// are.
//
// Ids are 1-65535 (the join request and the current-session report carry u16; 0 means
// no session). Type 1 sessions are found by tag, compared ignoring ASCII letter case,
// so two players entering one planet at once land in one session; every other type is
// private: each create makes a new one and nobody joins it by id. An emptied session is
// removed at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace server {

class Connection;
class Hub;

struct SessionInfo {
    uint16_t id = 0;
    uint8_t type = 0;
    std::string tag;
    std::vector<uint64_t> members;   // connection ids, in the order they joined
};

// The id of c's session, 0 when it is in none.
uint16_t current_session(Hub& hub, const Connection& c);
// The session's record, null when there is none of that id.
const SessionInfo* find_session(Hub& hub, uint16_t id);
// The open connections of c's session, c included when include_self; empty when c is
// in none.
std::vector<Connection*> session_members(Hub& hub, const Connection& c, bool include_self);

// Writes what a presence announcement of member carries after it to `to`: the member's
// stored variables (3) and position (4). Set by the family that keeps them; without one
// a presence goes alone.
using MemberStateWriter = std::function<void(Connection& to, Connection& member)>;
void set_member_state_writer(Hub& hub, MemberStateWriter writer);

// Sends the session list (94) to c: at most 255 sessions, the fullest first.
void send_session_list(Hub& hub, Connection& c);

// Takes c out of its session (presence type 1 to the others), as a logout does.
void leave_session(Hub& hub, Connection& c);

} // namespace server
