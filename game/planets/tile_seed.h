// game/planets/tile_seed.h
// The three seeds, obj_block_sd (Dirt Seed, ripe 30 s after it was first made),
// obj_block_sw (Wood Seed, 30 s) and obj_block_sr (Red Block Seed, 150 s), ripening on
// the service clock:
//   game   seeds > NAME + "S" + x + y    the service-clock second from which it is ripe
// The first client that makes the seed (its placer or a loader) writes the entry; every
// other keeps it, and a new seed on that cell takes over a ripe time left there. The
// clients that see another player's placement take the placer's entry when it arrives. A break
// when ripe gives one reward (the Dirt Seed's harvest, the common rewards of the other
// two), a break before gives nothing; a completed break deletes the entry.
// While the local player stands on it, a bubble shows the whole seconds left or "Punch
// to Harvest"; once ripe it shows its ripe image (the Dirt block, the Wood block). The
// bubble and the ripe test follow one clock rule (clock_ready), so they always agree.
#pragma once

#include "game/planets/obj_tile.h"

#include <string>

namespace game {

inline constexpr double seed_grow_seconds = 30, red_seed_grow_seconds = 150;
inline constexpr const char* text_punch_to_harvest = "Punch to Harvest";

class obj_seed final : public obj_tile {
public:
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;
    int break_rewards(const RuleDraw& draw) override;

    // Whether the seed is ripe now, by the service clock.
    bool ripe() const;
    // The seconds it grows from its first creation.
    double grow_seconds() const;

    double time = 0;   // the service-clock second from which it is ripe

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
    bool set_own(std::string_view key, const rt::Value& v) override;

private:
    std::string entry_key() const;
    // The ripe time from the store; false while the entry is missing.
    bool read_time();
    bool read_ = false;   // the entry was read once
};

void register_seed_tiles(rt::Game& g);

} // namespace game
