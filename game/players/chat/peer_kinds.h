// game/players/chat/peer_kinds.h
// The kinds of the game's peer messages, by the number that travels on the wire. Their
// arguments, targets and what each receiver does are with on_p2p (on_p2p.h).
#pragma once

namespace game {

enum PeerKind : int {
    p2p_block_place = 1,
    p2p_block_destroy = 2,
    p2p_chat_line = 3,
    p2p_planet_owner = 4,
    p2p_notice = 5,
    p2p_private_message = 6,
    p2p_private_message_ack = 7,
    p2p_pull = 8,
    p2p_online_query = 9,
    p2p_trade_request = 11,
    p2p_trade_offer = 12,
    p2p_trade_action = 13,
    p2p_trade_open = 14,
    p2p_friend_request = 15,
    p2p_friend_accept = 16,
    p2p_friend_confirm = 17,
    p2p_friend_status_query = 18,
    p2p_friend_status = 19,
    p2p_lock_access = 20,
    p2p_warning = 21,
    p2p_kick = 22,
    p2p_server_down = 23,
    p2p_pvp_hit = 24,
};

// The actions of p2p_trade_action. An accept and an exchanged carry the deal as the sender
// saw it (see on_p2p.h); a cancel carries nothing more.
enum TradeAction : int { trade_action_cancel = 1, trade_action_accept = 2, trade_action_exchanged = 3 };

} // namespace game
