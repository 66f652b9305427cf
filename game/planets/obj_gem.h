// game/planets/obj_gem.h
// Pick-ups of the play room, never saved and never shared between clients.
//   obj_gem: a gem left by a broken tile (or paid out); it bobs between its start and about
//     6 pixels below. Touched by another player's avatar it just disappears; touched by the
//     local player it adds one gem (and one step of the gem quest while that runs).
//   obj_ghost: the ghost of the ghost hunt, synced once to the session; it runs away after
//     400 frames. Caught by the local player it gives one "ghost" item and says so.
#pragma once

#include "runtime/instance.h"

namespace rt {
class Game;
}

namespace game {

inline constexpr double gem_bob_speed = 0.2, gem_bob_depth = 6;
inline constexpr int ghost_frames = 400;
inline constexpr int gem_quest = 5;   // `quests`>`current` of the gem quest

class obj_gem final : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;

    double start_y = 0;
    int going_down = 1;

    // The local player's pick-up (also called by tests).
    void collect();
};

class obj_ghost final : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    void on_alarm(int index) override;

    void collect();
};

// Gems scattered by a destroyed tile: a random 0 to `most` of them, each at the tile's
// corner plus a random 0 to 16 pixels in x and in y.
void gems_scatter(rt::Game& g, double x, double y, int most);

// Registers both kinds.
void register_pickups(rt::Game& g);

} // namespace game
