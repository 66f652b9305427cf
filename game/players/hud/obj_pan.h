// game/players/hud/obj_pan.h
// Drag-to-pan: while the left button is held after a press anywhere, view 0 moves by the
// opposite of the mouse's movement in the window, kept within the room.
#pragma once

#include "runtime/instance.h"

namespace game {

class obj_pan final : public rt::Instance {
public:
    void on_step() override;
    void on_draw(rt::Canvas&) override {}

    double panning = 0, enabled = 1, pan_last_x = 0, pan_last_y = 0;
};

// The music objects: obj_music plays snd_christmas looping from its creation and stops it
// when its room ends; obj_music2 stops snd_spook when its room ends.
class obj_music final : public rt::Instance {
public:
    void on_create() override;
    void on_room_end() override;
    void on_draw(rt::Canvas&) override {}
};
class obj_music2 final : public rt::Instance {
public:
    void on_room_end() override;
    void on_draw(rt::Canvas&) override {}
};

void register_obj_pan_and_music(rt::Game& g);

} // namespace game
