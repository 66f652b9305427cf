// game/players/login/obj_notification.cpp
// obj_notification and show_notification (see obj_notification.h).
#include "game/players/login/obj_notification.h"

#include "game/players/core/draw_helpers.h"
#include "game/players/core/game_fonts.h"
#include "game/players/login/login_art.h"
#include "game/players/core/text_markup.h"
#include "runtime/game.h"
#include "runtime/platform.h"

namespace game {

namespace {
// Slides a toast in and out by moving `pos` toward `target_pos`, with two alarms choosing the
// target. show_notification only stores the content and arms alarm 0; alarm 0 plays the sound,
// aims at 0 and arms alarm 1, which aims back past the left edge. The movement itself happens in
// on_draw_gui, so the toast advances once per GUI draw.
constexpr const char* kind_name = "obj_notification";
constexpr int shown_frames = 180;
constexpr double toast_height = 96;
} // namespace

rt::SpriteId notification_icon(const rt::Game& g, NotificationIcon role) {
    switch (role) {
    case NotificationIcon::general: return spr_notification_general;
    case NotificationIcon::form: return g.sprites.find("spr_notification_form");
    case NotificationIcon::reward: return g.sprites.find("spr_notification_reward");
    case NotificationIcon::tool: return g.sprites.find("spr_notification_tool");
    case NotificationIcon::default_: return g.sprites.find("spr_notification_default");
    }
    // Reached only by a value outside the enumerators; -1 is also what the icon field starts with.
    return -1;
}

double obj_notification::measure() const {
    // The text is placed 96 pixels from the toast's left edge, so 128 leaves 32 after it: a text
    // 200 wide gives a toast 328 wide. Colour codes are stripped first because they take no room
    // on screen.
    return 128 + game->text_metrics().string_width(font, string_keywords_remove(rt::Value(text)));
}

void obj_notification::on_create() {
    // Every room may place one; the first keeps serving, so a toast in flight survives.
    bool another = false;
    // The instance leaves itself out by id; otherwise it would count as its own rival and be
    // destroyed every time.
    game->with(kind, [&](rt::Instance& i) { another = another || (i.id != id && i.alive()); });
    if (another) {
        game->instance_destroy(id);
        return;
    }
    persistent = true;
    depth = -1000;
    icon = notification_icon(*game, NotificationIcon::default_);
    font = fnt_main;
    // The font has to be set before this call, since measure() uses it. Starting at -width puts
    // the right edge exactly at the screen's left edge.
    width = measure();
    pos = -width;
    target_pos = -width;
}

void obj_notification::on_alarm(int index) {
    if (index == 0) {
        if (auto& s = game->platform().sound) s->play("snd_complete");
        target_pos = 0;
        // Setting the alarm again restarts the full period when a new notification comes while the
        // toast is out.
        alarm[1] = shown_frames;
    } else if (index == 1) {
        target_pos = -width;
    }
}

void obj_notification::on_draw_gui(rt::Canvas& c) {
    // Measured again on every draw because show_notification changes the text without touching the
    // width.
    width = measure();
    // Each draw covers 30% of the remaining way: from -300 toward 0 the toast stands at -210, then
    // -147, then about -103, so it slows as it arrives.
    pos += (target_pos - pos) * 0.3;
    if (pos + width <= 0 && target_pos < 0) return;   // out of sight
    c.draw_sprite_stretched_ext(game->sprites.find("spr_notification"), 0, pos, 32, width, toast_height, rt::c_white,
                                1);
    c.draw_sprite_stretched_ext(icon, 0, pos + 16, 48, 64, 64, rt::c_white, 1);
    static const DrawAssets assets;
    DrawContext dc{c, game->text_metrics(), assets};
    const double h = game->text_metrics().string_height(font, string_keywords_remove(rt::Value(text)));
    // 80 is the toast's middle line, 32 + 96 / 2; a text 20 high starts at 70. The icon, from 48
    // to 112, is centred on the same line.
    draw_string(dc, pos + 96, 80 - h / 2, rt::Value(text), rt::c_white, 0, font);
}

void show_notification(rt::Game& g, rt::SpriteId icon, std::string_view text) {
    const rt::KindIndex k = g.kinds.find(kind_name);
    if (k == rt::kind_none) return;
    // The cast gives null both when the room has no such instance and when the instance is of
    // another type.
    auto* n = dynamic_cast<obj_notification*>(g.instance_first(k));
    if (!n) return;
    n->icon = icon;
    n->text = std::string(text);
    n->alarm[0] = 1;
}

void show_notification(rt::Game& g, NotificationIcon role, std::string_view text) {
    show_notification(g, notification_icon(g, role), text);
}

void register_obj_notification(rt::Game& g) {
    if (g.kinds.find(kind_name) != rt::kind_none) return;
    g.kinds.add<obj_notification>(kind_name);
}

} // namespace game
