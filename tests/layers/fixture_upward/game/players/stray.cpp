// A file left in game/players itself, outside every concern folder: the check must refuse it.
#include "game/players/core/game_context.h"
