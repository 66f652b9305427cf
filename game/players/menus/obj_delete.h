// game/players/menus/obj_delete.h
// The planet maintenance tool: looks at one planet slot of the game store at a time
// (`bdb_planet_index`>slot) and removes the planets that still have an owner record of
// the earlier planet storage (`planet_owner`>name): the slot, `planet_bdb_index`>name and
// `planet_owner`>name, with the notification "Auto deleted!", then the next slot. While
// such slots follow each other it removes one per frame and stops at the first slot
// without one. Space removes the slot looked at ("Manual deleted!"); the arrow keys move
// to the next and the previous slot. It acts and draws only for an account with admin
// rights, wherever it is placed; no code of the game creates it.
#pragma once

#include "runtime/instance.h"

namespace rt {
class Game;
}

namespace game {

class obj_delete final : public rt::Instance {
public:
    void on_step() override;
    void on_draw(rt::Canvas& c) override;

    double viewing = 0;   // the planet slot looked at

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;

private:
    bool admin() const;
    void remove(const std::string& name, const char* text);
};

void register_obj_delete(rt::Game& g);

} // namespace game
