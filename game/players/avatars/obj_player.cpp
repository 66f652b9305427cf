// game/players/avatars/obj_player.cpp
// obj_player: creation, the step in its fixed order, movement, alarms and drawing.
#include "game/players/avatars/obj_player.h"

#include "game/items/inventory_store.h"
#include "game/planets/tile_break.h"
#include "game/planets/tile_pvp.h"
#include "game/players/avatars/avatar_variables.h"
#include "game/players/avatars/draw_character.h"
#include "game/players/core/draw_helpers.h"
#include "game/players/avatars/figure_art.h"
#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/core/orb_player_store.h"
#include "game/players/avatars/player_drawing.h"
#include "game/players/avatars/player_skins.h"
#include "game/players/core/safe_ini_player.h"
#include "game/players/core/tamper_checks.h"
#include "game/players/core/text_markup.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_optimize.h"
#include "service/orb_others.h"
#include "service/orb_self.h"
#include "service/orb_stores.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace game {

namespace {

constexpr int key_a = 'A', key_d = 'D', key_s = 'S', key_w = 'W';

// Zero stays zero, and stop_at relies on that: a figure that does not move gets a step of 0 and
// its pixel loop never runs.
double sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Whether a dialog or the chat keyboard has the keys (the figure then keeps its key states).
bool keys_taken(const rt::Game& g) {
    // A kind that was never registered gives kind_none, which counts as closed, so the figure can
    // still be steered in a game without a chat or an options dialog.
    const rt::KindIndex chat = g.kinds.find("obj_chat");
    if (chat != rt::kind_none) {
        const rt::Instance* c = g.instance_first(chat);
        if (c && c->get("typing").to_number() == 1) return true;
    }
    const rt::KindIndex options = g.kinds.find("obj_options");
    return options != rt::kind_none && g.instance_number(options) > 0;
}

// Unlike keys_taken this looks at the chat alone: on_draw uses it for the talking sign, which an
// open options dialog must not bring up.
bool chat_typing(const rt::Game& g) {
    const rt::KindIndex chat = g.kinds.find("obj_chat");
    const rt::Instance* c = chat == rt::kind_none ? nullptr : g.instance_first(chat);
    return c && c->get("typing").to_number() == 1;
}

} // namespace

GameContext& obj_player::ctx() const { return context(*game); }

// The first variable that is set and not empty decides, even when it names no country: with LC_ALL
// at "C" the result is "US", although LANG may hold "en_GB.UTF-8".
std::string device_region() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        const std::string s = v;
        const auto us = s.find('_');
        // The length is tested before the second letter is read, so a cut-off "en_G" fails here.
        // Digits fail too: "es_419" ends as "US", while "pt_br" gives "BR".
        if (us != std::string::npos && us + 2 < s.size() + 1 && std::isalpha(static_cast<unsigned char>(s[us + 1])) &&
            us + 2 < s.size() && std::isalpha(static_cast<unsigned char>(s[us + 2]))) {
            std::string code = s.substr(us + 1, 2);
            for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            return code;
        }
        break;
    }
    return "US";
}

// Plain defaults come first and stored values after them. The skin is read from the player's
// store, and character_load then replaces movespeed, jumpspeed and, for a held item with a power
// of its own, the weapon power. Calling character_load earlier would let the defaults wipe out
// what the worn items give.
void obj_player::on_create() {
    GameContext& c = ctx();
    GameGlobals& g = c.globals;
    sprite_index = game->sprites.find(spr_player_mask_name);
    player_health = 30;
    username = service::orb_self_name(c.orb);
    // Kept apart from username, which set_own and alarm 3 can change later. The checks in on_step
    // and the reset in alarm 6 work with this copy.
    name_at_creation_ = username;
    message = "";
    region = device_region();
    invisible = g.invis == 1 ? 1 : 0;
    skin = 2;
    dead = 0;
    level = rt::Value(0.0);
    team = "";
    if (g.allowed == 0) alarm[4] = 150;
    // The target has to start on the figure's own position. Left at 0, it would make on_step glide
    // the figure towards the corner of the room.
    target_x = x;
    target_y = y;
    base_power_ = c.hooks.is_privileged && c.hooks.is_privileged(username) ? 10 : 0.25;
    g.weapon_power = base_power_;
    grav = 1;
    hsp = vsp = 0;
    jumpspeed = 15;
    movespeed = 8;
    hand_1 = -40;
    hand_2 = 40;
    leg = 0;
    alarm[1] = 5;
    facing = 1;
    OrbPlayerStore store(c.orb);
    inventory_item_set(c.items.inventory, rt::Value("planet_key"), rt::Value(0.0));
    alarm[6] = 1;
    alarm[3] = 1;
    skin = skin_number(safe_ini_player_read_string(store, "status", "skin"));
    if (service::orb_ini_game_exists(c.orb, rt::Value("system"), rt::Value("message")) == 1 && c.hooks.add_chat_line)
        c.hooks.add_chat_line(service::orb_ini_game_read(c.orb, rt::Value("system"), rt::Value("message")).to_string());
    character_load();
}

// Runs at creation and again from alarm 3. character_look asks for the worn slots through the
// lambda, which reads each from the "wearing" section. An item without a power leaves worn_power_
// empty and the global weapon power as it was.
void obj_player::character_load() {
    GameContext& c = ctx();
    OrbPlayerStore store(c.orb);
    const CharacterLook look = character_look(
        [&](std::string_view slot) { return safe_ini_player_read_string(store, "wearing", slot); });
    wear = look.wear;
    movespeed = look.movespeed;
    jumpspeed = look.jumpspeed;
    c.globals.shoes = look.shoes;
    worn_power_ = look.weapon_power;
    // This sets the item's power even when it is below the base power; apply_weapon_power settles
    // that later. With a base of 10 and an item of 2 the global is 2 here and 10 after alarm 3.
    if (worn_power_) c.globals.weapon_power = *worn_power_;
}

// The held tool's power stays in effect: the alarms put the base power back, and a worn
// tool that breaks better keeps its own.
void obj_player::apply_weapon_power() {
    // The larger power wins: a base of 0.25 with an item of 2 gives 2, a base of 10 with the same
    // item stays 10, and no item power gives the base.
    double power = base_power_;
    if (worn_power_ && *worn_power_ > power) power = *worn_power_;
    ctx().globals.weapon_power = power;
}

// Worn slots are tried first, so a slot name would win over a field of the same name. A name added
// to avatar_variables needs a branch here as well, otherwise on_step publishes 0 for it without
// any error.
rt::Value obj_player::avatar_value(std::string_view name) const {
    for (int s = 0; s < wear_slot_count; ++s)
        if (wear_slot_name(s) == name) return rt::Value(static_cast<double>(wear[static_cast<size_t>(s)]));
    if (name == "player_health") return rt::Value(player_health);
    if (name == "username") return rt::Value(username);
    if (name == "message") return rt::Value(message);
    if (name == "region") return rt::Value(region);
    if (name == "invisible") return rt::Value(invisible);
    if (name == "skin") return rt::Value(skin);
    if (name == "level") return level;
    if (name == "hsp") return rt::Value(hsp);
    if (name == "vsp") return rt::Value(vsp);
    if (name == "hand_1") return rt::Value(hand_1);
    if (name == "hand_2") return rt::Value(hand_2);
    if (name == "facing") return rt::Value(facing);
    if (name == "leg") return rt::Value(leg);
    if (name == "dead") return rt::Value(dead);
    if (name == "tag") return rt::Value(ctx().globals.tag);
    if (name == "team") return rt::Value(team);
    return rt::Value(0.0);
}

// The movement fields are listed by hand because avatar_value has no branch for them. An unknown
// name returns false and leaves `out` untouched.
bool obj_player::get_own(std::string_view name, rt::Value& out) const {
    if (name == "target_x") return out = rt::Value(target_x), true;
    if (name == "target_y") return out = rt::Value(target_y), true;
    if (name == "grav") return out = rt::Value(grav), true;
    if (name == "movespeed") return out = rt::Value(movespeed), true;
    if (name == "jumpspeed") return out = rt::Value(jumpspeed), true;
    if (name == "tag") return false;   // the global, not a field of this object
    for (std::string_view v : avatar_variables)
        if (v == name) return out = avatar_value(name), true;
    return false;
}

// Fewer names can be written than read: grav, movespeed, skin, level and the worn slots, for
// example, return false here.
bool obj_player::set_own(std::string_view name, const rt::Value& v) {
    if (name == "target_x") return target_x = v.to_number(), true;
    if (name == "target_y") return target_y = v.to_number(), true;
    if (name == "player_health") return player_health = v.to_number(), true;
    if (name == "message") return message = v.to_string(), true;
    if (name == "username") return username = v.to_string(), true;
    if (name == "invisible") return invisible = v.to_number(), true;
    if (name == "team") return team = v.to_string(), true;
    if (name == "hsp") return hsp = v.to_number(), true;
    if (name == "vsp") return vsp = v.to_number(), true;
    return false;
}

// The avatar variables are published before the movement, so they carry the speeds, facing and
// level that the previous step left behind. The movement then works on target_x and target_y,
// while x and y only follow them.
void obj_player::on_step() {
    GameContext& c = ctx();
    GameGlobals& g = c.globals;
    // The held button breaks or edits the tile under it, as far as this player reaches.
    const rt::Input& in = game->input;
    // Runs in every step while the button is down; `pressed` is true only in the step it went
    // down. The player's position handed over is the drawn one, not the target.
    if (in.mouse_check_button(rt::MouseButton::left)) {
        TileHold h;
        h.x = in.mouse_x;
        h.y = in.mouse_y;
        h.player_x = x;
        h.player_y = y;
        h.power = g.weapon_power;
        h.pressed = in.mouse_check_button_pressed(rt::MouseButton::left);
        tiles_hold(*game, h);
    }
    tamper_check_name(c, name_at_creation_);
    // Only values that changed are sent: setting a variable to what it holds sends nothing.
    for (std::string_view name : avatar_variables) service::orb_self_set(c.orb, name, avatar_value(name));
    // Collisions are tested at the target, and the drawn position closes 30 percent of the gap
    // sideways and 50 percent vertically per step. A sideways gap of 10 shrinks to 7 and then to
    // 4.9, which smooths the motion.
    x += (target_x - x) * 0.3;
    y += (target_y - y) * 0.5;
    // At a speed of 0 neither branch runs, so a standing figure keeps looking the way it last
    // walked.
    if (hsp < 0) facing = 0;
    else if (hsp > 0) facing = 1;
    OrbPlayerStore store(c.orb);
    level = rt::Value(safe_ini_player_read_string(store, "status", "level"));
    tamper_check_name(c, name_at_creation_);
    tamper_check_level(c, level.to_string(), name_at_creation_);
    alarm[6] = 1;
    if (g.noclip == 1) move_noclip();
    else move_normal();
    tamper_check_speed(c, hsp, vsp, movespeed, jumpspeed, g.noclip == 1);
    // move_normal has already tested this move against the blocks and set vsp to 0 if it would hit
    // one, so the speed can be added as it is.
    target_y += vsp;
    const rt::KindIndex trade = game->kinds.find("obj_trade");
    // Building is switched off as long as a trade exists and comes back in the first step without
    // one.
    g.build = trade != rt::kind_none && game->instance_number(trade) > 0 ? 0 : 1;
    service::orb_optimize_set_spc(c.orb, 8);
    // The test is strict: a health of exactly 0 does not respawn the player.
    if (player_health < 0) respawn();
}

void obj_player::on_end_step() {
    rt::View& v = game->views[0];
    v.enabled = true;
    const double room_w = game->room_width(), room_h = game->room_height();
    // The 16 shifts the centre from the figure's position towards its middle. The inner max keeps
    // the upper limit from going below the lower one, which std::clamp does not allow: a view of
    // 800 in a room of 640 gives the range 0 to 0 and stays at the left edge.
    v.x = std::clamp(x + 16 - v.w / 2, 0.0, std::max(0.0, room_w - v.w));
    v.y = std::clamp(y + 16 - v.h / 2, 0.0, std::max(0.0, room_h - v.h));
}

void obj_player::read_keys(bool noclip) {
    if (keys_taken(*game) || dead == 1) return;
    const rt::Input& in = game->input;
    right = in.keyboard_check(key_d) ? 1 : 0;
    left = in.keyboard_check(key_a) ? -1 : 0;
    jump = in.keyboard_check_pressed(key_w) ? 1 : 0;
    if (noclip) {
        down = in.keyboard_check_pressed(key_s) ? -1 : 0;
        return;
    }
    // Letting go of W makes gravity ten times as strong, so a short press gives a low jump. The
    // press below puts it back to 1, and because it is tested second it wins when both fall in one
    // frame.
    if (in.keyboard_check_released(key_w)) grav = 10;
    if (in.keyboard_check_pressed(key_w)) {
        grav = 1;
        if (auto& s = game->platform().sound) s->play("snd_jump");
    }
}

bool obj_player::stop_at(double& axis, double speed, bool horizontal, rt::KindIndex group) {
    if (group == rt::kind_none) return false;
    // `axis` refers to target_x or target_y, and the lambda reads both anew at each call. Each
    // pixel the loop adds therefore moves the place where the next test is made.
    auto meets = [&](double d) {
        return horizontal ? game->place_meeting(*this, target_x + d, target_y, group)
                          : game->place_meeting(*this, target_x, target_y + d, group);
    };
    if (!meets(speed)) return false;
    // With a speed of 8 and a tile that is first overlapped 4 pixels ahead, the loop adds 3 and
    // stops touching it. The caller then sets its speed to 0, so the full 8 is not added on top.
    const double step = sign(speed);
    // Bounded by the speed: the overlap lies within it.
    for (int i = 0; step != 0 && i <= std::abs(speed) + 1 && !meets(step); ++i) axis += step;
    return true;
}

// Sets hsp and vsp and moves target_x, but moves target_y only when a block cuts the fall or the
// jump short; on_step adds the rest of the vertical move.
void obj_player::move_normal() {
    GameContext& c = ctx();
    read_keys(false);
    if (jump != 0 || left != 0 || right != 0) {
        const rt::KindIndex avatars = game->kinds.find("obj_other_player");
        if (avatars != rt::kind_none) game->with(avatars, [](rt::Instance& a) { a.set("show_info", 0.0); });
    }
    // left is -1 when held, so both keys together cancel out.
    hsp = (right + left) * movespeed;
    const rt::KindIndex ice = game->kinds.find("obj_block_ic");
    if (ice != rt::kind_none && game->place_meeting(*this, x, y + 5, ice) && hsp > 8)
        hsp += game->platform().random.random_range(0.2, 0.3);
    // Gravity stops adding once vsp reaches 10. With the gravity of 1 that is the top falling
    // speed; with 10, after W was released, a vsp of 9 still becomes 19.
    if (vsp < 10) vsp += grav;
    const rt::KindIndex block = game->kinds.find("par_block");
    const rt::KindIndex passable = game->kinds.find("par_passable");
    auto jump_and_side = [&](rt::KindIndex group) {
        if (group == rt::kind_none) return;
        // Standing is tested one pixel below the target. The jump comes after gravity, so it
        // starts with the full jumpspeed: at 15 and a gravity of 1 the steps rise 15, 14 and so
        // on, 120 pixels in all.
        if (game->place_meeting(*this, target_x, target_y + 1, group) && jump == 1) vsp = -jumpspeed;
        if (stop_at(target_x, hsp, true, group)) hsp = 0;
    };
    jump_and_side(block);
    // Without access the passable tiles stop the player sideways and can be jumped off,
    // but never stop a fall.
    if (c.globals.access == 0) jump_and_side(passable);
    // The sideways move is applied before the vertical test, so that test sees the column the
    // figure is about to enter and not the one it leaves.
    target_x += hsp;
    if (stop_at(target_y, vsp, false, block)) vsp = 0;
}

void obj_player::move_noclip() {
    read_keys(true);
    if (jump != 0 || left != 0 || right != 0) {
        const rt::KindIndex avatars = game->kinds.find("obj_other_player");
        if (avatars != rt::kind_none) game->with(avatars, [](rt::Instance& a) { a.set("show_info", 0.0); });
    }
    hsp = (right + left) * movespeed;
    // Upwards is negative: W gives jump 1 and a vsp of -jumpspeed, S gives down -1 and a vsp of
    // +jumpspeed, and both together give 0.
    vsp = -(jump + down) * jumpspeed;
    target_y += vsp;
    target_x += hsp;
}

// When planet_restart is set, neither health nor position is touched here. on_step calls this
// again in each step in which the health is still below 0, so the hook has to end that state.
void obj_player::respawn() {
    GameContext& c = ctx();
    if (c.hooks.pvp_death) c.hooks.pvp_death(team);
    if (c.hooks.planet_restart) {
        c.hooks.planet_restart();
    } else {
        // Without a planet the figure goes back to where it was created.
        player_health = 30;
        // Only the target jumps back; the drawn figure glides there over the next steps.
        target_x = xstart;
        target_y = ystart;
    }
}

void obj_player::on_alarm(int index) {
    GameContext& c = ctx();
    switch (index) {
    case 0: message = ""; break;
    case 1:
        // Rearming itself keeps the legs alternating between 0 and 1 for as long as the figure
        // exists.
        alarm[1] = 5;
        leg = leg == 0 ? 1 : 0;
        break;
    case 3:
        character_load();
        username = service::orb_self_name(c.orb);
        apply_weapon_power();
        level = service::orb_ini_player_read(c.orb, rt::Value("status"), rt::Value("level"));
        break;
    case 4: c.globals.allowed = 1; break;
    case 6:
        // on_step arms this alarm again in every step, so without admin rights the power, the
        // level and the service name are put back continually. With them these three are left
        // alone.
        if (service::orb_self_admin_rights(c.orb) == 0) {
            apply_weapon_power();
            level = service::orb_ini_player_read(c.orb, rt::Value("status"), rt::Value("level"));
            c.orb.__name = name_at_creation_;
        }
        tamper_check_stats(c);
        break;
    default: break;
    }
}

std::string obj_player::label() const {
    const GameGlobals& g = ctx().globals;
    // Invisibility is tested first and hides both name and level, whatever the tag is.
    if (g.invis == 1) return "`3Invisible";
    if (g.tag == "reenable") return username + " `2" + level.to_string();
    return username;
}

void obj_player::on_draw(rt::Canvas& c) {
    GameContext& ctx_ = ctx();
    // A dead figure is not drawn, but the team text and the talking sign below still are.
    if (dead == 0) {
        FigureState f{x, y, hsp, vsp, facing, leg, hand_1, hand_2, wear};
        draw_character(c, body_.get(*game, skin_default), f, ctx_.globals.shoes);
    }
    c.set_font(fnt_name);
    c.set_color(rt::c_white);
    c.draw_text(x, y, team);
    if (chat_typing(*game)) c.draw_sprite(game->sprites.find("spr_talking"), 0, x + 16, y - 32);
}

// The bubble, the name tag and the flag, sharp at every zoom (see draw_figure_labels).
void obj_player::on_draw_labels(rt::Canvas& c) {
    draw_figure_labels(*game, c, x, y, {message, label(), rt::Value(region), ctx().globals.tag == "reenable", &speech_});
}

void obj_player::on_draw_gui(rt::Canvas& c) {
    GameContext& ctx_ = ctx();
    if (ctx_.globals.pvp != 1) return;
    c.set_font(game->fonts.find("fnt_pvp"));
    c.set_color(rt::c_white);
    const std::string& planet = ctx_.globals.planet_name;
    c.draw_sprite(game->sprites.find("spr_blueteamlogo"), 0, 50, 400);
    // The scores live in the game store, where the PvP block and the deaths keep them.
    c.draw_text(130, 400, service::orb_ini_game_read(ctx_.orb, rt::Value("pvp"), rt::Value(pvp_key_blue(planet))).to_string());
    c.draw_sprite(game->sprites.find("spr_redteamlogo"), 0, 50, 300);
    c.draw_text(130, 300, service::orb_ini_game_read(ctx_.orb, rt::Value("pvp"), rt::Value(pvp_key_red(planet))).to_string());
}

void register_obj_player(rt::Game& g) {
    // A second call does nothing, so the kind cannot be added twice.
    if (g.kinds.find("obj_player") != rt::kind_none) return;
    rt::KindInfo k;
    k.name = "obj_player";
    k.sprite = g.sprites.find(spr_player_mask_name);
    // In front of the tiles and the avatars.
    k.depth = -20;
    k.make = [] { return std::make_unique<obj_player>(); };
    g.kinds.add(std::move(k));
}

} // namespace game
