// game/players/avatars/obj_other_player.cpp
#include "game/players/avatars/obj_other_player.h"

#include "game/items/gui_press.h"
#include "game/players/avatars/avatar_variables.h"
#include "game/players/avatars/draw_character.h"
#include "game/players/avatars/figure_art.h"
#include "game/players/chat/on_p2p.h"
#include "game/players/chat/peer_names.h"
#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/core/text_markup.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"
#include "service/orb_stores.h"

#include <string>

namespace game {

namespace {

// Shows another player of the session and handles the local player's clicks on them. Each step
// copies the variables that player publishes, looked up by player_id, into fields, and the draw
// methods paint from those fields. A press can send a hit and can open the info panel; while the
// panel is open, a mouse release on its button zones asks for a trade or adds or removes a friend.
// The panel's drawing also refreshes the friend state that the release handler relies on, so the
// two are tied together.
constexpr int p2p_trade_request = 11, p2p_friend_request = 15, p2p_pvp_hit = 24;
// The friends list lives in the ini section "friends" under the keys 1 to 25, each holding a
// player id as text. The lookup and the removal must cover the same range.
constexpr int friend_keys = 25;

std::string id_text(int64_t id) { return std::to_string(id); }

} // namespace

// Each match assigns out and then yields true through the comma operator; false means the key is
// not one of these. Wear slots answer to their slot names and give the sprite index.
bool obj_other_player::get_own(std::string_view key, rt::Value& out) const {
    if (key == "player_id") return out = rt::Value(static_cast<double>(player_id)), true;
    if (key == "name") return out = rt::Value(name), true;
    if (key == "show_info") return out = rt::Value(show_info), true;
    if (key == "friend") return out = rt::Value(friend_), true;
    if (key == "username") return out = rt::Value(username), true;
    if (key == "team") return out = rt::Value(team), true;
    if (key == "player_health") return out = rt::Value(player_health), true;
    if (key == "skin") return out = rt::Value(skin), true;
    for (int s = 0; s < wear_slot_count; ++s)
        if (wear_slot_name(s) == key) return out = rt::Value(static_cast<double>(wear[static_cast<size_t>(s)])), true;
    return false;
}

// Only these three keys can be set, and they are the ones copy_variables leaves alone. The copied
// fields would lose a written value at the next step anyway.
bool obj_other_player::set_own(std::string_view key, const rt::Value& v) {
    if (key == "player_id") return player_id = rt::integer_or<int64_t>(v.to_number(), 0), true;
    if (key == "name") return name = v.to_string(), true;
    if (key == "show_info") return show_info = v.to_number(), true;
    return false;
}

// Overwrites every copied field on each call, so a local change to one of them lasts until the
// next step at most.
void obj_other_player::copy_variables() {
    service::Orb& o = context(*game).orb;
    // Names in the order the player publishes them; the wear slots by their own names.
    auto num = [&](std::string_view n) { return service::orb_other_get(o, player_id, n).to_number(); };
    auto text = [&](std::string_view n) { return service::orb_other_get(o, player_id, n).to_string(); };
    player_health = num("player_health");
    username = text("username");
    message = text("message");
    region = text("region");
    invisible = num("invisible");
    skin = num("skin");
    level = service::orb_other_get(o, player_id, "level");
    hsp = num("hsp");
    vsp = num("vsp");
    hand_1 = num("hand_1");
    hand_2 = num("hand_2");
    facing = num("facing");
    leg = num("leg");
    dead = num("dead");
    // A slot naming anything but a wear sprite of that slot draws nothing.
    for (int s = 0; s < wear_slot_count; ++s) {
        const rt::SpriteId sprite = rt::integer_or<rt::SpriteId>(num(wear_slot_name(s)), -1);
        // Keeps the rule that wear holds either a fitting sprite or wear_blank, since on_draw
        // passes the array to the painters without a further check.
        wear[static_cast<size_t>(s)] = wear_sprite_fits(s, sprite) ? sprite : wear_blank;
    }
    tag = text("tag");
    team = text("team");
}

// The panel is opened by on_mouse_pressed and closed through set_own, so the release that ends the
// opening click can already reach release_on_panel.
void obj_other_player::on_step() {
    copy_variables();
    if (show_info == 1 && game->input.mouse_check_button_released(rt::MouseButton::left)) release_on_panel();
}

// Looks the name up by player_id instead of using the name or username field, so labels, panel and
// requests all agree on one name.
std::string obj_other_player::shown_name() const { return sender_name(context(*game), player_id); }

// Compares ids as text and tries every key, so gaps left by removed friends do not end the search.
// It runs on each draw while the panel is open, at up to 25 reads.
bool obj_other_player::is_friend() const {
    service::Orb& o = context(*game).orb;
    const std::string id = id_text(player_id);
    for (int k = 1; k <= friend_keys; ++k)
        if (service::orb_ini_player_read(o, rt::Value("friends"), rt::Value(std::to_string(k))).to_string() == id)
            return true;
    return false;
}

// The zone is 192 by 72 and centred on y - 50, where on_draw puts the trade button; move both
// together. With the player at y 200 it spans 114 to 186.
bool obj_other_player::in_trade_zone(double mx, double my) const {
    return mx >= x - 96 && mx <= x + 96 && my >= y - 86 && my <= y - 14;
}
// Centred on the friend button at y + 20 in the same way. With the player at y 200 it spans 184 to
// 256.
bool obj_other_player::in_friend_zone(double mx, double my) const {
    return mx >= x - 96 && mx <= x + 96 && my >= y - 16 && my <= y + 56;
}

void obj_other_player::release_on_panel() {
    GameContext& c = context(*game);
    const double mx = game->input.mouse_x, my = game->input.mouse_y;
    if (in_trade_zone(mx, my)) {
        // The answer (kind 14) is taken only for a request of our own.
        const std::string partner = shown_name();
        remember_request(c.social.requests.trade_asked, name_key(rt::Value(partner)));
        // Sent to the whole session target, so the partner's name in the payload is what tells
        // whom the request is meant for.
        service::orb_p2p_send(c.orb, p2p_trade_request, service::p2p_target_session, {rt::Value(partner)});
    }
    if (in_friend_zone(mx, my)) {
        // friend_ dates from the last on_draw with the panel showing; it is not read again here.
        if (friend_ == 1) {
            const std::string id = id_text(player_id);
            // Runs through all keys without stopping at the first match, so an id stored twice is
            // removed completely.
            for (int k = 1; k <= friend_keys; ++k) {
                const rt::Value key(std::to_string(k));
                if (service::orb_ini_player_read(c.orb, rt::Value("friends"), key).to_string() == id)
                    service::orb_ini_player_delete(c.orb, rt::Value("friends"), key);
            }
        } else {
            const std::string to = shown_name();
            if (c.hooks.add_chat_line) c.hooks.add_chat_line("Sending friend request to `2" + to + "`1...");
            // The acceptance (kind 16) is taken only for a request of our own.
            remember_request(c.social.requests.friend_asked, name_key(rt::Value(to)));
            service::orb_p2p_send(c.orb, p2p_friend_request, service::p2p_target_session,
                                  {rt::Value(to), rt::Value(service::orb_self_name(c.orb))});
        }
    }
}

// The hit and the panel are decided separately, so one press can do both. A press that the GUI
// owns does neither.
void obj_other_player::on_mouse_pressed(rt::MouseButton b) {
    if (b != rt::MouseButton::left || gui_owns_press(*game)) return;
    GameContext& c = context(*game);
    const rt::KindIndex player_kind = game->kinds.find("obj_player");
    const rt::Instance* me = player_kind == rt::kind_none ? nullptr : game->instance_first(player_kind);
    // Without a local player no hit is sent, nor when both team texts are equal. Unlike the
    // requests, the hit is addressed to this player's id alone.
    if (me && c.globals.pvp == 1 && me->get("team").to_string() != team) {
        const double damage = static_cast<double>(game->platform().random.irandom(10));
        service::orb_p2p_send(c.orb, p2p_pvp_hit, player_id, {rt::Value(damage), rt::Value(service::orb_self_name(c.orb))});
        if (c.hooks.on_level) c.hooks.on_level(3);
    }
    const rt::KindIndex drawer = game->kinds.find("obj_inventory");
    const rt::Instance* inv = drawer == rt::kind_none ? nullptr : game->instance_first(drawer);
    if (inv && inv->get("item").to_string() == "editing_tool") show_info = 1;
}

void obj_other_player::on_key_pressed(int key) {
    // Function key codes are consecutive, so this is F10.
    if (key != rt::vk::f1 + 9) return;
    GameContext& c = context(*game);
    if (c.hooks.add_chat_line) c.hooks.add_chat_line(username + " is " + name);
}

// An invisible player gets no figure, panel or team text here; on_draw_labels deals with
// invisibility by itself.
void obj_other_player::on_draw(rt::Canvas& c) {
    if (invisible == 1) return;
    // The bar shows for health from 0 up to just below 30, and health is its width in pixels: 12
    // health draws a strip 12 wide and 5 high.
    if (player_health < 30 && player_health >= 0) {
        c.draw_sprite(game->sprites.find("spr_health_bar"), 0, x, y - 32);
        c.draw_sprite_stretched_ext(game->sprites.find("spr_health"), 0, x, y - 32, player_health, 5, rt::c_white, 1);
    }
    if (dead == 0) {
        const FigureState f{x, y, hsp, vsp, facing, leg, hand_1, hand_2, wear};
        const int s = rt::integer_or<int>(skin, 0);
        // Rejects a skin that is not a whole number in int range. Without this test the fallback 0
        // would be taken for a real skin; with it, no figure is drawn.
        if (s == skin) {
            const SkinSprites& b = body_.get(*game, s);
            switch (s) {
            case skin_brown: draw_character_brown(c, b, f); break;
            case skin_default: draw_character(c, b, f, context(*game).globals.shoes); break;
            case skin_white: draw_character_white(c, b, f); break;
            case skin_invisible: draw_character_invisible(c, b, f); break;
            case skin_ghost: draw_character_ghost(c, b, f); break;
            default: break;
            }
        }
    }
    if (show_info == 1) {
        // Serves as the friend button's frame below and picks between adding and removing in
        // release_on_panel, so it must stay 0 or 1.
        friend_ = is_friend() ? 1 : 0;
        c.draw_sprite(game->sprites.find("spr_otherplayer_info"), 0, x + 16, y + 16);
        c.set_font(fnt_medium);
        c.set_color(rt::c_white);
        c.set_halign(rt::HAlign::center);
        c.set_valign(rt::VAlign::middle);
        c.draw_text(x, y - 175, bound_drawn_text(shown_name()));
        c.draw_text(x, y - 125, "Level:" + level.to_string());
        // Alignment is canvas state. Without this reset the team text below, which sets none of
        // its own, would be centred.
        c.set_halign(rt::HAlign::left);
        c.set_valign(rt::VAlign::top);
        c.draw_sprite(game->sprites.find("spr_tradebutton"), 0, x, y - 50);
        c.draw_sprite(game->sprites.find("spr_friendbutton"), friend_, x, y + 20);
    }
    c.set_font(fnt_name);
    c.set_color(rt::c_white);
    c.draw_text(x, y, bound_drawn_text(team));
}

// The bubble (shown even while invisible), the name tag and the flag, sharp at every zoom.
void obj_other_player::on_draw_labels(rt::Canvas& c) {
    // The markup code `2 stands directly before the level, so name Rook with level text 7 gives
    // Rook `27. The message is passed on even when the label is empty.
    const std::string label = invisible == 1 ? std::string() : shown_name() + " `2" + level.to_string();
    draw_figure_labels(*game, c, x, y, {message, label, rt::Value(region), invisible != 1, &speech_});
}

// A repeated call returns early, so the kind is added once. The mask sprite is looked up right
// here, so it has to be in g.sprites before this runs.
void register_obj_other_player(rt::Game& g) {
    if (g.kinds.find("obj_other_player") != rt::kind_none) return;
    rt::KindInfo k;
    k.name = "obj_other_player";
    k.sprite = g.sprites.find(spr_player_mask_name);
    // In front of the tiles, behind the local player.
    k.depth = -10;
    k.make = [] { return std::make_unique<obj_other_player>(); };
    g.kinds.add(std::move(k));
}

} // namespace game
