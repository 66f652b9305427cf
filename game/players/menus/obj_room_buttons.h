// game/players/menus/obj_room_buttons.h
// The row of room buttons of the menu rooms: obj_planetbutton (rm_menu), obj_fusebutton
// (rm_fuse), obj_infobutton (rm_info), obj_friendbutton (rm_friends), obj_shopbutton
// (rm_shop). The mouse released on a button goes to its room while the inventory drawer
// is lowered (its handle `dragPosY` below 650, or no drawer at all); otherwise nothing.
#pragma once

#include "runtime/instance.h"

#include <string>

namespace rt {
class Game;
}

namespace game {

class obj_room_button : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;

    // The button's room and caption.
    virtual int target_room() const = 0;
    virtual const char* caption() const = 0;
    // What releasing the mouse on it does (also called by tests).
    void release();
};

class obj_planetbutton final : public obj_room_button {
public:
    int target_room() const override;
    const char* caption() const override { return "Planets"; }
};
class obj_fusebutton final : public obj_room_button {
public:
    int target_room() const override;
    const char* caption() const override { return "Fuse"; }
};
class obj_infobutton final : public obj_room_button {
public:
    int target_room() const override;
    const char* caption() const override { return "Info"; }
};
class obj_friendbutton final : public obj_room_button {
public:
    int target_room() const override;
    const char* caption() const override { return "Friends"; }
};
class obj_shopbutton final : public obj_room_button {
public:
    int target_room() const override;
    const char* caption() const override { return "Shop"; }
};

// Registers the five kinds (once per game).
void register_room_buttons(rt::Game& g);

} // namespace game
