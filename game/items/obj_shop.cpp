// game/items/obj_shop.cpp
// The gem shop's objects (see obj_shop.h).
#include "game/items/obj_shop.h"

#include "game/items/item_catalogue_data.h"
#include "game/items/item_fonts.h"
#include "game/items/item_icons.h"
#include "game/items/item_rooms_art.h"
#include "game/items/items_context.h"
#include "game/items/obj_inventory.h"
#include "game/items/safe_ini_player.h"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

// Which cards stand in which room, in their order on the page.
constexpr std::string_view kBlastCards[] = {"obj_shop_moonblast", "obj_shop_mars_blast", "obj_shop_night_machine",
                                            "obj_shop_space_machine"};
// These two lists also decide what the main shop room leaves out: shop_room_instances shows the
// cards found in neither. The names must match the `object` of the card rows exactly.
constexpr std::string_view kPetCards[] = {"obj_shop_dragon", "obj_shop_parrot", "obj_shop_ufo", "obj_littleredcar"};

bool in(std::span<const std::string_view> list, std::string_view object) {
    for (std::string_view s : list)
        if (s == object) return true;
    return false;
}

// Null means the card has no pack picture, and on_create then takes the icon of the card's item.
// Cards granting a set share one case and are told apart by their object name: the race pack has
// its own picture, other sets get the space one.
const char* pack_icon(const ShopCard& c) {
    switch (c.grant) {
    case ShopGrant::prehistoric_pack: return "spr_pack_prehistoric";
    case ShopGrant::christmas_pack: return "spr_pack_christmas";
    case ShopGrant::set: return c.object == "obj_shop_racepack" ? "spr_pack_race" : "spr_pack_space";
    case ShopGrant::single: return nullptr;
    }
    return nullptr;
}

bool over_drawer(const rt::Game& g) { return inventory_drawer_covers(g, g.input.gui_mouse_x, g.input.gui_mouse_y); }

// Saves the canvas's colour and alignment and puts them back when the scope ends, on early returns
// too. The font is not kept, so drawing code has to set its own. It holds a reference, so it must
// not outlive the canvas.
struct DrawState {
    explicit DrawState(rt::Canvas& c) : c(c), col(c.color()), h(c.halign()), v(c.valign()) {}
    ~DrawState() {
        c.set_color(col);
        c.set_halign(h);
        c.set_valign(v);
    }
    rt::Canvas& c;
    rt::Color col;
    rt::HAlign h;
    rt::VAlign v;
};

// White text with a one-pixel black outline: four black copies, then the white one.
void outlined(rt::Canvas& c, double x, double y, std::string_view text) {
    c.set_color(rt::c_black);
    c.draw_text(x - 1, y, text);
    c.draw_text(x + 1, y, text);
    c.draw_text(x, y - 1, text);
    c.draw_text(x, y + 1, text);
    c.set_color(rt::c_white);
    c.draw_text(x, y, text);
}

std::vector<rt::RoomInfo::Placement> cards_in_rows(const rt::Game& g, const std::vector<std::string_view>& objects,
                                                   int per_row) {
    namespace L = shop_layout;
    const int n = static_cast<int>(objects.size());
    const int cols = std::min(n, per_row);
    // A row reaches from the left edge of its first card to the right edge of its last, hence one
    // pitch fewer than there are columns: four cards take 3 * 278 = 834 pixels plus one card
    // width. The rest of the 1408 is split evenly. A shorter last row starts at this same left
    // edge instead of being centred.
    const double left = (1408 - (L::card_pitch_x * (cols - 1) + shop_card_w)) / 2;
    std::vector<rt::RoomInfo::Placement> out;
    // Cards fill the page row by row. With five to a row, index 7 lands in column 2 of row 1, at
    // left + 556 and y 136 + 216 = 352. An empty list places nothing.
    for (int i = 0; i < n; ++i)
        out.push_back({g.kinds.find(objects[static_cast<size_t>(i)]), left + L::card_pitch_x * (i % per_row),
                       L::first_row + L::card_pitch_y * (i / per_row)});
    return out;
}

} // namespace

void tamper_log(std::string_view what) {
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "[tamper] %.*s\n", static_cast<int>(what.size()), what.data());
}

// --- cards ---

void obj_shop_card::on_create() {
    // The fields are copies for display and for scripts to read, while `card` stays the reference
    // for what a purchase costs. The sprite lookup relies on register_shop having registered the
    // art.
    sprite_index = game->sprites.find("spr_shop_card");
    image_speed = 0;
    title = std::string(card->title);
    cost = card->cost;
    price = shop_price(*card);
    name = std::string(card->item);
    info = shop_info(*card);
    const char* pack = pack_icon(*card);
    sprite = pack ? game->sprites.find(pack) : item_icon_for(card->item, icon_inventory);
}

bool obj_shop_card::price_sound() const {
    // Two links are checked: the shown text against the `cost` field, and that field against the
    // table row. If a script sets both fields to the same new amount, the first still holds and
    // only the second catches it.
    if (price == rt::Value(cost).to_string() && cost == card->cost) return true;
    tamper_log(std::string(card->object) + ": shown price " + price + " is not its cost " +
               rt::Value(card->cost).to_string());
    return false;
}

// The result is dropped because the log line is the effect wanted here. While a mismatch lasts, it
// is logged again each step.
void obj_shop_card::on_step() { price_sound(); }

void obj_shop_card::on_mouse_pressed(rt::MouseButton b) {
    if (b == rt::MouseButton::left && !over_drawer(*game)) buy();
}

ShopResult obj_shop_card::buy() {
    ItemsContext* ctx = find_items_context(*game);
    // With no context or no store there is no balance to compare, so the purchase is declined
    // before shop_buy is called.
    if (!ctx || !ctx->inventory.store) return ShopResult::declined;
    const PlayerStore& store = *ctx->inventory.store;
    // Must be read before shop_buy, which changes the stored balance.
    const double before = safe_ini_player_read_real(store, gems_section, gems_key);
    const ShopResult r = shop_buy(*ctx, *card);
    if (r == ShopResult::bought) {
        const double after = safe_ini_player_read_real(store, gems_section, gems_key);
        // From 300 gems, a card costing 120 must leave 180. A difference is logged but does not
        // undo the purchase or change the result.
        if (after != before - card->cost)
            tamper_log(std::string(card->object) + ": balance " + rt::Value(after).to_string() + " after a purchase from " +
                       rt::Value(before).to_string());
    }
    return r;
}

namespace {

// The inner margin a text keeps from the card's right and left edges: the art's border and
// a few pixels of its face.
constexpr double card_margin = 10;

// A text of the font whose left edge is at `left` and that may take `room` pixels.
ShopCardText fitted(const rt::TextMetrics& m, rt::FontId font, std::string_view text, double left, double top,
                    double room, bool outlined) {
    // A text of 250 pixels with room for 200 gets the scale 0.8 and ends 200 pixels right of
    // `left`. Only the width shrinks, so the bottom uses the full font height. Testing w > 0 keeps
    // an empty text from dividing by zero if the room is negative.
    const double w = m.string_width(font, text);
    const double scale = w > room && w > 0 ? room / w : 1;
    return {std::string(text), font, left, top, left + w * scale, top + m.string_height(font, text), scale, outlined};
}

// The same centred on `centre`, inside the card.
ShopCardText centred(const rt::TextMetrics& m, rt::FontId font, std::string_view text, double centre, double top,
                     double card_left, bool outlined) {
    // The nearer card edge sets the limit, so the text stays centred and inside on both sides. A
    // title in the card's middle may take the card width less 20 pixels; the price, 10 pixels to
    // the right, may take the width less 40.
    const double half_room = std::min(centre - card_left, card_left + shop_card_w - centre) - card_margin;
    const double w = m.string_width(font, text);
    const double scale = w > 2 * half_room && w > 0 ? 2 * half_room / w : 1;
    // Passing the already scaled width as the room makes fitted() arrive at the same scale: 250
    // pixels cut to 200 gives 200 / 250 = 0.8 again, and an unscaled text passes its own width and
    // stays at 1.
    return fitted(m, font, text, centre - w * scale / 2, top, w * scale, outlined);
}

} // namespace

// Measures without drawing, so the layout can be examined apart from a canvas. Boxes are in room
// coordinates and follow the card's current x and y, and the texts come from the instance's
// fields, not from the table row.
std::vector<ShopCardText> shop_card_texts(const rt::TextMetrics& m, const obj_shop_card& card) {
    const double x = card.x, y = card.y;
    std::vector<ShopCardText> out;
    out.push_back(centred(m, item_fonts::shop, card.title, x + shop_card_w / 2.0, y + 12, x, true));
    // The info lines stand right of the 64-pixel icon.
    const double info_left = x + 94, info_room = x + shop_card_w - card_margin - info_left;
    double line_y = y + 50;
    const std::string& info = card.info;
    // Splits at "\r\n". For "ab\r\ncd" the passes start at 0 and 4, then `at` becomes 8 and the
    // loop ends. When no break is left, find returns npos and min turns it into the end of the
    // text. Because of the <=, an empty info still yields one empty line.
    for (size_t at = 0; at <= info.size();) {
        const size_t end = std::min(info.find("\r\n", at), info.size());
        out.push_back(fitted(m, item_fonts::name_labels, std::string_view(info).substr(at, end - at), info_left, line_y,
                             info_room, false));
        line_y += 18;
        at = end + 2;
    }
    // The price is centred on its line, 10 pixels right of the card's middle.
    const double price_h = m.string_height(item_fonts::shop, card.price);
    out.push_back(centred(m, item_fonts::shop, card.price, x + shop_card_w / 2.0 + 10, y + shop_card_h - 30 - price_h / 2,
                          x, false));
    return out;
}

void obj_shop_card::on_draw(rt::Canvas& c) {
    DrawState keep(c);
    draw_self(c);
    // Stretching to 64 by 64 makes item icons and pack pictures of any size fill the same square.
    // It ends at x + 80, which leaves 14 pixels before the info lines at x + 94.
    c.draw_sprite_stretched_ext(sprite, 0, x + 16, y + 52, 64, 64, rt::c_white, 1);
    // The text boxes are given by their left and top, so the canvas must align the same way or the
    // texts would leave their measured boxes.
    c.set_halign(rt::HAlign::left);
    c.set_valign(rt::VAlign::top);
    for (const ShopCardText& t : shop_card_texts(game->text_metrics(), *this)) {
        c.set_font(t.font);
        auto draw = [&](double dx, double dy) {
            c.draw_text_ext_transformed(t.left + dx, t.top + dy, t.text, -1, -1, t.xscale, 1, 0);
        };
        // The black copies go first so that the white one covers their middle. The offsets are
        // added to the position, outside the scale, so the outline stays one pixel wide on a
        // narrowed title.
        if (t.outlined) {
            c.set_color(rt::c_black);
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) draw(dx, dy);
        }
        c.set_color(rt::c_white);
        draw(0, 0);
    }
}

bool obj_shop_card::get_own(std::string_view field, rt::Value& out) const {
    if (field == "title") out = rt::Value(title);
    else if (field == "price") out = rt::Value(price);
    else if (field == "cost") out = rt::Value(cost);
    else if (field == "name") out = rt::Value(name);
    else if (field == "info") out = rt::Value(info);
    else if (field == "sprite") out = rt::Value(static_cast<double>(sprite));
    else return false;
    return true;
}

// A script can change these three fields of this instance, but never the table row, which is
// const. The other readable fields are refused with false. A changed price or cost is noticed by
// price_sound at the next step.
bool obj_shop_card::set_own(std::string_view field, const rt::Value& v) {
    if (field == "price") price = v.to_string();
    else if (field == "cost") cost = v.to_number();
    else if (field == "title") title = v.to_string();
    else return false;
    return true;
}

// --- the room buttons of the shop ---

void obj_shop_nav::on_create() {
    // An empty label marks the back button, here and in on_draw.
    sprite_index = game->sprites.find(label.empty() ? "spr_shop_back" : "spr_shop_nav");
    image_speed = 0;
}

void obj_shop_nav::on_step() {
    const rt::Input& in = game->input;
    // The frame doubles as the hover flag that the next line tests, so the highlight and the
    // clickable area are the same mask.
    image_index = mask_contains(in.mouse_x, in.mouse_y) ? 1 : 0;
    if (image_index == 1 && in.mouse_check_button_released(rt::MouseButton::left) && !over_drawer(*game)) release();
}

void obj_shop_nav::release() {
    // A room name that is not found gives a negative index, and the button then does nothing.
    const int r = game->rooms.find(room);
    if (r >= 0) game->room_goto(r);
}

void obj_shop_nav::on_draw(rt::Canvas& c) {
    draw_self(c);
    if (label.empty()) return;
    DrawState keep(c);
    c.set_font(item_fonts::shop);
    c.set_halign(rt::HAlign::center);
    c.set_valign(rt::VAlign::middle);
    // Taking 6 off the height puts the label's centre 3 pixels above the middle of the button.
    outlined(c, x + shop_nav_w / 2.0, y + (shop_nav_h - 6) / 2.0, label);
}

// --- registration and rooms ---

void register_shop(rt::Game& g) {
    // The buttons are added after the cards, so finding this one means the cards are registered as
    // well.
    if (g.kinds.find("obj_blasts") != rt::kind_none) return;
    register_item_icons(g.sprites);
    register_shop_art(g.sprites);
    for (const ShopCard& card : shop_cards()) {
        rt::KindInfo k;
        k.name = std::string(card.object);
        // The instances keep this pointer for as long as they live, so the rows of shop_cards()
        // must stay where they are in memory.
        const ShopCard* row = &card;
        k.make = [row] { return std::make_unique<obj_shop_card>(*row); };
        g.kinds.add(std::move(k));
    }
    struct Nav {
        const char* kind;
        std::string_view label, room;
    };
    for (const Nav& n : {Nav{"obj_blasts", "Blasts", "rm_shop_blasts"}, Nav{"obj_pets", "Pets", "rm_shop_pets"},
                         Nav{"obj_back", "", "rm_shop"}}) {
        rt::KindInfo k;
        k.name = n.kind;
        // The entry is captured by value because the list ends with the loop. Its string views
        // point at literals, which last for the whole program, so a button can keep them without
        // copying.
        k.make = [n] { return std::make_unique<obj_shop_nav>(n.label, n.room); };
        g.kinds.add(std::move(k));
    }
}

// The main room is found by exclusion: a new row in shop_cards() appears here by itself unless it
// is added to one of the two lists above.
std::vector<rt::RoomInfo::Placement> shop_room_instances(const rt::Game& g) {
    std::vector<std::string_view> main;
    for (const ShopCard& c : shop_cards())
        if (!in(kBlastCards, c.object) && !in(kPetCards, c.object)) main.push_back(c.object);
    auto out = cards_in_rows(g, main, 5);
    const double mid = 704;
    // The two buttons stand 24 pixels to either side of the room's middle, 48 pixels apart.
    out.push_back({g.kinds.find("obj_blasts"), mid - shop_nav_w - 24, shop_layout::nav_y});
    out.push_back({g.kinds.find("obj_pets"), mid + 24, shop_layout::nav_y});
    return out;
}

std::vector<rt::RoomInfo::Placement> shop_blasts_instances(const rt::Game& g) {
    // Four cards with up to five to a row make a single centred row of four.
    auto out = cards_in_rows(g, {std::begin(kBlastCards), std::end(kBlastCards)}, 5);
    out.push_back({g.kinds.find("obj_back"), 704 - shop_back_w / 2.0, shop_layout::nav_y});
    return out;
}

std::vector<rt::RoomInfo::Placement> shop_pets_instances(const rt::Game& g) {
    auto out = cards_in_rows(g, {std::begin(kPetCards), std::end(kPetCards)}, 5);
    out.push_back({g.kinds.find("obj_back"), 704 - shop_back_w / 2.0, shop_layout::nav_y});
    return out;
}

} // namespace game
