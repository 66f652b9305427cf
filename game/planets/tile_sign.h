// game/planets/tile_sign.h
// The sign and the dice block:
//   obj_block_qk (Sign): while the local player stands on it, a speech bubble with its
//     text, "sign_text" > planet name + tile code (cut to the sign's 64 characters, as the
//     editing tool stores it). The rest is the common tile; its break reward deletes the text.
//   obj_block_ql (Dice block): a left press over it, whatever is held and from anywhere,
//     rolls 1 to 6 and sends "<name> has spun the dice and got the number <n>." to everyone
//     on the planet (peer message kind 3); the roller sees it when it comes back.
#pragma once

#include "game/planets/obj_tile.h"

#include <string>

namespace game {

inline constexpr int p2p_chat_line = 3;

class obj_sign final : public obj_tile {
public:
    void on_draw(rt::Canvas& c) override;
    // The text the bubble shows ("" for none).
    std::string text() const;
};

class obj_dice final : public obj_tile {
public:
    void on_mouse_pressed(rt::MouseButton b) override;
    // One roll: `number` from 1 to 6 and its chat line to the planet.
    void roll();

    int number = 0;

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
};

// The dice's chat line for a roller and a number.
std::string dice_line(std::string_view name, int number);

void register_sign_tiles(rt::Game& g);

} // namespace game
