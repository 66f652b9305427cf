// service/orb_driver.h
// The per-frame driver: orb_step (windows tick, simple-mode publishing, protocol step,
// action dispatch, mirroring) and orb_draw.
#pragma once

#include "service/orb_state.h"

namespace service {

int orb_step(Orb& o);
void orb_draw(Orb& o);
// Handles the head action (one pass of the dispatch).
void XRelay_handle_action(Orb& o, const OrbAction& a);
// Sends one resource name (message 20).
void XRelay_set_resource(Orb& o, int kind, int index, const std::string& name);
// The name for the next sprite description, and the description (message 31).
void XRelay_set_resource_spritename(Orb& o, const std::string& name);
void XRelay_set_resource_sprite(Orb& o, int index, int width, int height, int xoffset, int yoffset, int top,
                                int left, int right, int bottom);

} // namespace service
