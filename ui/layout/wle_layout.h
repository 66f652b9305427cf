// ui/layout/wle_layout.h
// Layout: measuring (render sizes, bottom-up over a flat work list) and arranging
// (rows, stacks, overlapping layers, scroll lists; top-down over the subtree cache, in
// layout passes 2, 1 and 0 for the tween copies and the live elements), and the
// subtree caches that the layout, the step and the drawing walk.
#pragma once

#include "ui/layout/wle_engine.h"

namespace wle {

// Advance flags of placing a child.
inline constexpr int advance_x = 1, advance_y = 2;

void wle_position(Engine& e, ElementId root, double x1, double y1, double x2, double y2);
void wle_set_renderwh(Engine& e, ElementId element, double width_mode, double height_mode, double content_w,
                      double content_h);
int wle_element_position(Engine& e, ElementId element, double sx1, double sy1, double sx2, double sy2,
                         double w, double h, int pass);

// Builds a new cache of the element's subtree, stores its id in `child-cache`, returns it.
int wle_build_cache(Engine& e, ElementId element);
// Appends the element's subtree to the cache (depth 0 for the cache's root).
void wle_build_cache_recursive(Engine& e, int cache, ElementId element, int depth);
void wle_invalidate_cache(Engine& e, ElementId element);
// Releases one cache by id (nothing when there is none) and counts the release.
void wle_release_cache(Engine& e, int cache);

// The element's cache, built first when it has none (or the one it names is gone).
const SubtreeCache& wle_cache(Engine& e, ElementId element);

// The font an element measures and draws with: the markers -2, -3, -4 stand for the
// windows' title, text and small fonts; anything below -1 is the default font.
rt::FontId wle_element_font(const Engine& e, ElementId element);

}  // namespace wle
