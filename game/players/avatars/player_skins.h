// game/players/avatars/player_skins.h
// The five skins by their stored names (player store `status` > `skin`), and the skin
// pickers `obj_skin_brown`, `obj_skin_default`, `obj_skin_white`, `obj_skin_invisible`
// and `obj_skin_ghost`: clicked while unlocked they store their skin's name; the
// invisible skin unlocks above level 49, the ghost skin above level 99 or for moderators.
// They stand in the menu room; the local player reads the stored skin when it is made,
// so a new skin shows to the others on the next planet entered.
#pragma once

#include "runtime/game.h"
#include "runtime/instance.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

// "brown" 1, "default" 2, "white" 3, "invisible" 4, "ghost" 5; 2 for any other name.
int skin_number(std::string_view stored_name);
// The stored name of a skin number; "" outside 1 to 5.
std::string_view skin_stored_name(int skin);
// Whether a picker of the skin is locked for a player of that stored level and rights.
bool skin_locked(int skin, double level, int admin_rights);

class obj_skin_picker final : public rt::Instance {
public:
    explicit obj_skin_picker(int skin) : skin_(skin) {}
    void on_create() override;
    void on_draw(rt::Canvas& c) override;
    void on_mouse_pressed(rt::MouseButton b) override;

    std::string name;
    double locked = 0;

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;

private:
    int skin_;
};

// The panel behind the pickers in the menu room, captioned "Skins".
class obj_skin_panel final : public rt::Instance {
public:
    void on_create() override;
    void on_draw(rt::Canvas& c) override;
};

// Registers the five picker kinds with their sprites (a figure of the skin on a card), and
// the panel.
void register_skin_pickers(rt::Game& g);

// Where the pickers stand in rm_menu, left of the planet form: the panel, then brown,
// default and white in its first row and invisible and ghost in its second.
namespace skin_layout {
inline constexpr double panel_x = 56, panel_y = 184, panel_w = 352, panel_h = 288;
inline constexpr double row1_x = 72, row1_y = 240, row2_x = 128, row2_y = 352, step = 112;
} // namespace skin_layout
std::vector<rt::RoomInfo::Placement> skin_picker_instances(const rt::Game& g);

} // namespace game
