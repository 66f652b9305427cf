// game/players/avatars/player_drawing.cpp
#include "game/players/avatars/player_drawing.h"

#include "game/players/core/game_fonts.h"
#include "game/players/core/text_markup.h"
#include "runtime/game.h"

namespace game {

DrawAssets player_draw_assets(const rt::Game& g) {
    DrawAssets a;
    a.fnt_default = fnt_main;
    a.fnt_medium = fnt_medium;
    a.fnt_speech = fnt_speech;
    a.spr_flags = g.sprites.find("spr_flags");
    a.spr_text_cover = g.sprites.find("spr_text_cover");
    return a;
}

void draw_name_tag(DrawContext& dc, double x, double y, const std::string& label) {
    const rt::Value plain(string_keywords_remove(rt::Value(label)));
    draw_string(dc, x + 24, y - 15, plain, rt::c_black, 1, fnt_name);
    draw_string(dc, x + 24, y - 17, plain, rt::c_black, 1, fnt_name);
    draw_string(dc, x + 23, y - 16, plain, rt::c_black, 1, fnt_name);
    draw_string(dc, x + 25, y - 16, plain, rt::c_black, 1, fnt_name);
    draw_string(dc, x + 24, y - 16, rt::Value(label), rt::c_white, 1, fnt_name);
}

const SkinSprites& FigureBody::get(const rt::Game& g, int skin) {
    if (skin != skin_) {
        sprites_ = find_skin_sprites(g.sprites, skin);
        skin_ = skin;
    }
    return sprites_;
}

} // namespace game
