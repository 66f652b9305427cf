// game/players/avatars/figure_art.cpp
// Registers the figure sprites: the five skins' body parts, painted here, and the wear
// sprites, one per number that the wear rules name (painters in figure_art_wear.cpp).
#include "game/players/avatars/figure_art.h"

#include "game/players/avatars/figure_art_wear.h"
#include "game/players/avatars/figure_pen.h"
#include "game/players/avatars/wear_rules.h"
#include "runtime/sprites.h"

#include <map>

namespace game {

using namespace figure_art;

namespace {

// Registers the figure sprites as painter callbacks and finds them again by name.
// register_figure_sprites goes through the five skins, then the mask and the blank sprite, then
// the numbers that wear_numbers collects from the wear rules; add_sprite stores each painter with
// its size and origin. Painters draw facing right, and sided adds a mirror step for the left.
// Registration and find_skin_sprites both build names with skin_sprite_name, so a part name
// changed in one must change in the other.
struct SkinLook {
    std::string_view name;   // inserted into the sprite names; "" for the default skin
    rt::Color skin;
    double alpha;
    rt::Color eye;
};

// The rows follow SkinNumber, because skin_look indexes with skin - 1: skin 2 gives the row with
// the empty name, the default skin.
constexpr SkinLook kSkins[] = {
    {"brown", rgb(150, 96, 58), 1, rgb(40, 28, 20)},
    {"", rgb(242, 198, 160), 1, rgb(40, 40, 60)},
    {"white", rgb(250, 250, 252), 1, rgb(30, 30, 40)},
    {"invisible", rgb(200, 220, 245), 0.3, rgb(80, 100, 140)},
    {"ghost", rgb(222, 232, 255), 0.62, rgb(60, 70, 120)},
};

// Null outside 1 to 5. register_skin dereferences the result, so its caller must pass a number in
// that range.
const SkinLook* skin_look(int skin) { return skin >= 1 && skin <= 5 ? &kSkins[skin - 1] : nullptr; }

// Pale skins get a softer outline so the translucent ones stay see-through.
void finish(rt::Pixmap& p, const SkinLook& s) { outline(p, rgb(34, 30, 40), s.alpha < 1 ? 0.35 : 0.85); }

void paint_head(rt::Pixmap& p, const SkinLook& s, int frame) {
    Pen pen(p, canvas_ox, canvas_oy);
    pen.rect(7, 0, 18, 15, 6, ink(shade(s.skin, 0.12), s.alpha), ink(shade(s.skin, -0.1), s.alpha));
    pen.ellipse(9, 9, 2.2, 1.6, ink(shade(s.skin, -0.18), s.alpha * 0.6));   // ear on the back side
    // Eyes look ahead; rising they look up, falling the mouth opens.
    const double look_y = frame == 1 ? -1.2 : 0;
    pen.ellipse(18.5, 7, 1.8, 2.3, ink(rgb(255, 255, 255), s.alpha));
    pen.ellipse(22.5, 7, 1.8, 2.3, ink(rgb(255, 255, 255), s.alpha));
    // Rising moves the pupils from y 7.4 to 6.2; with radius 1 they still sit inside the whites,
    // which span 4.7 to 9.3.
    pen.circle(19.3, 7.4 + look_y, 1.0, ink(s.eye, s.alpha));
    pen.circle(23.3, 7.4 + look_y, 1.0, ink(s.eye, s.alpha));
    if (frame == 2) pen.ellipse(21.5, 12, 1.4, 1.4, ink(shade(s.skin, -0.55), s.alpha));
    else pen.line(19.5, 12, 23, 11.6, 0.9, ink(shade(s.skin, -0.45), s.alpha));
    finish(p, s);
}

void paint_body(rt::Pixmap& p, const SkinLook& s) {
    Pen pen(p, canvas_ox, canvas_oy);
    pen.rect(10, 14, 12, 12, 3, ink(shade(s.skin, 0.05), s.alpha), ink(shade(s.skin, -0.12), s.alpha));
    // Plain underpants, which worn pants cover.
    pen.rect(10, 22, 12, 4, 1.5, ink(rgb(236, 236, 244), s.alpha), ink(rgb(206, 206, 220), s.alpha));
    finish(p, s);
}

void paint_hand(rt::Pixmap& p, const SkinLook& s) {
    Pen pen(p, hand_ox, hand_oy);
    pen.rect(-1.8, -1, 3.6, 8, 1.8, ink(s.skin, s.alpha), ink(shade(s.skin, -0.12), s.alpha));
    pen.circle(0, 7.2, 2.2, ink(shade(s.skin, -0.05), s.alpha));
    finish(p, s);
}

void paint_leg(rt::Pixmap& p, const SkinLook& s, double x) {
    Pen pen(p, canvas_ox, canvas_oy);
    pen.rect(x, 24, 4, 7.5, 1, ink(s.skin, s.alpha), ink(shade(s.skin, -0.15), s.alpha));
    pen.rect(x + 0.5, 29.5, 4.5, 2.5, 1, ink(shade(s.skin, -0.08), s.alpha));   // the foot points ahead
    finish(p, s);
}

void add_sprite(rt::SpriteTable& t, std::string name, int w, int h, int ox, int oy, int frames,
                std::function<void(rt::Pixmap&, int)> painter, rt::SpriteId index = -1) {
    // Without an index the name decides, and an existing sprite is kept. With an index this check
    // is skipped, so the caller has to test for an earlier registration itself.
    if (index < 0 && t.find(name) >= 0) return;
    rt::SpriteInfo s;
    s.name = std::move(name);
    s.width = w;
    s.height = h;
    s.xorigin = ox;
    s.yorigin = oy;
    s.frames = frames;
    s.painter = std::move(painter);
    t.add(std::move(s), index);
}

// A right-facing painter turned into the painter of one side.
std::function<void(rt::Pixmap&, int)> sided(std::function<void(rt::Pixmap&, int)> right, int side, double axis) {
    // Side 1 returns the painter as it is; another side paints facing right first and mirrors the
    // finished pixmap, so one painter serves both.
    if (side == 1) return right;
    return [right = std::move(right), axis](rt::Pixmap& p, int frame) {
        right(p, frame);
        mirror(p, axis);
    };
}

void register_skin(rt::SpriteTable& t, int skin) {
    const SkinLook& s = *skin_look(skin);
    // The box's columns 0 to 31 have their middle at 15.5; with the origin at 8 that gives 23.5,
    // which is also the middle of the canvas's 48 columns.
    const double axis = canvas_ox + 15.5;
    for (int side = 0; side < 2; ++side) {
        auto big = [&](std::string_view part, int frames, std::function<void(rt::Pixmap&, int)> paint) {
            add_sprite(t, skin_sprite_name(skin, part, side), canvas_size, canvas_size, canvas_ox, canvas_oy, frames,
                       sided(std::move(paint), side, axis));
        };
        // The painters hold their own copy of the row, so they depend on no local of this call
        // once the table has them.
        big("head", 3, [s](rt::Pixmap& p, int f) { paint_head(p, s, f); });
        big("body", 1, [s](rt::Pixmap& p, int) { paint_body(p, s); });
        big("leg_1", 1, [s](rt::Pixmap& p, int) { paint_leg(p, s, 10.5); });
        big("leg_2", 1, [s](rt::Pixmap& p, int) { paint_leg(p, s, 17.5); });
        // Hands are mirrored about their shoulder instead of the box's middle, so the origin stays
        // on the shoulder for both sides.
        add_sprite(t, skin_sprite_name(skin, "hand", side), hand_w, hand_h, hand_ox, hand_oy, 1,
                   sided([s](rt::Pixmap& p, int) { paint_hand(p, s); }, side, hand_ox));
    }
}

// Every wear sprite number with the first rule that names it (two items share a few).
const std::map<rt::SpriteId, WearSpriteInfo>& wear_numbers() {
    // Built once, on the first call, then shared by lookup and registration.
    static const std::map<rt::SpriteId, WearSpriteInfo> numbers = [] {
        std::map<rt::SpriteId, WearSpriteInfo> m;
        for (const WearRule& r : wear_rules())
            for (int i = 0; i < r.set_count; ++i) {
                const WearRule::Set& s = r.sets[static_cast<size_t>(i)];
                // emplace keeps an entry already there, so the earliest rule wins a shared number,
                // and a number used for both sides of one set counts as right-facing.
                if (s.right != wear_blank) m.emplace(s.right, WearSpriteInfo{r.item, static_cast<int>(s.part), 1});
                if (s.left != wear_blank) m.emplace(s.left, WearSpriteInfo{r.item, static_cast<int>(s.part), 0});
            }
        return m;
    }();
    return numbers;
}

} // namespace

std::string skin_sprite_name(int skin, std::string_view part, int side) {
    const SkinLook* s = skin_look(skin);
    if (!s) return "";
    std::string name = "spr_";
    if (!s->name.empty()) name.append(s->name).append("_");
    name.append("player_").append(part).append(side == 0 ? "_left" : "_right");
    return name;
}

WearSpriteInfo wear_sprite_info(rt::SpriteId number) {
    const auto& m = wear_numbers();
    auto it = m.find(number);
    return it == m.end() ? WearSpriteInfo{} : it->second;
}

void register_figure_sprites(rt::SpriteTable& t) {
    for (int skin = 1; skin <= 5; ++skin) register_skin(t, skin);
    // Looked up by name, as the mask is added without a fixed number; the blank sprite below is
    // looked up by number, which is what wear slots hold.
    if (t.find(spr_player_mask_name) < 0) {
        rt::SpriteInfo mask;
        mask.name = std::string(spr_player_mask_name);
        mask.width = 32;
        mask.height = 32;
        // The body and legs collide, not the head's rounded sides, so the figure fits a
        // one-cell gap with room to spare.
        mask.bbox = rt::BBox{8, 2, 23, 31};
        mask.painter = [](rt::Pixmap&, int) {};
        t.add(std::move(mask));
    }
    if (!t.exists(wear_blank)) {
        rt::SpriteInfo blank;
        blank.name = "spr_blank";
        blank.painter = [](rt::Pixmap&, int) {};
        t.add(std::move(blank), wear_blank);
    }
    for (const auto& [number, info] : wear_numbers()) {
        const auto* existing = t.get(number);
        const std::string name = "spr_wear_" + std::to_string(number);
        // A second call finds its own sprite at the number and skips it. A sprite of another name
        // there does not stop the registration.
        if (existing && existing->name == name) continue;
        const auto part = static_cast<WearPart>(info.part);
        const bool held = part == WearPart::hand;
        const bool back = part == WearPart::back;
        std::string_view item = info.item;
        auto right = [item, part](rt::Pixmap& p, int frame) { paint_wear(item, part, frame, p); };
        // Held items have their own canvas and are mirrored about its origin column, so the
        // shoulder stays put on both sides. Back items get three frames, the rest one.
        add_sprite(t, name, held ? held_size : canvas_size, held ? held_size : canvas_size, held ? held_ox : canvas_ox,
                   held ? held_oy : canvas_oy, back ? 3 : 1,
                   sided(right, info.side, held ? held_ox : canvas_ox + 15.5), number);
    }
}

SkinSprites find_skin_sprites(const rt::SpriteTable& t, int skin) {
    SkinSprites s;
    if (!skin_look(skin)) return s;
    for (int side = 0; side < 2; ++side) {
        s.head[side] = t.find(skin_sprite_name(skin, "head", side));
        s.body[side] = t.find(skin_sprite_name(skin, "body", side));
        s.hand[side] = t.find(skin_sprite_name(skin, "hand", side));
        s.leg1[side] = t.find(skin_sprite_name(skin, "leg_1", side));
        s.leg2[side] = t.find(skin_sprite_name(skin, "leg_2", side));
    }
    return s;
}

} // namespace game
