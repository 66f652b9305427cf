// game/planets/tile_atm.h
// The ATM (obj_wall_a0): a daily payout of gems. Its entry "time" (atm_time_key) holds the
// service-clock second from which it is ready; the first client that creates an ATM
// without one writes now + 86,400. Ready (clock_ready), it shows its ready image, and a
// held button over it by a player with access, from any distance, scatters 8 to 15 gem
// pick-ups on this client and writes the next expiry; one held press pays once. While the
// local player stands on it, a bubble counts down the whole seconds left (clock_bubble).
// A completed break deletes the entry.
//
// Each client reads the expiry at creation only, and after its own payouts.
#pragma once

#include "game/planets/obj_tile.h"

#include <string>
#include <string_view>

namespace game {

inline constexpr double atm_period = 86400;
inline constexpr int atm_gems_least = 8, atm_gems_most = 15;
inline constexpr std::string_view text_atm_collect = "Click to Collect";
inline constexpr std::string_view atm_ready_sprite = "spr_atm_ready";

class obj_atm final : public obj_tile {
public:
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;
    void on_hold(HoldStage stage, const TileHold& h) override;

    double expiration = 0;   // service-clock second from which the ATM is ready
    double time = 0;         // the service clock at the last step
    bool ready() const;
    // The gems of one payout and the next expiry; nothing while not ready.
    void pay_out();

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;

private:
    std::string key() const;   // "" while the planet's slot is unknown
    void show_state();
};

void register_atm_tiles(rt::Game& g);

} // namespace game
