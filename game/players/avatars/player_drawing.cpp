// game/players/avatars/player_drawing.cpp
#include "game/players/avatars/player_drawing.h"

#include "game/players/core/game_fonts.h"
#include "game/players/core/text_markup.h"
#include "runtime/game.h"
#include "runtime/value.h"

namespace game {

// Both sprite numbers are looked up by name on each call, so they are those registered at that
// moment. The result is a copy: draw_figure_labels swaps in a scaled speech font without touching
// other callers.
DrawAssets player_draw_assets(const rt::Game& g) {
    DrawAssets a;
    a.fnt_default = fnt_main;
    a.fnt_medium = fnt_medium;
    a.fnt_speech = fnt_speech;
    a.spr_flags = g.sprites.find("spr_flags");
    a.spr_text_cover = g.sprites.find("spr_text_cover");
    return a;
}

namespace {

// The tag centred on (cx, cy): the plain label in black one pixel around, then the label.
void draw_tag_at(DrawContext& dc, double cx, double cy, const std::string& label, rt::FontId font) {
    // The outline uses the text without its markup, as its four copies are all black. The
    // marked-up label is drawn last so that it lies over them.
    const rt::Value plain(string_keywords_remove(rt::Value(label)));
    draw_string(dc, cx, cy + 1, plain, rt::c_black, 1, font);
    draw_string(dc, cx, cy - 1, plain, rt::c_black, 1, font);
    draw_string(dc, cx - 1, cy, plain, rt::c_black, 1, font);
    draw_string(dc, cx + 1, cy, plain, rt::c_black, 1, font);
    draw_string(dc, cx, cy, rt::Value(label), rt::c_white, 1, font);
}

} // namespace

void draw_name_tag(DrawContext& dc, double x, double y, const std::string& label) {
    draw_tag_at(dc, x + 24, y - 16, label, fnt_name);
}

void draw_figure_labels(rt::Game& g, rt::Canvas& c, double x, double y, const FigureLabels& labels) {
    const double scale = g.view_scale();
    DrawAssets assets = player_draw_assets(g);
    assets.fnt_speech = scaled_font(g, fnt_speech, scale);
    DrawContext dc{c, g.text_metrics(), assets};
    double gx = 0, gy = 0;
    if (!labels.message.empty()) {
        g.room_to_gui(x + 16, y - 48, gx, gy);
        draw_speech(dc, gx, gy, rt::Value(labels.message), g.sprites.find("spr_speech_outline"),
                    g.sprites.find("spr_speech_fill"), labels.speech);
    }
    // The bubble is drawn before this return, so a figure with a message and no label still shows
    // it.
    if (labels.label.empty()) return;
    const rt::FontId font = scaled_font(g, fnt_name, scale);
    g.room_to_gui(x + 24, y - 16, gx, gy);
    draw_tag_at(dc, gx, gy, labels.label, font);
    if (!labels.flag) return;
    // The flag stands left of the tag as it does at (x + 8 - w / 2, y - 22) in the room.
    const double w = g.text_metrics().string_width(font, string_keywords_remove(rt::Value(labels.label)));
    // The tag is centred on gx, so gx - w / 2 is its left edge. At scale 1, (x + 24) - 16 - w / 2
    // gives x + 8 - w / 2, and (y - 16) - 6 gives y - 22; at scale 2 the offsets become 32 and 12.
    c.draw_sprite_ext(assets.spr_flags, flag_frame(labels.region), gx - 16 * scale - w / 2, gy - 6 * scale, scale,
                      scale, 0, rt::c_white, c.alpha());
}

// The returned reference points at the member, so its contents change when another skin is asked
// for.
const SkinSprites& FigureBody::get(const rt::Game& g, int skin) {
    if (skin != skin_) {
        sprites_ = find_skin_sprites(g.sprites, skin);
        skin_ = skin;
    }
    return sprites_;
}

} // namespace game
