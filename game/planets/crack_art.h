// game/planets/crack_art.h
// `spr_break`, the crack drawn over a tile with break progress: one frame per whole step
// of progress (0 to 10), each frame's cracks reaching further over the cell.
#pragma once

namespace rt {
class SpriteTable;
}

namespace game {

inline constexpr int crack_stages = 11;

void register_crack_sprite(rt::SpriteTable& sprites);

} // namespace game
