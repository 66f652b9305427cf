// game/players/avatars/wear_rules.h
// What the worn items make of a figure: the 18 wear sprite slots (sprite numbers that
// travel to other clients as avatar variables), the walking and jumping speeds, the
// breaking power of a held tool and the shoes flag. The 92 wear rules are applied in
// their order, each a later rule overwriting what an earlier one set, so a blanking
// rule hides only what came before it.
#pragma once

#include "runtime/canvas.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

// The blank wear sprite: an empty slot draws it (it paints nothing).
inline constexpr rt::SpriteId wear_blank = 457;

// The slots in the order of their fields: a `_left` slot is drawn while the figure faces
// left, its `_right` twin while it faces right.
enum WearSlot : int {
    hat_left, hat_right, face_left, face_right, body_left, body_right, body_hand_left, body_hand_right,
    hand_left, hand_right, pants_left, pants_right, leg1_left, leg1_right, leg2_left, leg2_right,
    back_left, back_right, wear_slot_count
};
using WearSprites = std::array<rt::SpriteId, wear_slot_count>;

// Whether a sprite may stand in a wear slot: the blank, or a sprite some wear rule puts on
// that slot's part. Slots published by peers keep only these (any other reads as blank).
bool wear_sprite_fits(int slot, rt::SpriteId sprite);

// The field name of each slot ("hat_left", ...), by WearSlot.
std::string_view wear_slot_name(int slot);
WearSprites blank_wear();

// A pair of slots that one rule part sets: the left slot is `part * 2`, the right one after it.
enum class WearPart : int { hat, face, body, sleeve, hand, pants, leg1, leg2, back };
inline int left_slot(WearPart p) { return static_cast<int>(p) * 2; }

struct WearRule {
    struct Set {
        WearPart part;
        rt::SpriteId left, right;   // wear_blank blanks the slot
    };
    std::string_view body_slot;     // the `wearing` key it reads: hat, face, shirt, pants, hand, legs, back
    std::string_view item;
    std::array<Set, 6> sets;
    int set_count;
    double movespeed = 0;           // 0: leaves it
    double jumpspeed = 0;           // 0: leaves it
    double weapon_power = 0;        // 0: the item has no breaking power
};

// The 92 rules in their order.
std::span<const WearRule> wear_rules();
// The shoes flag is taken after this many rules, from `pants_left` at that moment.
inline constexpr int wear_rules_before_shoes_flag = 83;

struct CharacterLook {
    WearSprites wear = blank_wear();
    double movespeed = 8;
    double jumpspeed = 15;
    std::optional<double> weapon_power;   // set only by a held item that has a power
    double shoes = 1;                      // 0 when the car or the UFO hides the legs
};

// Runs the rules over what is worn; `worn` gives the item key in a body slot ("" for none).
CharacterLook character_look(const std::function<std::string(std::string_view body_slot)>& worn);

} // namespace game
