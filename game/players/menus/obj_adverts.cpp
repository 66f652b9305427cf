// game/players/menus/obj_adverts.cpp
// The banner and the watch-an-advert button (see obj_adverts.h).
#include "game/players/menus/obj_adverts.h"

#include "game/items/canvas_text.h"
#include "game/items/safe_ini_player.h"
#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/login/obj_notification.h"
#include "game/players/menus/side_rooms.h"
#include "runtime/game.h"
#include "runtime/platform.h"

namespace game {

namespace {
// Shows a banner for as long as its room lasts, and runs the watch-for-gems button as a small
// cycle. A press requests an advert and sets `loading`; on_step then calls watch() until the
// advert is ready and shown. Alarm 0 ends the cycle by setting `reward` and clearing `loading`,
// and the next on_step that sees both pays the gems. The advert service may be absent, so its
// pointer is checked before each use.
rt::Adverts* adverts(rt::Game& g) { return g.platform().adverts.get(); }
} // namespace

void obj_banner::on_room_start() {
    rt::Adverts* ads = adverts(*game);
    if (!ads) return;
    // A GUI width that is not set counts as 1408. A banner 320 wide would then start at (1408 -
    // 320) / 2 = 544.
    const double display_w = game->gui_width > 0 ? game->gui_width : 1408;
    ads->banner_show(context(*game).settings.banner_unit_id, (display_w - ads->banner_width()) / 2, y);
}

void obj_banner::on_room_end() {
    if (rt::Adverts* ads = adverts(*game)) ads->banner_hide();
}

void obj_interstitial::on_create() {
    sprite_index = game->sprites.find("spr_advert_button");
    image_speed = 0;
    // Requests an advert as soon as the button exists, ahead of the first press.
    if (rt::Adverts* ads = adverts(*game)) ads->interstitial_load(context(*game).settings.interstitial_unit_id);
}

void obj_interstitial::on_mouse_pressed(rt::MouseButton b) {
    if (b == rt::MouseButton::left) press();
}

void obj_interstitial::press() {
    // A press during a running cycle is ignored; otherwise it would clear `shown` and the advert
    // could be shown again for one reward.
    if (loading != 0) return;
    rt::Adverts* ads = adverts(*game);
    // `loading` stays 0 on this path, so the button can be pressed again.
    if (!ads) {
        show_notification(*game, NotificationIcon::general, advert_unavailable_text);
        return;
    }
    ads->interstitial_load(context(*game).settings.interstitial_unit_id);
    loading = 1;
    shown = false;
}

void obj_interstitial::on_step() {
    if (loading == 1) watch();
    // The hover frame is used only while the button is idle, when a press would be accepted.
    image_index = loading == 0 && mask_contains(game->input.mouse_x, game->input.mouse_y) ? 1 : 0;
    if (reward == 1 && loading == 0) {
        GameContext& c = context(*game);
        PlayerStore& store = *c.items.player_store;
        const double gems = safe_ini_player_read_real(store, "status", "gems") + advert_reward_gems;
        safe_ini_player_write(store, game->platform().random, "status", "gems", rt::Value(gems));
        // The hook, when set, gets both the amount added and the new total, after the total has
        // been written.
        if (c.items.hooks.gems_changed) c.items.hooks.gems_changed(advert_reward_gems, gems);
        // Cleared in the same step as the payment, so one advert pays once.
        reward = 0;
    }
}

void obj_interstitial::watch() {
    rt::Adverts* ads = adverts(*game);
    // Returning here leaves an armed alarm counting down, which is how the reward comes due once
    // the provider stops reporting ready.
    if (!ads || !ads->interstitial_ready()) return;
    // A provider may report the advert ready for a while after showing it: it is shown
    // once per press, and the reward waits until it is no longer ready.
    if (!shown) {
        ads->interstitial_show();
        shown = true;
    }
    // Wound back in every step in which the advert is still ready, so the delay counts from the
    // last such step.
    alarm[0] = advert_reward_delay;
}

void obj_interstitial::on_alarm(int index) {
    // Without an advert shown in this cycle there is nothing to reward.
    if (index != 0 || !shown) return;
    shown = false;
    // Only marks the reward as due; on_step pays it, once `loading` is 0 as well.
    reward = 1;
    show_notification(*game, NotificationIcon::reward, advert_reward_text);
    loading = 0;
}

void obj_interstitial::on_draw(rt::Canvas& c) {
    c.draw_sprite(sprite_index, image_index, x, y);
    draw_text_styled(c, x + side_layout::advert_w / 2.0 + 20, y + (side_layout::advert_h - 10) / 2.0,
                     "Watch a video: +50 gems", fnt_medium, rt::c_white, rt::HAlign::center, rt::VAlign::middle);
}

void obj_interstitial::on_draw_gui(rt::Canvas& c) {
    // While an advert is awaited, the dark sheet covers the whole 1408 by 800 view and the spinner
    // turns at its centre.
    if (loading != 1) return;
    c.draw_sprite_stretched_ext(game->sprites.find("spr_darken"), 0, 0, 0, 1408, 800, rt::c_white, 1);
    // 3 degrees per draw makes a full turn in 120 draws.
    rot -= 3;
    c.draw_sprite_ext(game->sprites.find("spr_loading"), 0, 704, 400, 1, 1, rot, rt::c_white, 1);
}

bool obj_interstitial::get_own(std::string_view key, rt::Value& out) const {
    if (key == "loading") out = rt::Value(loading);
    else if (key == "reward") out = rt::Value(reward);
    else if (key == "rot") out = rt::Value(rot);
    else return false;
    return true;
}

void register_adverts(rt::Game& g) {
    // Each kind has its own check, so one that is already there doesn't keep the other from being
    // added.
    if (g.kinds.find("obj_banner") == rt::kind_none) g.kinds.add<obj_banner>("obj_banner");
    if (g.kinds.find("obj_interstitial") == rt::kind_none) g.kinds.add<obj_interstitial>("obj_interstitial");
}

} // namespace game
