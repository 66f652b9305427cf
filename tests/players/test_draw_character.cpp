// Pose selection and the layers the five figure scripts draw, in their order.
#include "game/players/avatars/draw_character.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::Pose;

// The sign of vsp decides first between rising (negative), falling (positive) and being on the
// ground. On the ground any sideways speed means walking, with the side taken from hsp; in every
// other case the side comes from facing, which must be exactly 0 or 1.
TEST(FigurePose, EightTestsInOrder) {
    struct Case {
        double hsp, vsp, facing;
        std::optional<Pose> pose;
    };
    // Each row is hsp, vsp, facing and the expected pose. Facing 7 still walks left because hsp is
    // -8, while facing 2 at rest and facing 0.5 in a fall match no test and give an empty
    // optional.
    const Case cases[] = {
        {-8, 0, 1, Pose::walking_left},   // walking ignores facing
        {8, 0, 0, Pose::walking_right},
        {-8, 0, 7, Pose::walking_left},
        {0, 0, 0, Pose::standing_left},
        {0, 0, 1, Pose::standing_right},
        {0, -15, 0, Pose::rising_left},
        {8, -15, 1, Pose::rising_right},  // moving sideways in the air: rising, not walking
        {-8, 3, 0, Pose::falling_left},
        {0, 19, 1, Pose::falling_right},
        {0, 0, 2, std::nullopt},          // another facing: not walking, so no pose
        {0, 5, 0.5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::figure_pose(c.hsp, c.vsp, c.facing), c.pose) << c.hsp << " " << c.vsp << " " << c.facing;
}

// Body sprites with recognisable numbers: head 1/2, body 3/4, hand 5/6, leg 1 7/8, leg 2 9/10.
game::SkinSprites body() {
    // The numbers run from 1 to 10 because describe uses them as indexes into its list of names; a
    // new body part needs a new pair there too.
    game::SkinSprites s;
    for (int side = 0; side < 2; ++side) {
        s.head[side] = 1 + side;
        s.body[side] = 3 + side;
        s.hand[side] = 5 + side;
        s.leg1[side] = 7 + side;
        s.leg2[side] = 9 + side;
    }
    return s;
}

// Every wear slot holds a number of its own: 500 + slot index.
game::FigureState dressed(double hsp, double vsp, double facing, double leg = 0) {
    // The position is fixed at (100, 200) because describe recognises offsets by their absolute
    // values, such as 108 for x + 8. Change one and the other must follow.
    game::FigureState f;
    f.x = 100;
    f.y = 200;
    f.hsp = hsp;
    f.vsp = vsp;
    f.facing = facing;
    f.leg = leg;
    // Opposite signs let the walking cases tell which hand's angle a layer was given.
    f.hand_1 = -40;
    f.hand_2 = 40;
    // Starting at 500 keeps the wear numbers clear of the body sprites' 1 to 10, so a number alone
    // tells the two apart.
    for (int i = 0; i < game::wear_slot_count; ++i) f.wear[static_cast<size_t>(i)] = 500 + i;
    return f;
}

// Writes the layers in drawing order as one line of words, each followed by its marks in a fixed
// order: frame, lift, x offset, angle. A hand at x 123 turned by -35 becomes "hand@23/-35"; a
// layer with nothing special is just its name.
std::string describe(const game::FigureLayers& l) {
    // Entry 0 is a filler, since the body numbers start at 1. Both sides of a part share one word,
    // so the side can be read only from the wear names.
    const char* names[] = {"", "head", "head", "body", "body", "hand", "hand", "leg1", "leg1", "leg2", "leg2"};
    std::string out;
    for (int i = 0; i < l.count; ++i) {
        const game::FigureLayer& x = l.layer[static_cast<size_t>(i)];
        if (!out.empty()) out += " ";
        // 500 is taken off again to get the slot, so sprite 503 prints the name of slot 3.
        if (x.sprite >= 500) out += std::string(game::wear_slot_name(x.sprite - 500));
        else out += names[x.sprite];
        // Frame 0 is left unmarked. The lift test after this accepts two resting heights, 200 and
        // 219, that is y and y + 19; a layer at any other height gets the "^".
        if (x.frame != 0) out += "#" + std::to_string(x.frame);
        if (x.y != 200 && x.y != 219) out += "^";                       // lifted a pixel
        if (x.x == 108 || x.x == 123) out += "@" + std::to_string(static_cast<int>(x.x - 100));
        if (x.angle != 0) out += "/" + std::to_string(static_cast<int>(x.angle));
    }
    return out;
}

TEST(DrawCharacter, LayerOrderBySkinAndPose) {
    using game::skin_brown, game::skin_default, game::skin_white, game::skin_ghost;
    // A shoes value of 0 stands for riding in the default skin's cases. The brown cases pass 0 as
    // well and still expect legs and shoes, so the value makes no difference there.
    struct Case {
        const char* what;
        int skin;
        game::FigureState f;
        double shoes;
        const char* layers;
    };
    // The back hand comes before the body and the front hand after the pants, so facing right
    // swaps x + 8 and x + 23. The default skin draws the face last and never turns its hands; the
    // other skins draw the face straight after the hat. Rising uses frame 1 and falling frame 2,
    // on the back item and the head but not on the hat. Leg phase 0 lifts leg 1 together with its
    // shoe, and phase 1 does the same for leg 2.
    const Case cases[] = {
        {"default standing left", skin_default, dressed(0, 0, 0), 1,
         "back_left head hat_left leg1 leg2 leg1_left leg2_left hand@8 body_hand_left@8 body body_left pants_left "
         "hand@23 body_hand_left@23 hand_left@23 face_left"},
        {"default standing right: back hand at x + 23", skin_default, dressed(0, 0, 1), 1,
         "back_right head hat_right leg1 leg2 leg1_right leg2_right hand@23 body_hand_right@23 body body_right "
         "pants_right hand@8 body_hand_right@8 hand_right@8 face_right"},
        {"default walking left lifts leg 1 in phase 0", skin_default, dressed(-8, 0, 0, 0), 1,
         "back_left head hat_left leg1^ leg2 leg1_left^ leg2_left hand@8 body_hand_left@8 body body_left pants_left "
         "hand@23 body_hand_left@23 hand_left@23 face_left"},
        {"default walking right lifts leg 2 in phase 1", skin_default, dressed(8, 0, 1, 1), 1,
         "back_right head hat_right leg1 leg2^ leg1_right leg2_right^ hand@23 body_hand_right@23 body body_right "
         "pants_right hand@8 body_hand_right@8 hand_right@8 face_right"},
        {"default riding: no legs while walking", skin_default, dressed(8, 0, 1), 0,
         "back_right head hat_right hand@23 body_hand_right@23 body body_right pants_right hand@8 body_hand_right@8 "
         "hand_right@8 face_right"},
        {"default riding, standing left: bare legs only", skin_default, dressed(0, 0, 0), 0,
         "back_left head hat_left leg1 leg2 hand@8 body_hand_left@8 body body_left pants_left hand@23 "
         "body_hand_left@23 hand_left@23 face_left"},
        {"default riding, standing right: legs and shoes", skin_default, dressed(0, 0, 1), 0,
         "back_right head hat_right leg1 leg2 leg1_right leg2_right hand@23 body_hand_right@23 body body_right "
         "pants_right hand@8 body_hand_right@8 hand_right@8 face_right"},
        {"default falling: frame 2, no turned hands", skin_default, dressed(0, 5, 0), 1,
         "back_left#2 head#2 hat_left leg1 leg2 leg1_left leg2_left hand@8 body_hand_left@8 body body_left pants_left "
         "hand@23 body_hand_left@23 hand_left@23 face_left"},
        {"brown falling left: face after the hat, hands at -35", skin_brown, dressed(0, 5, 0), 0,
         "back_left#2 head#2 hat_left face_left leg1 leg2 leg1_left leg2_left hand@8/-35 body_hand_left@8/-35 body "
         "body_left pants_left hand@23/-35 body_hand_left@23/-35 hand_left@23/-35"},
        {"ghost rising right: hands at 160", skin_ghost, dressed(0, -15, 1), 1,
         "back_right#1 head#1 hat_right face_right leg1 leg2 leg1_right leg2_right hand@23/160 body_hand_right@23/160 "
         "body body_right pants_right hand@8/160 body_hand_right@8/160 hand_right@8/160"},
        {"brown walking: hand_1 at x + 8, hand_2 at x + 23", skin_brown, dressed(8, 0, 1, 1), 0,
         "back_right head hat_right face_right leg1 leg2^ leg1_right leg2_right^ hand@23/40 body_hand_right@23/40 body "
         "body_right pants_right hand@8/-40 body_hand_right@8/-40 hand_right@8/-40"},
        {"white walking right: no hands", skin_white, dressed(8, 0, 1), 1,
         "back_right head hat_right face_right leg1^ leg2 leg1_right^ leg2_right body body_right pants_right"},
        {"white standing: sleeves only", skin_white, dressed(0, 0, 1), 1,
         "back_right head hat_right face_right leg1 leg2 leg1_right leg2_right body_hand_right@23 body body_right "
         "pants_right body_hand_right@8"},
        {"white rising right: both hands whole", skin_white, dressed(0, -3, 1), 1,
         "back_right#1 head#1 hat_right face_right leg1 leg2 leg1_right leg2_right hand@23/160 body_hand_right@23/160 "
         "body body_right pants_right hand@8/160 body_hand_right@8/160 hand_right@8/160"},
        {"white falling: back sleeve, front hand without the item", skin_white, dressed(0, 3, 0), 1,
         "back_left#2 head#2 hat_left face_left leg1 leg2 leg1_left leg2_left body_hand_left@8/-35 body body_left "
         "pants_left hand@23/-35 body_hand_left@23/-35"},
        {"no pose: nothing", skin_default, dressed(0, 0, 3), 1, ""},
        {"skin 6: nothing", 6, dressed(0, 0, 1), 1, ""},
    };
    // Comparing the whole line catches a missing, extra or misplaced layer at once. Without a
    // pose, or with skin 6, the layer count is 0 and the line is empty.
    for (const Case& c : cases)
        EXPECT_EQ(describe(game::character_layers(c.skin, body(), c.f, c.shoes)), c.layers) << c.what;
}

} // namespace
