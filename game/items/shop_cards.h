// game/items/shop_cards.h
// The gem shop's 18 cards and what a press on one buys. Gems (`gems` of section `status`,
// kept with shadow copies) are the only currency; a purchase with too few gems takes and
// gives nothing. Packs draw from their lists with the game's random generator, so a seeded
// generator gives the same items every time; the Christmas Pack reseeds it from the game's
// clock first.
#pragma once

#include "game/items/items_context.h"

#include <span>
#include <string>
#include <string_view>

namespace game {

inline constexpr std::string_view gems_section = "status";
inline constexpr std::string_view gems_key = "gems";
inline constexpr std::string_view purchase_log_name = "Lock Purchase";

enum class ShopGrant { single, set, prehistoric_pack, christmas_pack };

struct ShopCard {
    std::string_view object;   // the card's object kind
    std::string_view title;
    double cost;
    std::string_view item;     // single-item cards: the item granted; else ""
    std::span<const std::string_view> info;   // the description lines, as drawn
    ShopGrant grant = ShopGrant::single;
    std::span<const std::string_view> set_items = {};   // sets: one of each
    bool logged = false;       // posts "Lock Purchase" to the remote log
    bool asks = true;          // asks "Do you want to buy ..." first
};

struct PackEntry {
    std::string_view item;
    double amount;
};

std::span<const ShopCard> shop_cards();
const ShopCard* shop_card(std::string_view object);
std::span<const PackEntry> prehistoric_pack();
std::span<const PackEntry> christmas_pack();

// The price as shown: the decimal form of the cost.
std::string shop_price(const ShopCard& card);
// The info lines joined by a carriage return and a line feed.
std::string shop_info(const ShopCard& card);
std::string shop_question(const ShopCard& card);
std::string shop_sorry_text(const ShopCard& card);
std::string shop_bought_text(const ShopCard& card);

enum class ShopResult { declined, too_few_gems, no_room, bought };

// A press on the card: the question (unless the card asks none), the balance check, the
// room check (a pack draws its entry first; at a full inventory nothing is taken and the
// player is told), the gems taken with both in-memory copies kept in step, the grant, and
// the log line.
ShopResult shop_buy(ItemsContext& items, const ShopCard& card);

} // namespace game
