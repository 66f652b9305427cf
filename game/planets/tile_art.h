// game/planets/tile_art.h
// The code-painted pictures of the interactive tiles: the ATM's ready image
// `spr_atm_ready` (its tile image with a lit green screen and a coin; the waiting image is
// the tile's own), the portal's enter mark `spr_portalenter` (a bright arrow into the
// portal, drawn 8 pixels above it), and the chest's input plate `spr_chestinput` (a
// 64 × 24 tag above the chest that frames the icon of its item).
#pragma once

namespace rt {
class SpriteTable;
}

namespace game {

// Adds the pictures; after the tile images (the ATM's ready image is painted from its own).
void register_interactive_tile_sprites(rt::SpriteTable& sprites);

} // namespace game
