// game/players/social/trade_art.h
// The code-painted panel of the trade window, 320 × 224: four offer cells of 64 pixels at
// (32, 64) and a 256 × 64 button at (32, 136). Frame 0 is the own panel (a red button,
// Cancel), frame 1 the partner's (a green button, Accept). Registered as "spr_trade_panel".
#pragma once

namespace rt {
class SpriteTable;
}

namespace game {

void register_trade_sprites(rt::SpriteTable& sprites);

} // namespace game
