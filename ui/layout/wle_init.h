// ui/layout/wle_init.h
// Engine start-up (wle_init), the global layout constants and the ease table.
#pragma once

#include "ui/layout/wle_engine.h"

namespace wle {

// Rebuilds every table and value of the engine; the Host wiring stays. Safe to run
// any number of times: nothing made by an earlier run is reachable afterwards.
void wle_init(Engine& e);

// Sets the global layout constant "@" + name; a number given as name is first
// written as its decimal text.
void wle_set_constant(Engine& e, const rt::Value& name, const rt::Value& value);

// The ease curve at progress p (0 <= p < 1): entry floor(p * 3000) of the ease table,
// the index clamped to the table.
double wle_ease(const Engine& e, double p);

}  // namespace wle
