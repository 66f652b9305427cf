// game/players/social/obj_trade.cpp
#include "game/players/social/obj_trade.h"

#include "game/items/inventory_store.h"
#include "game/items/item_actions.h"
#include "game/items/slot_draw.h"
#include "game/planets/local_player.h"
#include "game/players/core/draw_helpers.h"
#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/chat/obj_chat.h"
#include "game/players/chat/peer_kinds.h"
#include "game/players/core/rlog.h"
#include "game/players/social/trade_art.h"
#include "game/players/social/trade_deal.h"
#include "game/players/social/trade_pending.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"

namespace game {

namespace {

// The GUI layout: the two panels, the first cell of each offer (cells 64 apart), and the
// two buttons.
constexpr double own_panel_x = 16, other_panel_x = 1072, panel_y = 384;
constexpr double own_cells_x = 48, other_cells_x = 1104, cells_y = 448, cell_size = 64;
constexpr double button_y = 520, button_w = 256, button_h = 64;
// Frames between a change of the own offer and its message, so a run of changes goes as one.
constexpr int offer_delay = 5;

constexpr int key_cancel = rt::vk::f1 + 4, key_accept = rt::vk::f1 + 5;

const char* const text_canceled = "You canceled the trade";
const char* const text_frozen = "You can't change your offer anymore, other trader has already accepted this one";
const char* const text_waiting = "Other's offer accepted, waiting for other trader to accept yours.";
const char* const text_short = "You no longer have every item of your offer.";
const char* const text_no_room = "Your inventory has no room for the other trader's offer.";

GameContext& ctx_of(rt::Game& g) { return context(g); }

void notify(rt::Game& g, const std::string& text) {
    if (auto& n = ctx_of(g).hooks.notify) n(text);
}

const char* check_text(TradeCheck c) { return c == TradeCheck::no_room ? text_no_room : text_short; }

// The check of the deal as it stands; a refusal is a chat line, and at a full inventory also
// the notification every giver shows.
TradeCheck check_deal(rt::Game& g, const TradeDeal& d) {
    Inventory& inv = ctx_of(g).items.inventory;
    std::string refused;
    const TradeCheck check = trade_check(inv, d, &refused);
    if (check == TradeCheck::ok) return check;
    chat_add(g, check_text(check));
    if (check == TradeCheck::no_room && !refused.empty() && inv.hooks.inventory_full) inv.hooks.inventory_full(refused);
    return check;
}

} // namespace

void obj_trade::on_create() {
    item = trade_empty_slots();
    otheritem = trade_empty_slots();
    rt::Input& in = game->input;
    for (int n = 0; n < trade_slots; ++n)
        vkeys_[static_cast<size_t>(n)] = in.virtual_key_add(own_cells_x + cell_size * n, cells_y, cell_size, cell_size, rt::vk::f1 + n);
    vkeys_[4] = in.virtual_key_add(own_cells_x, button_y, button_w, button_h, key_cancel);
    vkeys_[5] = in.virtual_key_add(other_cells_x, button_y, button_w, button_h, key_accept);
}

void obj_trade::release_keys() {
    for (int& id : vkeys_) {
        if (id != 0) game->input.virtual_key_delete(id);
        id = 0;
    }
}

void obj_trade::on_destroy() { release_keys(); }

// The window goes with its room; the partner is told, as it cannot go on alone.
void obj_trade::on_room_end() {
    if (!closed_) {
        notify(*game, text_canceled);
        service::orb_p2p_send(ctx_of(*game).orb, p2p_trade_action, otherid, {rt::Value(double(trade_action_cancel))});
        closed_ = true;
    }
    release_keys();
}

void obj_trade::on_step() {
    GameContext& c = ctx_of(*game);
    const rt::Input& in = game->input;
    for (int n = 1; n <= trade_slots; ++n) {
        if (!in.keyboard_check_pressed(rt::vk::f1 + n - 1)) continue;
        if (freeze == 1) {
            chat_add(*game, text_frozen);
            break;
        }
        choose_slot(n);
        break;
    }
    if (service::orb_other_exists(c.orb, otherid, "username") == 0) {
        // The partner has left the planet or the game; nothing has moved on either side.
        notify(*game, text_canceled);
        cancel_and_close();
        return;
    }
    if (in.keyboard_check_pressed(key_cancel) && waiting == 0) {
        notify(*game, text_canceled);
        cancel_and_close();
        return;
    }
    if (in.keyboard_check_pressed(key_accept)) accept();
}

void obj_trade::choose_slot(int n) {
    ItemsContext& items = ctx_of(*game).items;
    TradeItem& slot = item[static_cast<size_t>(n - 1)];
    if (slot.key.empty()) {
        // A tool, a worn item or an item already offered in another slot is not taken.
        const std::string s = on_slot_select(items);
        if (s.empty()) return;
        for (const TradeItem& t : item)
            if (!t.key.empty() && inventory_keys_match(t.key, s)) return;
        slot = {s, 0};
    }
    const double answer = game->platform().dialogs ? game->platform().dialogs->get_integer("Set item count", slot.count)
                                                   : slot.count;
    const double held = inventory_item_get(items.inventory, rt::Value(slot.key));
    if (const auto count = trade_count_answer(answer, held)) slot.count = *count;
    // A slot offers at least one of its item, or nothing.
    if (slot.count < 1) slot = {};
    accepted = 0;
    alarm[0] = offer_delay;
}

void obj_trade::on_alarm(int a) {
    if (a == 0) send_offer();
}

void obj_trade::send_offer() {
    alarm[0] = -1;
    service::orb_p2p_send(ctx_of(*game).orb, p2p_trade_offer, otherid, trade_offer_values(item));
}

void obj_trade::accept() {
    if (accepted == 1) return;
    if (check_deal(*game, deal()) != TradeCheck::ok) return;
    // An own change still waiting goes out first, so the acceptance names the offer the
    // partner will have.
    if (alarm[0] > 0) send_offer();
    chat_add(*game, text_waiting);
    accepted = 1;
    waiting = otheraccepted;
    // The acceptance is on record before it leaves, so the partner's move on it is never lost.
    GameContext& c = ctx_of(*game);
    const double ticket = trade_ticket(c);
    trade_pending_write(c, {otherid, deal(), ticket});
    service::orb_p2p_send(c.orb, p2p_trade_action, otherid, trade_deal_values(trade_action_accept, deal(), ticket, waiting == 1));
}

void obj_trade::partner_offer(const std::vector<TradeItem>& offer) {
    // The partner changed its offer, so it moves nothing on our acceptance of the old one.
    trade_pending_drop(ctx_of(*game), otherid);
    otheritem = offer;
    otheritem.resize(trade_slots);
    accepted = 0;
    otheraccepted = 0;
    freeze = 0;
    waiting = 0;
}

bool obj_trade::partner_accepted(const TradeDeal& seen, bool waits, double ticket) {
    // An acceptance of offers that have changed since, or of an own offer not yet sent, is none.
    if (alarm[0] > 0 || !trade_deals_match(deal(), seen)) return false;
    otheraccepted = 1;
    partner_ticket = ticket;
    freeze = 1;
    if (accepted != 1) return true;
    // Both accepted this deal. The partner waits when it accepted after us; of two that
    // accepted at once, the lower player id moves first.
    bool first = waits && waiting == 0;
    if (waits == (waiting == 1)) first = service::orb_self_playerid(ctx_of(*game).orb) < otherid;
    if (first) finish();
    else waiting = 1;
    return true;
}

void obj_trade::finish() {
    GameContext& c = ctx_of(*game);
    const TradeDeal d = deal();
    // This side moves first; the partner waits for it, so nothing of ours stays on record.
    trade_pending_clear(c);
    if (check_deal(*game, d) != TradeCheck::ok) {
        notify(*game, text_canceled);
        cancel_and_close();
        return;
    }
    // The record of the move comes before the move, so a partner gone by now finds it at login.
    trade_mark_done(c, otherid, partner_ticket);
    trade_exchange(c.items.inventory, d);
    service::orb_p2p_send(c.orb, p2p_trade_action, otherid, trade_deal_values(trade_action_exchanged, d, partner_ticket));
    trade_log(c, d);
    close();
}

void obj_trade::partner_exchanged(const TradeDeal& done, double ticket) {
    // Only the deal this side accepted, on record with its ticket, moves here. The partner has
    // moved its items already, so this side moves its own too; the offer was checked when
    // accepted and has been frozen since.
    if (accepted != 1 || otheraccepted != 1 || !trade_deals_match(deal(), done)) return;
    if (trade_pending_settle(ctx_of(*game), otherid, done, ticket)) close();
}

void obj_trade::partner_cancelled() {
    // The partner never moves after a cancel, and had not moved before it.
    trade_pending_drop(ctx_of(*game), otherid);
    closed_ = true;
    close();
}

void obj_trade::cancel_and_close() {
    service::orb_p2p_send(ctx_of(*game).orb, p2p_trade_action, otherid, {rt::Value(double(trade_action_cancel))});
    close();
}

void obj_trade::close() {
    closed_ = true;
    alarm[0] = -1;
    if (alive()) game->instance_destroy(id);
}

void obj_trade::on_draw_gui(rt::Canvas& c) {
    const rt::SpriteId panel = game->sprites.find("spr_trade_panel");
    c.draw_sprite(panel, 0, own_panel_x, panel_y);
    c.draw_sprite(panel, 1, other_panel_x, panel_y);
    const SlotDrawAssets slot_assets;
    for (int n = 0; n < trade_slots; ++n) {
        const TradeItem& own = item[static_cast<size_t>(n)];
        const TradeItem& other = otheritem[static_cast<size_t>(n)];
        on_item_draw(c, slot_assets, own_cells_x + cell_size * n, cells_y, own.key, rt::Value(own.count));
        on_item_draw(c, slot_assets, other_cells_x + cell_size * n, cells_y, other.key, rt::Value(other.count));
    }
    const DrawAssets assets;
    DrawContext dc{c, game->text_metrics(), assets};
    const double mid = button_w / 2, title_y = panel_y + 20, label_y = button_y + 20;
    draw_string(dc, own_cells_x + mid, title_y, rt::Value("Your offer"), rt::c_white, 1, fnt_main);
    draw_string(dc, other_cells_x + mid, title_y,
                rt::Value(otheraccepted == 1 ? "Their offer (accepted)" : "Their offer"), rt::c_white, 1, fnt_main);
    draw_string(dc, own_cells_x + mid, label_y, rt::Value("Cancel"), rt::c_white, 1, fnt_main);
    draw_string(dc, other_cells_x + mid, label_y, rt::Value(accepted == 1 ? "Accepted" : "Accept"), rt::c_white, 1,
                fnt_main);
}

bool obj_trade::get_own(std::string_view key, rt::Value& out) const {
    if (key == "otherid") return out = rt::Value(static_cast<double>(otherid)), true;
    if (key == "accepted") return out = rt::Value(accepted), true;
    if (key == "otheraccepted") return out = rt::Value(otheraccepted), true;
    if (key == "freeze") return out = rt::Value(freeze), true;
    // item1 .. item4, item1count .. item4count, and the same with "other" in front.
    std::string_view k = key;
    const std::vector<TradeItem>* slots = &item;
    if (k.starts_with("other")) {
        slots = &otheritem;
        k.remove_prefix(5);
    }
    if (!k.starts_with("item") || k.size() < 5 || k[4] < '1' || k[4] > '4') return false;
    const size_t n = static_cast<size_t>(k[4] - '1');
    if (n >= slots->size()) return false;
    if (k.size() == 5) return out = rt::Value((*slots)[n].key), true;
    if (k.substr(5) == "count") return out = rt::Value((*slots)[n].count), true;
    return false;
}

bool obj_trade::set_own(std::string_view key, const rt::Value& v) {
    if (key == "otherid") return otherid = static_cast<int64_t>(v.to_number()), true;
    return false;
}

obj_trade* trade_window(rt::Game& g) {
    const rt::KindIndex kind = g.kinds.find("obj_trade");
    return kind == rt::kind_none ? nullptr : dynamic_cast<obj_trade*>(g.instance_first(kind));
}

void register_obj_trade(rt::Game& g) {
    register_trade_sprites(g.sprites);
    if (g.kinds.find("obj_trade") == rt::kind_none) g.kinds.add<obj_trade>("obj_trade");
    PeerHooks& h = context(g).social.hooks;
    rt::Game* game = &g;
    h.trade_partner = [game] {
        obj_trade* t = trade_window(*game);
        return t ? t->otherid : int64_t{-1};
    };
    h.trade_open = [game](int64_t partner) {
        if (trade_window(*game)) return;
        if (auto* t = dynamic_cast<obj_trade*>(game->instance_create(0, 0, game->kinds.find("obj_trade"))))
            t->otherid = partner;
    };
    h.trade_offer = [game](const std::vector<TradeItem>& offer) {
        if (obj_trade* t = trade_window(*game)) t->partner_offer(offer);
    };
    h.trade_cancelled = [game] {
        if (obj_trade* t = trade_window(*game)) t->partner_cancelled();
    };
    h.trade_accepted = [game](const TradeDeal& seen, bool waits, double ticket) {
        obj_trade* t = trade_window(*game);
        return t && t->partner_accepted(seen, waits, ticket);
    };
    h.trade_exchanged = [game](const TradeDeal& done, double ticket) {
        if (obj_trade* t = trade_window(*game)) t->partner_exchanged(done, ticket);
    };
    // The window went with its room (or another partner's is open): the record of our
    // acceptance still settles what the old partner did.
    h.trade_unwindowed = [game](int64_t sender, int action, const TradeDeal& deal, double ticket) {
        GameContext& c = ctx_of(*game);
        if (action == trade_action_cancel) trade_pending_drop(c, sender);
        else if (action == trade_action_exchanged) trade_pending_settle(c, sender, deal, ticket);
    };
    h.trade_settle_at_login = [game] { trade_pending_resolve(ctx_of(*game)); };
}

} // namespace game
