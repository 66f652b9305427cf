// game/players/menus/obj_world_list.h
// The list of busy sessions in the menu: up to five session tags with their player counts,
// taken once when the list is created, in the service's order (the fullest first). A
// session without players, without a tag, or with a tag already taken is skipped; the
// menu's own sessions ("<Menu>") count like the planets. Drawn as tag + ":" + count, 30
// pixels apart.
#pragma once

#include "runtime/instance.h"

#include <array>
#include <string>

namespace rt {
class Game;
}

namespace game {

inline constexpr int world_list_size = 5;

class obj_world_list final : public rt::Instance {
public:
    void on_create() override;
    void on_draw(rt::Canvas& c) override;

    std::array<std::string, world_list_size> world;   // world1 .. world5, "" while empty
    std::array<double, world_list_size> count{};       // count1 .. count5

    // The lines as drawn ("EARTH:3"); one per taken planet.
    std::string line(int i) const;

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
};

void register_obj_world_list(rt::Game& g);

} // namespace game
