// game/items/gui_press.h
// Who a press of the left button belongs to. A press that begins on the GUI (the
// inventory drawer, its handle, a HUD control of the layers above) is the GUI's until the
// button is released: the world (tiles, placement, the pan camera, avatars) and the
// controls the drawer covers never see it, wherever the pointer goes meanwhile.
#pragma once

#include "runtime/game.h"

namespace game {

// True from the frame the left button went down on the GUI through the frame of its
// release. Asked any number of times per frame; the drawer asks every frame, so the
// answer follows each press even where nothing else asks.
bool gui_owns_press(const rt::Game& g);

// Whether (x, y) of the GUI layer is on the drawer, its handle or a HUD control.
bool gui_covers(const rt::Game& g, double gui_x, double gui_y);

} // namespace game
