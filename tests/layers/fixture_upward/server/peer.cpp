// A server source that uses the runtime: the server may use wire only.
#include "wire/frame.h"
#include "runtime/game.h"
