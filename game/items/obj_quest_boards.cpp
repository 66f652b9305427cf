// game/items/obj_quest_boards.cpp
// The quest boards' objects (see obj_quest_boards.h).
#include "game/items/obj_quest_boards.h"

#include "game/items/canvas_text.h"
#include "game/items/item_fonts.h"
#include "game/items/item_rooms_art.h"
#include "game/items/items_context.h"
#include "game/items/obj_inventory.h"

namespace game {

namespace {

// The hit test mixes two coordinate spaces on purpose: the mask is tested with the mouse in room
// coordinates, the drawer with the mouse in GUI coordinates. Swapping either pair would test the
// wrong spot once the view and the GUI differ.
bool released_on(const rt::Instance& i) {
    const rt::Game& g = *i.game;
    return g.input.mouse_check_button_released(rt::MouseButton::left) &&
           i.mask_contains(g.input.mouse_x, g.input.mouse_y) &&
           !inventory_drawer_covers(g, g.input.gui_mouse_x, g.input.gui_mouse_y);
}

// The text with its line breaks as the canvas breaks lines.
void draw_board_text(rt::Canvas& c, double x, double y, std::string text) {
    if (text.empty()) return;
    // The text arrives by value, so replacing the characters here leaves the board's own text as
    // it was.
    for (char& ch : text)
        if (ch == '\n') ch = '#';
    draw_text_styled(c, x, y, text, item_fonts::big, rt::c_white, rt::HAlign::left, rt::VAlign::top);
}

// The object side of a board (RandomBoard or ChainBoard), alike for every board.
template <class Board>
void create_board(rt::Instance& self, Board& board, const char* sprite) {
    self.sprite_index = self.game->sprites.find(sprite);
    // The frame stands for the board's state and is set from board.frame, so the sprite must not
    // animate by itself.
    self.image_speed = 0;
    if (ItemsContext* ctx = find_items_context(*self.game)) board.create(*ctx);
}

template <class Board>
void click_board(rt::Instance& self, Board& board) {
    if (ItemsContext* ctx = find_items_context(*self.game)) board.click(*ctx);
}

template <class Board>
void step_board(rt::Instance& self, Board& board) {
    // Without an items context the board does nothing this step: no click, no goal check, and the
    // last frame stays.
    ItemsContext* ctx = find_items_context(*self.game);
    if (!ctx) return;
    if (released_on(self)) board.click(*ctx);
    board.step(*ctx);
    // Read last, so the frame reflects what both the click and the step did to the board.
    self.image_index = static_cast<double>(board.frame(*ctx));
}

template <class Board>
void draw_board(rt::Instance& self, Board& board, rt::Canvas& c) {
    // The frame is worked out again here because the board can change after its step, for example
    // through a direct call of click(). Without a context the sprite is still drawn, with its last
    // frame and no text.
    ItemsContext* ctx = find_items_context(*self.game);
    if (ctx) self.image_index = static_cast<double>(board.frame(*ctx));
    self.draw_self(c);
    if (ctx) draw_board_text(c, self.x, self.y, board.text(*ctx));
}

} // namespace

// --- the random board ---

void obj_quests::on_create() { create_board(*this, board, "spr_quests"); }
void obj_quests::click() { click_board(*this, board); }
void obj_quests::on_step() { step_board(*this, board); }
void obj_quests::on_draw(rt::Canvas& c) { draw_board(*this, board, c); }

// `current` counts from 1 and 0 means no quest, so 3 reads random_quests()[2] and 0 gives an empty
// text. An unknown name returns false and leaves `out` untouched.
bool obj_quests::get_own(std::string_view name, rt::Value& out) const {
    if (name == "current") out = rt::Value(board.current);
    else if (name == "quest") out = rt::Value(board.current ? std::string(random_quests()[board.current - 1].text) : "");
    else return false;
    return true;
}

// --- the chains ---

void obj_chain_board::on_create() {
    // The chain is recognised by its address, not its content, so the board must be built on the
    // very object halloween_chain() returns. Any other chain gets the winter picture.
    create_board(*this, board, board.chain == &halloween_chain() ? "spr_halloweenquests" : "spr_winterquests");
}
void obj_chain_board::click() { click_board(*this, board); }
void obj_chain_board::on_step() { step_board(*this, board); }
void obj_chain_board::on_draw(rt::Canvas& c) { draw_board(*this, board, c); }

// The same scheme as the random board: `current2` counts from 1, so a value of 1 reads steps[0],
// and 0 must be caught before the subtraction.
bool obj_chain_board::get_own(std::string_view name, rt::Value& out) const {
    if (name == "current2") out = rt::Value(board.current2);
    else if (name == "quest")
        out = rt::Value(board.current2 ? std::string(board.chain->steps[board.current2 - 1].text) : "");
    else return false;
    return true;
}

// --- registration ---

void register_quest_boards(rt::Game& g) {
    if (g.kinds.find("obj_quests") != rt::kind_none) return;
    // The boards look their sprites up by name when created, so the art has to be registered
    // before the first board exists.
    register_quest_board_art(g.sprites);
    g.kinds.add<obj_quests>("obj_quests");
    // One class serves both chains. The kinds differ in their name and in the chain that their
    // `make` hands to the constructor, so they are described by hand.
    rt::KindInfo h;
    h.name = "obj_halloweenquests";
    h.make = [] { return std::make_unique<obj_chain_board>(halloween_chain()); };
    g.kinds.add(std::move(h));
    rt::KindInfo w;
    w.name = "obj_winterquests";
    w.make = [] { return std::make_unique<obj_chain_board>(winter_chain()); };
    g.kinds.add(std::move(w));
}

std::vector<rt::RoomInfo::Placement> quest_board_instances(const rt::Game& g) {
    namespace L = board_layout;
    const char* kinds[] = {"obj_quests", "obj_halloweenquests", "obj_winterquests"};
    std::vector<rt::RoomInfo::Placement> out;
    // Kinds are looked up by name, so register_quest_boards must have run first. With a top of 136
    // and a pitch of 176 the boards stand at y 136, 312 and 488.
    for (int i = 0; i < 3; ++i) out.push_back({g.kinds.find(kinds[i]), L::x, L::top + L::pitch * i});
    return out;
}

} // namespace game
