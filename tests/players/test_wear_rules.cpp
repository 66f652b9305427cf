// The wear rules: what each combination of worn items puts into the 18 wear sprite
// slots, the speeds, the breaking power and the shoes flag, with the cases where the
// order of the rules decides.
#include "game/players/avatars/wear_rules.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using game::WearSprites;

// Feeds the look calculation with small maps of worn items and compares the result field by field.
// look_of wraps a map from body slot to item key in the callback that character_look queries,
// answering an empty string for a slot the map lacks, so a test names just the items it cares
// about. One test pins the rule table, one the look with nothing on, and the last walks a list of
// outfits, building the expected sprites from a blank set. Looks are computed afresh from their
// own map, so the tests share no state.
game::CharacterLook look_of(std::map<std::string, std::string> worn) {
    return game::character_look([&](std::string_view slot) {
        auto it = worn.find(std::string(slot));
        return it == worn.end() ? std::string() : it->second;
    });
}

// The order of the rules is part of their behaviour, so three positions are pinned besides the
// size: the first, index 83 and the last at 91. Adding a rule, or moving one across these points,
// means updating the numbers here together with the table.
TEST(WearRules, TableHasTheNinetyTwoRulesOverTheKnownSlots) {
    ASSERT_EQ(game::wear_rules().size(), 92u);
    const std::string_view slots[] = {"hat", "face", "shirt", "pants", "hand", "legs", "back"};
    for (const game::WearRule& r : game::wear_rules()) {
        EXPECT_NE(std::find(std::begin(slots), std::end(slots), r.body_slot), std::end(slots)) << r.item;
        EXPECT_GT(r.set_count, 0) << r.item;
    }
    EXPECT_EQ(game::wear_rules()[0].item, "pickaxe");
    EXPECT_EQ(game::wear_rules()[83].item, "ghostcostume");
    EXPECT_EQ(game::wear_rules()[91].item, "krampusmask");
}

TEST(WearRules, NothingWornLeavesEverySlotBlankAndTheDefaultSpeeds) {
    const game::CharacterLook l = look_of({});
    for (rt::SpriteId s : l.wear) EXPECT_EQ(s, game::wear_blank);
    EXPECT_EQ(l.movespeed, 8);
    EXPECT_EQ(l.jumpspeed, 15);
    // With nothing held there is no power at all, which is not the same as a power of 0; code that
    // reads it has to test for a value first.
    EXPECT_FALSE(l.weapon_power.has_value());
    EXPECT_EQ(l.shoes, 1);
}

// A row gives the worn items and the complete look they must produce. Because unlisted slots are
// expected blank, a row also fails when a rule paints a slot that should have been left alone.
struct SlotCase {
    const char* what;
    std::map<std::string, std::string> worn;
    std::vector<std::pair<int, rt::SpriteId>> slots;   // slot -> sprite (unlisted slots: blank)
    double movespeed, jumpspeed, shoes;
    std::optional<double> power;
};

TEST(WearRules, RuleOrderCases) {
    using namespace game;
    // Hiding an item clears its sprites but not its other effects. Under the wedding dress,
    // santashoes lose their leg sprites while their movespeed of 10 stays, and under the ghost
    // costume the golden sword vanishes but still gives 0.75. The shoes flag is separate again:
    // alien shoes are drawn over the car although the flag stays 0.
    const SlotCase cases[] = {
        {"pickaxe in hand", {{"hand", "pickaxe"}}, {{hand_left, 171}, {hand_right, 172}}, 8, 15, 1, 0.5},
        {"running shoes are faster", {{"legs", "running_shoes"}},
         {{leg1_left, 266}, {leg1_right, 268}, {leg2_left, 267}, {leg2_right, 269}}, 10, 15, 1, {}},
        {"wings jump higher", {{"back", "blue_wings"}}, {{back_left, 314}, {back_right, 314}}, 8, 18, 1, {}},
        {"blanket cape jumps 16", {{"back", "blanketcape"}}, {{back_left, 327}, {back_right, 328}}, 8, 16, 1, {}},
        {"car hides the shoes and the legs", {{"pants", "littleredcar"}, {"legs", "running_shoes"}},
         {{pants_left, 299}, {pants_right, 298}}, 10, 15, 0, {}},
        {"ufo hides the shoes", {{"pants", "ufo"}, {"legs", "tuxedo_shoes"}}, {{pants_left, 301}, {pants_right, 300}},
         8, 15, 0, {}},
        {"alien shoes come after the car", {{"pants", "littleredcar"}, {"legs", "alienshoes"}},
         {{pants_left, 299}, {pants_right, 298}, {leg1_left, 294}, {leg1_right, 295}, {leg2_left, 296},
          {leg2_right, 297}}, 8, 15, 0, {}},
        {"police shoes come after the wedding dress", {{"shirt", "wedding_dress"}, {"legs", "police_shoes"}},
         {{body_left, 219}, {body_right, 218}, {leg1_left, 282}, {leg1_right, 284}, {leg2_left, 283},
          {leg2_right, 285}}, 8, 15, 1, {}},
        {"the dress hides earlier pants and shoes", {{"shirt", "wedding_dress"}, {"pants", "jeans"}, {"legs", "santashoes"}},
         {{body_left, 219}, {body_right, 218}}, 10, 15, 1, {}},
        {"the cloak keeps later pants", {{"shirt", "cloak"}, {"pants", "running_pants"}},
         {{body_left, 226}, {body_right, 227}, {pants_left, 250}, {pants_right, 251}}, 8, 15, 1, {}},
        {"ghost costume over the car keeps the shoes flag 0", {{"shirt", "ghostcostume"}, {"pants", "littleredcar"}},
         {{body_left, 225}, {body_right, 224}}, 8, 15, 0, {}},
        {"ghost costume hides hat, face and held item", {{"shirt", "ghostcostume"}, {"hat", "santahat"},
         {"face", "mustache"}, {"hand", "golden_sword"}}, {{body_left, 225}, {body_right, 224}}, 8, 15, 1, 0.75},
        {"a face after the ghost costume shows", {{"shirt", "ghostcostume"}, {"face", "scarf"}},
         {{body_left, 225}, {body_right, 224}, {face_left, 165}, {face_right, 166}}, 8, 15, 1, {}},
        {"corvin set hides the hat", {{"hand", "corvinset"}, {"hat", "golden_crown"}},
         {{hand_left, 163}, {hand_right, 164}}, 8, 15, 1, {}},
        {"krampus mask hides the hat", {{"face", "krampusmask"}, {"hat", "police_hat"}},
         {{face_left, 167}, {face_right, 168}}, 8, 15, 1, {}},
        {"crystal pickaxe is the strongest tool", {{"hand", "crystal_pickaxe"}}, {{hand_left, 179}, {hand_right, 180}},
         8, 15, 1, 1.5},
        {"a sword has no power", {{"hand", "saber"}}, {{hand_left, 191}, {hand_right, 190}}, 8, 15, 1, {}},
        {"an item with no rule draws nothing", {{"hat", "golden_hood"}, {"pants", "golden_diaper"}}, {}, 8, 15, 1, {}},
        {"a key in the wrong slot draws nothing", {{"hat", "pickaxe"}}, {}, 8, 15, 1, {}},
    };
    for (const SlotCase& c : cases) {
        const game::CharacterLook l = look_of(c.worn);
        // For "pickaxe in hand" this starts with 18 blank slots and overwrites two, with 171 and
        // 172; the other 16 must then still be blank in the result.
        WearSprites expected = game::blank_wear();
        for (auto [slot, sprite] : c.slots) expected[static_cast<size_t>(slot)] = sprite;
        for (int s = 0; s < game::wear_slot_count; ++s)
            EXPECT_EQ(l.wear[static_cast<size_t>(s)], expected[static_cast<size_t>(s)])
                << c.what << ": " << game::wear_slot_name(s);
        EXPECT_EQ(l.movespeed, c.movespeed) << c.what;
        EXPECT_EQ(l.jumpspeed, c.jumpspeed) << c.what;
        EXPECT_EQ(l.shoes, c.shoes) << c.what;
        // Two optionals are compared here: empty equals empty but never a number, so the saber row
        // would fail if the sword gave 0.
        EXPECT_EQ(l.weapon_power, c.power) << c.what;
        // Sleeves are never set by any rule.
        EXPECT_EQ(l.wear[game::body_hand_left], game::wear_blank) << c.what;
    }
}

} // namespace
