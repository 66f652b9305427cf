// game/items/obj_shop.h
// The gem shop's room objects: the 18 card kinds of shop_cards() and the three buttons
// that walk its rooms (`obj_blasts` to rm_shop_blasts, `obj_pets` to rm_shop_pets,
// `obj_back` to rm_shop).
//   - A card takes its fields from its table row when created, draws its art, outlined
//     title, icon, info lines and price every frame, and buys on a left press (shop_buy).
//     Each step it checks that the price it shows is its cost, and after a purchase that
//     the stored balance fell by exactly the cost; a mismatch is reported as a log line
//     (no ban). The purchase always charges the row's cost, whatever the fields say.
//   - A button changes the room on a left release over it.
// Presses and releases that land on the raised drawer are the drawer's.
#pragma once

#include "game/items/shop_cards.h"
#include "runtime/game.h"
#include "runtime/instance.h"
#include "runtime/text_metrics.h"

#include <string>
#include <vector>

namespace game {

class obj_shop_card final : public rt::Instance {
public:
    explicit obj_shop_card(const ShopCard& c) : card(&c) {}
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;
    void on_mouse_pressed(rt::MouseButton b) override;

    const ShopCard* card;
    std::string title, price, name, info;
    double cost = 0;
    rt::SpriteId sprite = -1;

    ShopResult buy();   // the press (also called by tests)
    // The price check of one step: whether the shown price is the cost (logged when not).
    bool price_sound() const;

protected:
    bool get_own(std::string_view field, rt::Value& out) const override;
    bool set_own(std::string_view field, const rt::Value& v) override;
};

// One text of a card as it is drawn: its font, its box in the room and the horizontal scale
// that keeps it inside the card (1 where it fits as it is; a longer text is drawn narrower).
struct ShopCardText {
    std::string text;
    rt::FontId font;
    double left, top, right, bottom;
    double xscale;
    bool outlined;   // the title, with its one-pixel black outline
};
// The title, the info lines and the price of the card where it stands.
std::vector<ShopCardText> shop_card_texts(const rt::TextMetrics& m, const obj_shop_card& card);

class obj_shop_nav final : public rt::Instance {
public:
    obj_shop_nav(std::string_view label, std::string_view room) : label(label), room(room) {}
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;

    const std::string_view label;   // "" for obj_back, which shows its arrow only
    const std::string_view room;
    void release();   // the click (also called by tests)
};

// A tamper check's finding, as a log line on the standard error (it bans no one).
void tamper_log(std::string_view what);

// Registers the card kinds, the three buttons and their pictures (once per game).
void register_shop(rt::Game& g);
// The instances of rm_shop, rm_shop_blasts and rm_shop_pets.
std::vector<rt::RoomInfo::Placement> shop_room_instances(const rt::Game& g);
std::vector<rt::RoomInfo::Placement> shop_blasts_instances(const rt::Game& g);
std::vector<rt::RoomInfo::Placement> shop_pets_instances(const rt::Game& g);

namespace shop_layout {
inline constexpr double card_pitch_x = 278, card_pitch_y = 216;
inline constexpr double first_row = 136;
inline constexpr double nav_y = 590;
} // namespace shop_layout

} // namespace game
