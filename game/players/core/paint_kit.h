// game/players/core/paint_kit.h
// The anti-aliased painting helpers live in game/items, the lowest game layer, so that
// the item icons paint with them too; this header keeps the login art's include working.
#pragma once

#include "game/items/paint_kit.h"
