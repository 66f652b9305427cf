// game/planets/obj_background.h
// The sky behind the planet: "mars" while a mars sky block exists, else "night" while a
// night sky block exists, else "space" while a space sky block exists, else "default".
// Drawn at the view's top-left corner once the planet is there to be seen: while the
// local player exists, or once the world has read the record (the player follows it).
#pragma once

#include "runtime/instance.h"

#include <string>

namespace rt {
class Game;
}

namespace game {

class obj_background final : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;
    // Whether the sky drawn this frame hides the whole rectangle (x1, y1)-(x2, y2) of the
    // room (the sky is opaque): false while it is not drawn.
    bool covers(double x1, double y1, double x2, double y2) const;

    std::string background = "default";
};

// The sky picture of a sky name ("default" when the name is unknown).
const char* sky_sprite_name(const std::string& background);

// Registers the kind; answers its index.
rt::KindIndex register_obj_background(rt::Game& g);

} // namespace game
