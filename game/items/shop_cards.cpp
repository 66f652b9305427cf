// game/items/shop_cards.cpp
// The shop's card table and buying (see shop_cards.h).
#include "game/items/shop_cards.h"

#include "game/items/item_catalogue.h"
#include "game/items/safe_ini_player.h"
#include "runtime/platform.h"

#include <array>
#include <vector>

namespace game {

namespace {

using sv = std::string_view;

// Info lines exactly as shown; some keep a trailing blank.
constexpr sv kLock[] = {"This block can", "make the planet", "only yours!"};
constexpr sv kDoor[] = {"Move the entrance", "to where ever ", "you want!"};
constexpr sv kPrehistoric[] = {"Get a random", "prehistoric item!"};
constexpr sv kChristmas[] = {"Get a random", "Christmas Item!"};
constexpr sv kFlag[] = {"Lock a 3x3 area", "with this!"};
constexpr sv kMoon[] = {"Make your own moon", "with this!"};
constexpr sv kNight[] = {"Make your world", "have a night", "theme with ", "this!"};
constexpr sv kMars[] = {"Make your world", "have a Mars", "theme with ", "this!"};
constexpr sv kCape[] = {"Become a vampire ", "with this Cape!"};
constexpr sv kDragon[] = {"Dont go", "burning down", "any villages ", "with this!"};
constexpr sv kParrot[] = {"Squack Squak", "I'm a pirate!"};
constexpr sv kFairy[] = {"Ever wanted to ", "become a fairy, ", "well now you can!"};
constexpr sv kSpaceBg[] = {"Make your world", "have a space", "theme with ", "this!"};
constexpr sv kUfo[] = {"The aliens have", "arrived!!"};
constexpr sv kRace[] = {"Get speedy with", "the race pack", "and create your", "own races!"};
constexpr sv kSpace[] = {"5...4...3...", "2...1... Captain we", "have liftoff!"};
constexpr sv kCar[] = {"Vrmm Vrmm!!!"};

constexpr sv kRaceItems[] = {"running_shoes", "running_pants", "running_shirt", "headband"};
constexpr sv kSpaceItems[] = {"spacehelmet", "spaceshirt", "spacepants", "spaceshoes"};

// Trailing fields left out take the ShopCard defaults: a single item, no log line, the question
// asked. A card with an empty item needs a set or pack grant, because a single grant would pass
// the empty key on to the inventory.
const ShopCard kCards[] = {
    {"obj_shop_planet_lock", "Land lock", 1000, "obj_block_qj", kLock, ShopGrant::single, {}, true},
    {"obj_shop_planetdoor", "Access Door", 3500, "obj_block_qq", kDoor, ShopGrant::single, {}, true},
    {"obj_shop_prehistoric_pack", "Prehistoric Pack", 1000, "", kPrehistoric, ShopGrant::prehistoric_pack},
    {"obj_shop_christmaspack", "Christmas Pack", 2000, "", kChristmas, ShopGrant::christmas_pack},
    {"obj_shop_small_flag", "Small Flag", 100, "obj_block_sl", kFlag},
    {"obj_shop_moonblast", "Moon Blast", 10000, "moonblast", kMoon},
    {"obj_shop_night_machine", "Night Background", 8000, "obj_block_bg", kNight},
    {"obj_shop_mars_blast", "Mars Blast", 10000, "marsblast", kMars},
    {"obj_shop_cape", "Cape", 8000, "cape", kCape},
    {"obj_shop_dragon", "Dragon", 5000, "dragon", kDragon},
    {"obj_shop_parrot", "Parrot", 8000, "parrot", kParrot},
    {"obj_shop_fairywings", "Fairy Wings", 5000, "yellow_wings", kFairy},
    {"obj_shop_space_machine", "Space Background", 7000, "obj_block_bs", kSpaceBg},
    {"obj_shop_ufo", "Ufo", 6500, "ufo", kUfo},
    {"obj_shop_racepack", "Race Pack", 6000, "", kRace, ShopGrant::set, kRaceItems, true},
    {"obj_shop_basicwings", "Cape", 10000, "cape", kCape, ShopGrant::single, {}, false, false},
    {"obj_shop_spacepack", "Space Set", 6000, "", kSpace, ShopGrant::set, kSpaceItems, true},
    {"obj_littleredcar", "Little Red Car", 6000, "littleredcar", kCar, ShopGrant::single, {}, true},
};

// The number is the amount given, not a weight: draw picks by position, so obj_block_db with 10 is
// one entry of eight, just like dinoshoes with 1.
constexpr PackEntry kPrehistoricPack[] = {
    {"dinoshoes", 1},     {"dinosuit", 1},     {"dinotail", 1},    {"dinomask", 1},
    {"obj_block_db", 10}, {"obj_block_da", 10}, {"obj_wall_dc", 10}, {"obj_wall_dd", 10},
};

constexpr PackEntry kChristmasPack[] = {
    {"obj_wall_cw", 10}, {"obj_wall_ge", 5},   {"obj_block_cp", 10}, {"obj_block_ld", 10},
    {"obj_block_sb", 10}, {"obj_block_gb", 3}, {"obj_block_li", 10}, {"obj_block_ns", 1},
    {"obj_block_wh", 3},  {"santavest", 1},    {"santahat", 1},      {"santapants", 1},
    {"santashoes", 1},    {"santabeard", 1},   {"krampusmask", 1},   {"krampusshirt", 1},
    {"krampuspants", 1},  {"greensweater", 1}, {"bluesweater", 1},   {"scarf", 1},
    {"christmassweater", 1},
};

// The upper bound is inclusive, hence size - 1: the 21 Christmas entries use indexes 0 to 20. The
// pack must not be empty. The reference points into the static tables, so shop_buy can keep its
// address.
const PackEntry& draw(rt::Random& random, std::span<const PackEntry> pack) {
    return pack[static_cast<size_t>(random.irandom(static_cast<int64_t>(pack.size()) - 1))];
}

} // namespace

std::span<const ShopCard> shop_cards() { return kCards; }

// Matches the object kind exactly. The pointer refers to the static table and stays valid; an
// unknown kind gives null, which a caller must test before passing the card to shop_buy.
const ShopCard* shop_card(std::string_view object) {
    for (const ShopCard& c : kCards)
        if (c.object == object) return &c;
    return nullptr;
}

std::span<const PackEntry> prehistoric_pack() { return kPrehistoricPack; }
std::span<const PackEntry> christmas_pack() { return kChristmasPack; }

std::string shop_price(const ShopCard& card) { return rt::Value(card.cost).to_string(); }

std::string shop_info(const ShopCard& card) {
    std::string out;
    for (sv line : card.info) {
        // The break goes in before each later line, so none trails the last one: "Get a random", a
        // break, "prehistoric item!".
        if (!out.empty()) out += "\r\n";
        out += line;
    }
    return out;
}

std::string shop_question(const ShopCard& card) { return "Do you want to buy " + std::string(card.title); }

std::string shop_sorry_text(const ShopCard& card) {
    return "Sorry, you can't afford this item, it costs `2" + shop_price(card) + " `1gems.";
}

std::string shop_bought_text(const ShopCard& card) {
    return "Bought `2" + std::string(card.title) + " `1 for `2" + shop_price(card) + " `1gems.";
}

ShopResult shop_buy(ItemsContext& items, const ShopCard& card) {
    rt::Platform& platform = items.game.platform();
    // Reseeding happens before the question, so even a declined Christmas Pack leaves the shared
    // generator on a new sequence.
    if (card.grant == ShopGrant::christmas_pack) {
        // Fixed clock readings give the same seed, and so the same draw, each time; without a
        // clock randomize() supplies the seed.
        if (platform.clock)
            platform.random.seed(static_cast<uint64_t>(platform.clock->micros()) ^
                                 static_cast<uint64_t>(platform.clock->unix_seconds()));
        else
            platform.random.randomize();
    }
    // With no dialogs present, a card that asks counts as declined before the store is read.
    // obj_shop_basicwings has asks off and goes straight to the balance.
    if (card.asks && !(platform.dialogs && platform.dialogs->show_question(shop_question(card))))
        return ShopResult::declined;
    PlayerStore* store = items.inventory.store;
    if (!store) return ShopResult::declined;
    const double balance = safe_ini_player_read_real(*store, gems_section, gems_key);
    // Strictly less, so an exact balance buys: 1000 gems pay for the 1000-gem Land lock and leave
    // 0.
    if (balance < card.cost) {
        if (items.hooks.notify) items.hooks.notify(shop_sorry_text(card));
        return ShopResult::too_few_gems;
    }
    // What the card grants, drawn before anything is taken so its room can be checked.
    std::vector<ItemChange> gifts;
    // Stays null for single cards and sets. Both pack cases set it, which the Christmas message at
    // the end relies on.
    const PackEntry* drawn = nullptr;
    switch (card.grant) {
    case ShopGrant::single: gifts.push_back({card.item, 1}); break;
    case ShopGrant::set:
        for (sv key : card.set_items) gifts.push_back({key, 1});
        break;
    case ShopGrant::prehistoric_pack: drawn = &draw(platform.random, kPrehistoricPack); break;
    case ShopGrant::christmas_pack: drawn = &draw(platform.random, kChristmasPack); break;
    }
    if (drawn) gifts.push_back({drawn->item, drawn->amount});
    Inventory& inv = items.inventory;
    // The last point that can refuse. The gifts are checked together, so a four-piece set is
    // refused as a whole, and the refusal comes before the gems are taken or the bought notice is
    // shown.
    if (!inventory_room_or_tell(inv, gifts)) return ShopResult::no_room;
    if (items.hooks.notify) items.hooks.notify(shop_bought_text(card));
    const double left = balance - card.cost;
    // Writing draws a shadow prefix from the same generator, after the pack draw; swapping the two
    // would change which entry a seed gives. With 7250 gems and the 6000-gem Race Pack, 1250 is
    // stored and the hook gets -6000 and 1250.
    safe_ini_player_write(*store, platform.random, gems_section, gems_key, rt::Value(left));
    if (items.hooks.gems_changed) items.hooks.gems_changed(-card.cost, left);
    for (const ItemChange& g : gifts)
        inventory_item_add(inv, rt::Value(g.key), g.count);
    if (card.grant == ShopGrant::christmas_pack && platform.dialogs)
        platform.dialogs->show_message("You got " + item_name(drawn->item));
    // The self_name hook is optional: without it the log line carries an empty name.
    if (card.logged && items.hooks.rlog)
        items.hooks.rlog(purchase_log_name, items.hooks.self_name ? items.hooks.self_name() : std::string(),
                         "Purchase");
    return ShopResult::bought;
}

} // namespace game
