// A runtime header that reaches up into the service client: the check must refuse it.
#pragma once
#include "runtime/game.h"
#include "service/orb_state.h"
