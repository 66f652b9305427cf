// game/players/avatars/player_skins.cpp
#include "game/players/avatars/player_skins.h"

#include "game/players/avatars/draw_character.h"
#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/core/orb_player_store.h"
#include "game/players/core/safe_ini_player.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_others.h"

namespace game {

namespace {
// kNames and kKinds run in parallel, both indexed by skin number minus one. Their order therefore
// fixes the numbers, and the loops below count to five by hand.
constexpr std::string_view kNames[] = {"brown", "default", "white", "invisible", "ghost"};
constexpr std::string_view kKinds[] = {"obj_skin_brown", "obj_skin_default", "obj_skin_white", "obj_skin_invisible",
                                       "obj_skin_ghost"};
constexpr int picker_size = 96;
} // namespace

// The match is exact, so an empty name or one in other letter case gets the default. "white" is
// found at index 2 and returns 3.
int skin_number(std::string_view stored_name) {
    for (int i = 0; i < 5; ++i)
        if (kNames[i] == stored_name) return i + 1;
    return skin_default;
}

// The range is checked before indexing, so 0 and 6 give an empty view instead of reading outside
// kNames.
std::string_view skin_stored_name(int skin) { return skin >= 1 && skin <= 5 ? kNames[skin - 1] : std::string_view(); }

bool skin_locked(int skin, double level, int admin_rights) {
    // Level 49 is still locked and 50 is open. The negated comparison also keeps the skin locked
    // for a NaN level, which "level <= 49" would not.
    if (skin == skin_invisible) return !(level > 49);
    if (skin == skin_ghost) return !(level > 99 || admin_rights > 0);
    return false;
}

void obj_skin_picker::on_create() {
    GameContext& c = context(*game);
    OrbPlayerStore store(c.orb);
    name = std::string(skin_stored_name(skin_));
    const double level = safe_ini_player_read_real(store, "status", "level");
    // The lock is worked out once, when the picker is made. Drawing and clicking read the stored
    // result, so a level gained while the picker stands does not open it.
    locked = skin_locked(skin_, level, service::orb_self_admin_rights(c.orb)) ? 1 : 0;
}

void obj_skin_picker::on_draw(rt::Canvas& c) {
    draw_self(c);
    // The opacity shows from the next frame, as the picker is drawn before it changes.
    image_alpha = locked == 1 ? 0.5 : 1;
}

void obj_skin_picker::on_mouse_pressed(rt::MouseButton b) {
    if (b != rt::MouseButton::left || locked == 1) return;
    GameContext& c = context(*game);
    OrbPlayerStore store(c.orb);
    // The store holds the skin's name, not its number; skin_number turns it back into one.
    safe_ini_player_write(store, game->platform().random, "status", "skin", rt::Value(name));
}

bool obj_skin_picker::get_own(std::string_view key, rt::Value& out) const {
    if (key == "name") return out = rt::Value(name), true;
    if (key == "locked") return out = rt::Value(locked), true;
    return false;
}

void obj_skin_panel::on_create() { depth = 100; }   // behind the pickers

void obj_skin_panel::on_draw(rt::Canvas& c) {
    namespace L = skin_layout;
    // The colour and alpha are remembered here and put back at the end, while the alignment is set
    // to left and the font stays fnt_main.
    const rt::Color col = c.color();
    const double alpha = c.alpha();
    c.set_color(rt::make_color_rgb(22, 26, 58));
    c.set_alpha(0.85);
    c.draw_roundrect_ext(L::panel_x, L::panel_y, L::panel_x + L::panel_w, L::panel_y + L::panel_h, 24, 24, false);
    c.set_alpha(1);
    c.set_color(rt::make_color_rgb(90, 104, 170));
    c.draw_roundrect_ext(L::panel_x, L::panel_y, L::panel_x + L::panel_w, L::panel_y + L::panel_h, 24, 24, true);
    c.set_color(rt::c_white);
    c.set_font(fnt_main);
    c.set_halign(rt::HAlign::center);
    c.draw_text(L::panel_x + L::panel_w / 2, L::panel_y + 16, "Skins");
    c.set_halign(rt::HAlign::left);
    c.set_color(col);
    c.set_alpha(alpha);
}

std::vector<rt::RoomInfo::Placement> skin_picker_instances(const rt::Game& g) {
    namespace L = skin_layout;
    // The kinds are found by name, so register_skin_pickers has to run before this.
    std::vector<rt::RoomInfo::Placement> out = {{g.kinds.find("obj_skin_panel"), L::panel_x, L::panel_y}};
    for (int i = 0; i < 3; ++i) out.push_back({g.kinds.find(kKinds[i]), L::row1_x + L::step * i, L::row1_y});
    // Subtracting 3 restarts the column count, putting these two at x 128 and 240. The first row
    // stands at 72, 184 and 296, so both rows share the midpoint 184.
    for (int i = 3; i < 5; ++i) out.push_back({g.kinds.find(kKinds[i]), L::row2_x + L::step * (i - 3), L::row2_y});
    return out;
}

// Each sprite and kind is added only if its name is missing, so a second call adds nothing. The
// sprite comes before its kind, because the kind stores the sprite's number.
void register_skin_pickers(rt::Game& g) {
    if (g.kinds.find("obj_skin_panel") == rt::kind_none) g.kinds.add<obj_skin_panel>("obj_skin_panel");
    for (int skin = 1; skin <= 5; ++skin) {
        const std::string sprite = "spr_skin_" + std::string(kNames[skin - 1]);
        if (g.sprites.find(sprite) < 0) {
            rt::SpriteInfo s;
            s.name = sprite;
            s.width = s.height = picker_size;
            // The painter keeps this pointer and reads the body sprites through it when it runs,
            // so the table must stay at the same address for as long as the painter can be called.
            const rt::SpriteTable* table = &g.sprites;
            // A card with the skin's figure standing on it, twice its size.
            s.painter = [table, skin](rt::Pixmap& p, int) {
                p.fill_rect(0, 0, picker_size, picker_size, rt::Pixmap::rgba(rt::make_color_rgb(40, 52, 104), 240));
                p.outline_rect(0, 0, picker_size, picker_size, rt::Pixmap::rgba(rt::make_color_rgb(110, 130, 220)));
                const SkinSprites body = find_skin_sprites(*table, skin);
                FigureState f;
                const FigureLayers layers = character_layers(skin, body, f, 1);
                for (int i = 0; i < layers.count; ++i) {
                    const FigureLayer& l = layers.layer[static_cast<size_t>(i)];
                    const rt::SpriteInfo* info = table->get(l.sprite);
                    const rt::Pixmap* src = table->frame_pixels(l.sprite, l.frame);
                    // A layer without sprite info or pixels is passed over, and the rest of the
                    // figure is still painted.
                    if (!info || !src) continue;
                    for (int y = 0; y < src->height(); ++y)
                        for (int x = 0; x < src->width(); ++x) {
                            const uint32_t v = src->get(x, y);
                            // The top byte is the alpha. Pixels below half opacity are dropped, so
                            // soft edges come out hard on the card.
                            if ((v >> 24) < 128) continue;
                            // The layer position is cut to a whole pixel and the sprite's origin
                            // taken off. With a layer at x 10, an origin of 4 and source pixel 3,
                            // fx is 9, and the 2 by 2 block starts at 9 * 2 + 16 = 34.
                            const int fx = static_cast<int>(l.x) + x - info->xorigin, fy = static_cast<int>(l.y) + y - info->yorigin;
                            p.fill_rect(fx * 2 + 16, fy * 2 + 24, 2, 2, v);
                        }
                }
            };
            g.sprites.add(std::move(s));
        }
        if (g.kinds.find(kKinds[skin - 1]) != rt::kind_none) continue;
        rt::KindInfo k;
        k.name = std::string(kKinds[skin - 1]);
        k.sprite = g.sprites.find(sprite);
        // The skin number is captured by value, so each factory keeps its own number after the
        // loop has moved on.
        k.make = [skin] { return std::make_unique<obj_skin_picker>(skin); };
        g.kinds.add(std::move(k));
    }
}

} // namespace game
