// game/players/avatars/draw_character.cpp
// Pose selection and the layer order of the five skins.
#include "game/players/avatars/draw_character.h"

namespace game {

// Turns a figure's speeds, facing and worn sprites into an ordered list of sprite layers and
// paints that list. The draw_character functions go through character_layers, which maps the skin
// number to a style, and build, which picks the pose and adds layers from back to front, so the
// order of its add calls decides what covers what. The pose tests compare speeds with exactly 0
// and ignore hsp once vsp is not 0: hsp 3, vsp -2, facing 1 is rising_right.
std::optional<Pose> figure_pose(double hsp, double vsp, double facing) {
    if (hsp < 0 && vsp == 0) return Pose::walking_left;
    if (hsp > 0 && vsp == 0) return Pose::walking_right;
    if (hsp == 0 && vsp == 0 && facing == 0) return Pose::standing_left;
    if (hsp == 0 && vsp == 0 && facing == 1) return Pose::standing_right;
    if (vsp < 0 && facing == 0) return Pose::rising_left;
    if (vsp < 0 && facing == 1) return Pose::rising_right;
    if (vsp > 0 && facing == 0) return Pose::falling_left;
    if (vsp > 0 && facing == 1) return Pose::falling_right;
    return std::nullopt;
}

namespace {

enum class Style { default_skin, turned_hands, white };

struct Builder {
    FigureLayers out;
    void add(rt::SpriteId s, int frame, double x, double y, double angle = 0) {
        // build adds at most 16 layers, under the 24 slots; a layer beyond the array would be
        // dropped silently instead of written past its end.
        if (out.count < static_cast<int>(out.layer.size())) out.layer[static_cast<size_t>(out.count++)] = {s, frame, x, y, angle};
    }
};

bool is_walking(Pose p) { return p == Pose::walking_left || p == Pose::walking_right; }
bool is_standing(Pose p) { return p == Pose::standing_left || p == Pose::standing_right; }
bool is_rising(Pose p) { return p == Pose::rising_left || p == Pose::rising_right; }
bool is_falling(Pose p) { return p == Pose::falling_left || p == Pose::falling_right; }
int side_of(Pose p) {
    switch (p) {
    case Pose::walking_left: case Pose::standing_left: case Pose::rising_left: case Pose::falling_left: return 0;
    default: return 1;
    }
}

// Which parts of the two hands a pose shows: the bare hand, its sleeve, the held item.
struct HandShow {
    bool back_bare, back_sleeve, front_bare, front_sleeve, front_item;
};
// The white skin hides hand parts by pose, and rising right is its only pose that shows the held
// item.
HandShow hands_shown(Style style, Pose p) {
    if (style != Style::white) return {true, true, true, true, true};
    if (p == Pose::walking_right) return {false, false, false, false, false};
    if (p == Pose::rising_right) return {true, true, true, true, true};
    if (is_falling(p)) return {false, true, true, true, false};
    return {false, true, false, true, false};   // walking left, standing, rising left: sleeves only
}

FigureLayers build(Style style, const SkinSprites& body, const FigureState& f, double shoes) {
    Builder b;
    const std::optional<Pose> pose = figure_pose(f.hsp, f.vsp, f.facing);
    if (!pose) return b.out;
    const Pose p = *pose;
    const int s = side_of(p);
    // Adds the side to a left slot's index, so a right slot has to follow its left one directly:
    // facing right, back_left + 1 is read.
    const auto wear = [&](int left_slot_index) { return f.wear[static_cast<size_t>(left_slot_index + s)]; };
    const int frame = is_rising(p) ? 1 : is_falling(p) ? 2 : 0;
    const double x = f.x, y = f.y;

    b.add(wear(back_left), frame, x, y);
    b.add(body.head[s], frame, x, y);
    b.add(wear(hat_left), 0, x, y);
    if (style != Style::default_skin) b.add(wear(face_left), 0, x, y);

    // Legs: bare legs, then the shoes; walking lifts one leg with its shoe by a pixel.
    const double lift1 = is_walking(p) && f.leg == 0 ? 1 : 0;
    // y grows downward, so y - 1 raises the leg; a leg value other than 0 or 1 lifts neither.
    const double lift2 = is_walking(p) && f.leg == 1 ? 1 : 0;
    bool bare = true, shod = true;
    // Only the default skin heeds shoes: walking, rising or falling, a value other than 1 drops
    // legs and shoes together, while standing keeps the bare legs.
    if (style == Style::default_skin) {
        if (is_standing(p)) shod = s == 1 || shoes == 1;
        else bare = shod = shoes == 1;
    }
    if (bare) {
        b.add(body.leg1[s], 0, x, y - lift1);
        b.add(body.leg2[s], 0, x, y - lift2);
    }
    if (shod) {
        b.add(wear(leg1_left), 0, x, y - lift1);
        b.add(wear(leg2_left), 0, x, y - lift2);
    }

    // The hand at x + 8 turns by angle8, the one at x + 23 by angle23 (skins that swing them).
    double angle8 = 0, angle23 = 0;
    if (style != Style::default_skin) {
        // Angles are counter-clockwise and a hand hangs down at 0, so 160 facing right swings it
        // nearly straight up and slightly ahead; -160 does the same facing left.
        if (is_walking(p)) angle8 = f.hand_1, angle23 = f.hand_2;
        else if (is_rising(p)) angle8 = angle23 = s == 0 ? -160 : 160;
        else if (is_falling(p)) angle8 = angle23 = s == 0 ? -35 : 35;
    }
    // The back hand is the one added before the body, which then covers it. Position and angle
    // must swap together: facing right it hangs at x + 23 and takes angle23, so walking right
    // turns it by hand_2.
    const double back_x = s == 0 ? x + 8 : x + 23, front_x = s == 0 ? x + 23 : x + 8;
    const double back_angle = s == 0 ? angle8 : angle23, front_angle = s == 0 ? angle23 : angle8;
    const HandShow show = hands_shown(style, p);
    if (show.back_bare) b.add(body.hand[s], 0, back_x, y + 19, back_angle);
    if (show.back_sleeve) b.add(wear(body_hand_left), 0, back_x, y + 19, back_angle);
    b.add(body.body[s], 0, x, y);
    b.add(wear(body_left), 0, x, y);
    b.add(wear(pants_left), 0, x, y);
    if (show.front_bare) b.add(body.hand[s], 0, front_x, y + 19, front_angle);
    if (show.front_sleeve) b.add(wear(body_hand_left), 0, front_x, y + 19, front_angle);
    if (show.front_item) b.add(wear(hand_left), 0, front_x, y + 19, front_angle);
    // The default skin's face goes over the hands; the other styles added theirs under them, right
    // after the hat.
    if (style == Style::default_skin) b.add(wear(face_left), 0, x, y);
    return b.out;
}

} // namespace

FigureLayers character_layers(int skin, const SkinSprites& body, const FigureState& f, double shoes) {
    switch (skin) {
    case skin_default: return build(Style::default_skin, body, f, shoes);
    case skin_white: return build(Style::white, body, f, shoes);
    // These skins share one layout and differ just in the body sprites passed in.
    case skin_brown:
    case skin_invisible:
    case skin_ghost: return build(Style::turned_hands, body, f, shoes);
    default: return {};
    }
}

void draw_layers(rt::Canvas& c, const FigureLayers& layers) {
    // A blank slot paints nothing; skipping it saves a texture bind per empty slot.
    for (int i = 0; i < layers.count; ++i) {
        const FigureLayer& l = layers.layer[static_cast<size_t>(i)];
        if (l.sprite < 0 || l.sprite == wear_blank) continue;
        c.draw_sprite_ext(l.sprite, l.frame, l.x, l.y, 1, 1, l.angle, rt::c_white, 1);
    }
}

void draw_character(rt::Canvas& c, const SkinSprites& body, const FigureState& f, double shoes) {
    draw_layers(c, character_layers(skin_default, body, f, shoes));
}
// The 1 for shoes has no effect here, as build reads that flag for the default skin alone.
void draw_character_brown(rt::Canvas& c, const SkinSprites& body, const FigureState& f) {
    draw_layers(c, character_layers(skin_brown, body, f, 1));
}
void draw_character_white(rt::Canvas& c, const SkinSprites& body, const FigureState& f) {
    draw_layers(c, character_layers(skin_white, body, f, 1));
}
void draw_character_invisible(rt::Canvas& c, const SkinSprites& body, const FigureState& f) {
    draw_layers(c, character_layers(skin_invisible, body, f, 1));
}
void draw_character_ghost(rt::Canvas& c, const SkinSprites& body, const FigureState& f) {
    draw_layers(c, character_layers(skin_ghost, body, f, 1));
}

} // namespace game
