// game/planets/tile_portal.h
// The Portal (obj_wall_f0) and the Gingerbread Entrance (obj_wall_ge): the held button,
// while the local player stands on one, takes the player to the planet named in its entry
// ("portal_text" or "gingerbread" > planet name + tile code), after the common checks and
// the breaking tool, and unless the editing tool is held (that edits the name).
//
// The destination is checked before it is used: a name that breaks the planet-name rule
// (1 to 10 letters and digits), one the name filter refuses, a planet that does not
// exist, and, for a player without moderator rights, a `Locked` planet are refused with
// their line in the chat, once per hold; a suspended planet is refused by planet_enter.
// Entering goes straight into the other planet's session and play room.
#pragma once

#include "game/planets/obj_tile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

inline constexpr std::string_view text_land_does_not_exist = "`2 This Land Does Not Exist";
inline constexpr std::string_view text_portal_locked = "This Planet is Locked";

class obj_portal final : public obj_tile {
public:
    void on_draw(rt::Canvas& c) override;
    void on_hold(HoldStage stage, const TileHold& h) override;

    // The destination as stored ("" for none).
    std::string destination() const;
    // Takes the local player to the destination, or says why not; true when entering.
    bool enter();

private:
    int64_t refused_frame = -2;   // the frame of the last refusal, so a hold says it once
};

// Why a portal may not take the local player to `destination`: the chat line of the
// refusal, or "" when the way is open (planet_enter may still refuse a suspended planet).
std::string portal_refusal(rt::Game& g, std::string_view destination);

void register_portal_tiles(rt::Game& g);

} // namespace game
