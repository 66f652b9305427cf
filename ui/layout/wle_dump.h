// ui/layout/wle_dump.h
// A text dump of an element tree and its rectangles, one element per line, indented by
// depth: for golden tests and for looking at a layout by eye.
#pragma once

#include "ui/layout/wle_engine.h"

#include <string>

namespace wle {

// Lines of the form `  canvas "window" 384 262 1024 538`: the tag name (or "type N"
// for elements without one), the name when it has one, then x1 y1 x2 y2 with at most
// two decimals.
std::string wle_dump(const Engine& e, ElementId root);

}  // namespace wle
