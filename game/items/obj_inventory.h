// game/items/obj_inventory.h
// The inventory drawer: a panel on the GUI layer that the player slides up from the bottom
// edge by its handle. It shows slots 1 to 80 as a grid of icons with counts, marks the
// selected slot and the worn items, shows the title of a clicked item for 60 frames, and
// has a column of four buttons (Use, Delete and two not available yet). Its `item` is the
// item in the player's hand for the whole game: the world object builds with it, the tiles
// break or edit with it, the trade window and the fuse slots take it.
//
// Each frame: the release of the left button acts on a cell or a button (step), the handle
// follows the pointer from a press inside its grab area to the release (end step), and the drawing
// (GUI layer) shows the grid at the handle's new position.
#pragma once

#include "runtime/game.h"
#include "runtime/instance.h"

#include <array>
#include <string>

namespace game {

struct ItemsContext;

// Geometry on the GUI layer; the grid's top-left corner is (posX, posY).
namespace drawer_layout {
inline constexpr double handle_x = 704;          // dragPosX, fixed
inline constexpr double handle_start_y = 704;    // dragPosY at creation (lowered)
inline constexpr double handle_min_y = 80;       // fully raised
inline constexpr double handle_max_y = 784;      // lowest
inline constexpr double grid_x = 384;            // posX
inline constexpr double grid_below_handle = 48;  // posY = dragPosY + 48
inline constexpr double cell = 64;
inline constexpr int columns = 8;
inline constexpr int shown_slots = 80;           // 10 rows; slots 81-100 are held but not drawn
inline constexpr double button_left = 528, button_right = 656;   // from posX
inline constexpr double button_height = 64, button_pitch = 96;   // Use, -, Delete, - from posY
inline constexpr double grab_half_w = 64, grab_half_h = 32;
inline constexpr double lowered_above = 650;     // dragPosY above this counts as lowered
inline constexpr int title_frames = 60;
} // namespace drawer_layout

class obj_inventory final : public rt::Instance {
public:
    void on_create() override;
    void on_begin_step() override;
    void on_step() override;
    void on_end_step() override;
    void on_alarm(int index) override;
    void on_draw(rt::Canvas&) override {}   // drawn on the GUI layer only
    void on_draw_gui(rt::Canvas& c) override;

    double dragPosX = drawer_layout::handle_x;
    double dragPosY = drawer_layout::handle_start_y;
    double dragPosYmin = drawer_layout::handle_min_y;
    double dragPosYmax = drawer_layout::handle_max_y;
    double posX = drawer_layout::grid_x;
    // The grid follows the handle from the first frame on.
    double posY = drawer_layout::handle_start_y + drawer_layout::grid_below_handle;
    int selection = 1;               // the selected slot, 1 for the first
    std::string item = "break_tool"; // the selected key; "" after a click on an empty cell
    int info = 0;                    // 1 while the selected item's title is shown

    // Copies of each slot's stored key and count (index = slot, 1 to 100), taken at
    // creation and kept up to date by the inventory store on every set.
    std::array<std::string, 101> slot;
    std::array<double, 101> amount{};

    // The inventory store's calls (through its drawer hooks).
    void slot_changed(int s, const std::string& key, double count);
    void slot_cleared(int s);
    // Selects the first slot with the breaking tool in hand.
    void select_break_tool();
    // The release of the left button at (x, y) on the GUI layer.
    void release_at(double x, double y);

    // The slot whose cell holds (x, y), edges included (the later slot on a border), or 0.
    int cell_at(double x, double y) const;
    // Which button holds (x, y): 1 Use, 2 and 4 not available yet, 3 Delete; 0 none.
    int button_at(double x, double y) const;

protected:
    bool get_own(std::string_view name, rt::Value& out) const override;
    bool set_own(std::string_view name, const rt::Value& v) override;

private:
    ItemsContext* items() const;
    bool grabbed_ = false;   // the left press began on the handle and is still held
    void use_selected();
    void delete_selected();
};

// Registers the kind `obj_inventory` (and the drawer's pictures); returns its kind.
rt::KindIndex register_obj_inventory(rt::Game& g);
// Puts a drawer into each of the rooms (at creation of the room's instances).
void place_inventory_drawer(rt::Game& g, std::initializer_list<int> rooms);

// The game's drawer, or null in a room without one.
obj_inventory* inventory_drawer(const rt::Game& g);
// The item in the player's hand: the drawer's `item`; "" where no drawer exists.
std::string inventory_selected_item(const rt::Game& g);
// Puts the breaking tool in the hand (selection 1), as the world object does after the
// last placement and the planet button before entering a planet. No drawer, no change.
void inventory_select_break_tool(rt::Game& g);
// Whether a GUI point lies on the drawer (its panel or its handle's grab area), where a
// press is meant for the drawer and not for the world behind it; false without a drawer.
bool inventory_drawer_covers(const rt::Game& g, double gui_x, double gui_y);
// Whether the drawer is lowered (its handle below 650), which the room buttons need;
// true where no drawer exists.
bool inventory_drawer_lowered(const rt::Game& g);

} // namespace game
