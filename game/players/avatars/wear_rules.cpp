// game/players/avatars/wear_rules.cpp
// The wear rule table and character_look. Rows are kept in the order they are applied;
// the order is what makes the blanking rows (dress, cloak, car, UFO, ghost costume,
// Corvin set, Krampus mask) hide some items and not others.
#include "game/players/avatars/wear_rules.h"

#include <initializer_list>

namespace game {

namespace {

using P = WearPart;
// A short name for the blank, so that the rows which hide a part stand out in the table.
constexpr rt::SpriteId X = wear_blank;

// Builds one row and counts its sets as it copies them. The array holds six, which the ghost
// costume fills; a seventh would index past the end and, as the table is constexpr, stop the
// build. A speed or power left at 0 means that the row does not change it.
constexpr WearRule R(std::string_view body_slot, std::string_view item, std::initializer_list<WearRule::Set> sets,
                     double movespeed = 0, double jumpspeed = 0, double weapon_power = 0) {
    WearRule r{body_slot, item, {}, 0, movespeed, jumpspeed, weapon_power};
    for (const WearRule::Set& s : sets) r.sets[static_cast<size_t>(r.set_count++)] = s;
    return r;
}
constexpr WearRule::Set S(P part, rt::SpriteId left, rt::SpriteId right) { return {part, left, right}; }
// For items that look the same facing either way, such as most of the wings: one sprite fills both
// slots.
constexpr WearRule::Set S(P part, rt::SpriteId both) { return {part, both, both}; }

// A row applies when its item is worn in its body slot, and the numbers at the right count the
// rows. Position decides what a blanking row hides: the wedding dress is row 63, so it blanks
// jeans (row 57), but running_pants (row 69) are set after it and show. Likewise alienshoes (row
// 80) put the legs back after the car (row 78) has blanked them, and corvinset (row 85) puts its
// hand sprites back after the ghost costume (row 84).
constexpr WearRule kRules[] = {
    R("hand", "pickaxe", {S(P::hand, 171, 172)}, 0, 0, 0.5),                                        // 1
    R("hand", "duskscythe", {S(P::hand, 188, 187)}, 0, 0, 0.5),
    R("hand", "saber", {S(P::hand, 191, 190)}),
    R("hand", "crystal_saber", {S(P::hand, 192, 193)}),
    R("face", "mustache", {S(P::face, 151, 152)}),                                                  // 5
    R("legs", "running_shoes", {S(P::leg1, 266, 268), S(P::leg2, 267, 269)}, 10),
    R("legs", "santashoes", {S(P::leg1, 313, 310), S(P::leg2, 312, 311)}, 10),
    R("legs", "tuxedo_shoes", {S(P::leg1, 302, 303), S(P::leg2, 304, 305)}, 8),
    R("shirt", "black_jacket", {S(P::body, 194, 195)}),
    R("shirt", "ledsweater", {S(P::body, 235, 234)}),                                               // 10
    R("shirt", "bluesweater", {S(P::body, 237, 236)}),
    R("shirt", "greensweater", {S(P::body, 239, 238)}),
    R("shirt", "santavest", {S(P::body, 243, 242)}),
    R("shirt", "christmassweater", {S(P::body, 233, 232)}),
    R("shirt", "tuxedo_suit", {S(P::body, 220, 221)}),                                              // 15
    R("shirt", "banditshirt", {S(P::body, 231, 230)}),
    R("pants", "black_pants", {S(P::pants, 244, 245)}),
    R("pants", "banditpants", {S(P::pants, 260, 261)}),
    R("pants", "tuxedo_pants", {S(P::pants, 258, 259)}),
    R("pants", "santapants", {S(P::pants, 264, 265)}),                                              // 20
    R("hand", "golden_sword", {S(P::hand, 173, 174)}, 0, 0, 0.75),
    R("hand", "scythe", {S(P::hand, 185, 186)}, 0, 0, 0.75),
    R("hand", "banhammer", {S(P::hand, 183, 184)}),
    R("hat", "golden_crown", {S(P::hat, 125, 126)}),
    R("hat", "redemohair", {S(P::hat, 147, 148)}),                                                  // 25
    R("hat", "banditmask", {S(P::hat, 145, 146)}),
    R("hat", "santahat", {S(P::hat, 149, 150)}),
    R("hat", "sleekcut", {S(P::hat, 143, 144)}),
    R("hat", "blondehair", {S(P::hat, 141, 142)}),
    R("hat", "spacehelmet", {S(P::hat, 155, 156)}),                                                 // 30
    R("hat", "dinomask", {S(P::hat, 160, 159)}),
    R("hat", "pumpkinmask", {S(P::hat, 161, 162)}),
    R("hand", "golden_pickaxe", {S(P::hand, 175, 176)}, 0, 0, 0.8),
    R("back", "yellow_wings", {S(P::back, 320)}, 0, 18),
    R("back", "luciferwing", {S(P::back, 325, 326)}, 0, 18),                                        // 35
    R("back", "frostcape", {S(P::back, 329, 330)}, 0, 18),
    R("back", "dinotail", {S(P::back, 321, 322)}),
    R("back", "gastlycape", {S(P::back, 324, 323)}),
    R("back", "blue_wings", {S(P::back, 314)}, 0, 18),
    R("back", "red_wings", {S(P::back, 315)}, 0, 18),                                               // 40
    R("back", "green_wings", {S(P::back, 316)}, 0, 18),
    R("back", "cape", {S(P::back, 317, 318)}, 0, 18),
    R("hat", "male_hair", {S(P::hat, 127, 128)}),
    R("hat", "ruby_hood", {S(P::hat, 129, 130)}),
    R("shirt", "ruby_diaper", {S(P::body, 202, 203)}),                                              // 45
    R("hand", "ruby_pickaxe", {S(P::hand, 177, 178)}, 0, 0, 1),
    R("legs", "ruby_shoes", {S(P::leg1, 278, 280), S(P::leg2, 279, 281)}, 10),
    R("legs", "spaceshoes", {S(P::leg1, 286, 288), S(P::leg2, 287, 289)}, 10),
    R("hat", "crystal_hood", {S(P::hat, 131, 132)}),
    R("shirt", "crystal_diaper", {S(P::body, 204, 205)}),                                           // 50
    R("hand", "crystal_pickaxe", {S(P::hand, 179, 180)}, 0, 0, 1.5),
    R("legs", "crystal_shoes", {S(P::leg1, 282, 284), S(P::leg2, 283, 285)}),
    R("legs", "dinoshoes", {S(P::leg1, 309, 306), S(P::leg2, 308, 307)}),
    R("shirt", "sunshirt", {S(P::body, 207, 206)}),
    R("shirt", "fireshirt", {S(P::body, 228, 229)}),                                                // 55
    R("shirt", "spaceshirt", {S(P::body, 212, 213)}),
    R("pants", "jeans", {S(P::pants, 246, 247)}),
    R("back", "fairy_wings", {S(P::back, 320)}, 0, 18),
    R("pants", "police_pants", {S(P::pants, 248, 249)}),
    R("pants", "spacepants", {S(P::pants, 252, 253)}),                                              // 60
    R("shirt", "police_shirt", {S(P::body, 209, 208)}),
    R("shirt", "golden_spaceshirt", {S(P::body, 215, 214)}),
    R("shirt", "wedding_dress", {S(P::body, 219, 218), S(P::pants, X), S(P::leg1, X), S(P::leg2, X)}),
    R("shirt", "cloak", {S(P::body, 226, 227), S(P::pants, X), S(P::leg1, X), S(P::leg2, X)}),
    R("legs", "police_shoes", {S(P::leg1, 282, 284), S(P::leg2, 283, 285)}),                        // 65
    R("legs", "golden_spaceshoes", {S(P::leg1, 290, 291), S(P::leg2, 292, 293)}),
    R("hat", "police_hat", {S(P::hat, 133, 134)}),
    R("hat", "golden_spacehelmet", {S(P::hat, 157, 158)}),
    R("pants", "running_pants", {S(P::pants, 250, 251)}),
    R("pants", "golden_spacepants", {S(P::pants, 254, 255)}),                                       // 70
    R("shirt", "running_shirt", {S(P::body, 211, 210)}),
    R("hat", "headband", {S(P::hat, 135, 136)}),
    R("hat", "dog_hat", {S(P::hat, 137, 138)}),
    R("hat", "alienhead", {S(P::hat, 139, 140)}),
    R("shirt", "aliensuit", {S(P::body, 216, 217)}),                                                // 75
    R("pants", "alienpants", {S(P::pants, 256, 257)}),
    R("pants", "krampuspants", {S(P::pants, 262, 263)}),
    R("pants", "littleredcar", {S(P::pants, 299, 298), S(P::leg1, X), S(P::leg2, X)}),
    R("pants", "ufo", {S(P::pants, 301, 300), S(P::leg1, X), S(P::leg2, X)}),
    R("legs", "alienshoes", {S(P::leg1, 294, 295), S(P::leg2, 296, 297)}),                          // 80
    R("hand", "silverbow", {S(P::hand, 182, 181)}, 0, 0, 0.5),
    R("shirt", "dinosuit", {S(P::body, 222, 223)}),
    R("shirt", "krampusshirt", {S(P::body, 240, 241)}),
    // (the shoes flag is taken here)
    R("shirt", "ghostcostume",
      {S(P::hat, X), S(P::face, X), S(P::body, 225, 224), S(P::sleeve, X), S(P::hand, X), S(P::pants, X)}),
    R("hand", "corvinset", {S(P::hat, X), S(P::hand, 163, 164)}),                                   // 85
    R("back", "blanketcape", {S(P::back, 327, 328)}, 0, 16),
    R("face", "dragon", {S(P::face, 331, 332)}),
    R("face", "parrot", {S(P::face, 335, 336)}),
    R("face", "lion", {S(P::face, 334, 333)}),
    R("face", "scarf", {S(P::face, 165, 166)}),                                                     // 90
    R("face", "santabeard", {S(P::face, 170, 169)}),
    R("face", "krampusmask", {S(P::hat, X), S(P::face, 167, 168)}),
};
// This checks only the total. A row added or removed among the first 83 also moves the point where
// the shoes flag is taken, so wear_rules_before_shoes_flag has to move with it.
static_assert(std::size(kRules) == 92);

// The order must follow WearSlot, since wear_slot_name indexes this by slot number. The body_hand
// names belong to WearPart::sleeve, whose value 3 gives slots 6 and 7. A list with too few names
// would still compile and leave empty ones at the end.
constexpr std::string_view kSlotNames[wear_slot_count] = {
    "hat_left",   "hat_right",   "face_left",  "face_right",  "body_left",  "body_right",
    "body_hand_left", "body_hand_right", "hand_left", "hand_right", "pants_left", "pants_right",
    "leg1_left",  "leg1_right",  "leg2_left",  "leg2_right",  "back_left",  "back_right"};

// Writes both facings of every part the rule sets, leaving the other slots as earlier rules left
// them. Part leg1 has the value 6, so its sprites go to slots 12 and 13.
void apply(const WearRule& r, CharacterLook& look) {
    for (int i = 0; i < r.set_count; ++i) {
        const WearRule::Set& s = r.sets[static_cast<size_t>(i)];
        look.wear[static_cast<size_t>(left_slot(s.part))] = s.left;
        look.wear[static_cast<size_t>(left_slot(s.part) + 1)] = s.right;
    }
    // Values replace and do not add up: running_shoes turn the default 8 into 10, not 18. A zero
    // is skipped, so shoes without a speed keep the default, and weapon_power stays empty for a
    // held item such as the saber, which has no power.
    if (r.movespeed != 0) look.movespeed = r.movespeed;
    if (r.jumpspeed != 0) look.jumpspeed = r.jumpspeed;
    if (r.weapon_power != 0) look.weapon_power = r.weapon_power;
}

} // namespace

// wear_slot_count is itself out of range, so 18 gives an empty view, as a negative slot does.
std::string_view wear_slot_name(int slot) {
    return slot >= 0 && slot < wear_slot_count ? kSlotNames[slot] : std::string_view();
}

// A std::array of plain numbers starts with unset elements, so the fill is what makes every slot
// blank.
WearSprites blank_wear() {
    WearSprites w;
    w.fill(wear_blank);
    return w;
}

// The span looks straight into the constexpr table, so it stays valid for the whole run and keeps
// the order in which the rules apply.
std::span<const WearRule> wear_rules() { return kRules; }

// Each slot is judged on its own, by part and not by facing: 125 fits hat_right although
// golden_crown uses it for the left, while 151, a face sprite, fits neither hat slot.
bool wear_sprite_fits(int slot, rt::SpriteId sprite) {
    if (slot < 0 || slot >= wear_slot_count) return false;
    // The blank is accepted before the search because not every part has a blanking row. No rule
    // blanks the back, for example, so an empty back slot would otherwise be refused.
    if (sprite == wear_blank) return true;
    // Left and right slots are neighbours, so halving gives the part: slots 10 and 11 are both
    // part 5, the pants.
    const int part = slot / 2;
    for (const WearRule& r : kRules)
        for (int i = 0; i < r.set_count; ++i) {
            const WearRule::Set& set = r.sets[static_cast<size_t>(i)];
            if (static_cast<int>(set.part) == part && (set.left == sprite || set.right == sprite)) return true;
        }
    return false;
}

// Starts from the blank look with its default speeds and makes one pass over the table. No pair of
// body slot and item occurs twice there, so at most seven rules apply, one for each body slot.
CharacterLook character_look(const std::function<std::string(std::string_view body_slot)>& worn) {
    CharacterLook look;
    // Each body slot is read once; the rules of one slot compare against the same key.
    std::string_view slots[] = {"hat", "face", "shirt", "pants", "hand", "legs", "back"};
    std::string keys[std::size(slots)];
    for (size_t i = 0; i < std::size(slots); ++i) keys[i] = worn(slots[i]);
    auto worn_in = [&](std::string_view slot) -> const std::string& {
        for (size_t i = 0; i < std::size(slots); ++i)
            if (slots[i] == slot) return keys[i];
        // Every body slot named in the table is in the list above, so this line only completes the
        // function. A rule for a new body slot needs its name added to the list, or it would be
        // compared with the hat's key.
        return keys[0];
    };
    int n = 0;
    for (const WearRule& r : kRules) {
        // The count is compared before it is raised, so this holds once, after 83 rules have been
        // handled and before the 84th, the ghost costume.
        if (n++ == wear_rules_before_shoes_flag) {
            // The moment matters: the ghost costume blanks the pants in the next rule. Worn with
            // the car, it leaves pants_left blank in the final look, yet the flag is 0 because 299
            // was still there when it was read.
            const rt::SpriteId pants = look.wear[pants_left];
            // 299 and 301 are the left sprites of littleredcar and ufo. Their rows set both
            // facings together, so reading the left slot is enough; if those sprite numbers change
            // in the table, they must change here too.
            look.shoes = pants == 299 || pants == 301 ? 0 : 1;
        }
        // An empty key matches nothing, as every rule names an item, so an empty body slot keeps
        // the defaults. An item without a rule does the same.
        if (worn_in(r.body_slot) == r.item) apply(r, look);
    }
    return look;
}

} // namespace game
