// game/players/core/safe_ini_player.h
// The shadow-copy wrappers over the player store. They live with the items
// (game/items/safe_ini_player.h), the lowest game layer, because the inventory reads
// through them; players code may include either header.
#pragma once

#include "game/items/safe_ini_player.h"
