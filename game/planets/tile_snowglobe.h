// game/planets/tile_snowglobe.h
// obj_block_sg (Snowglobe): its own snowfall along the top edge of the room, a particle
// system with one flake type and one emitter streaming 5 flakes a frame. The stream
// stops when `destroy` is set (the planet's Leave choice), when the globe is destroyed
// (the flakes in the air live out their 350 frames), and with the room: whatever way
// the player leaves the planet (the menu, a portal, a kick, a lost connection), the
// planet's room ends and the globe's snow goes with it.
#pragma once

#include "game/planets/obj_tile.h"

namespace game {

inline constexpr int snowglobe_stream = 5;        // flakes per frame
inline constexpr int snowglobe_flake_life = 350;  // frames

class obj_snowglobe final : public obj_tile {
public:
    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    void on_room_end() override;

    int destroy = 0;        // 1 asks the globe to stop its snowfall at its next step
    int partSnowSystem = -1, partSnow = -1, partSnowEmit = -1;

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
    bool set_own(std::string_view key, const rt::Value& v) override;

private:
    void stop_emitter();
};

void register_snowglobe_tiles(rt::Game& g);

// Ends the particle systems of the globes destroyed on this planet (their flakes were
// left to fade); the world runs it when the room ends.
void snowglobe_systems_end(rt::Game& g);

} // namespace game
