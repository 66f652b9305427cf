// tests/support/one_instance_room.h
// The smallest game a runtime test needs: one kind and one room holding one instance
// of it at (0, 0). Header-only; include as "tests/support/one_instance_room.h".
#pragma once

#include "runtime/game.h"

namespace test_support {

// Adds kind K under name and a room with one instance of it; answers the kind. The room
// is the game's first unless others were added before.
template <typename K>
rt::KindIndex add_one_instance_room(rt::Game& g, const char* name) {
    const rt::KindIndex k = g.kinds.add<K>(name);
    rt::RoomInfo r;
    r.instances = {{k, 0, 0}};
    g.rooms.add(r);
    return k;
}

} // namespace test_support
