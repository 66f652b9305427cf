// A chat header that reaches up into the menu rooms: the check must refuse it.
#pragma once
#include "game/players/core/game_context.h"
#include "game/players/menus/menu_room.h"
