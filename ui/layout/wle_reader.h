// ui/layout/wle_reader.h
// The window document reader: a document's three sections (constants, styles, layout
// mark-up) read by three scanners into an element tree with its document maps. Every
// error is the engine's fatal error (wle_fatal) with the message texts below; a reading
// either finishes or stops there, with work bounded by the length of the text read.
#pragma once

#include "ui/layout/wle_engine.h"

#include <string_view>

namespace wle {

// Reads one value: "$" hex, a quoted text, an "@" constant, a keyword, or a decimal.
// With constants -1 no constant may be referred to.
rt::Value wle_parse_value(Engine& e, std::string_view text, int constants);

// The constants section: a new constant map (id) with the section's constants, each
// value read with the lookup map.
int wle_parse_valuelist(Engine& e, std::string_view section, int lookup);

// The styles section: its blocks are added to the style map.
void wle_parse_styles(Engine& e, std::string_view section, int styles, int constants);

// Layout mark-up: builds the elements; with a parent, every top-level element is
// appended to it. Returns the top-level element opened last, or -1.
ElementId wle_parse_layout(Engine& e, std::string_view markup, int styles, int constants,
                           ElementId parent);

// The property map of a style; an undefined name is a fatal error.
int wle_find_style(Engine& e, int styles, std::string_view name);

// Reads a whole document, lays it out over the room ten times and returns its root.
ElementId wle_load(Engine& e, std::string_view document);

// Replaces every child of parent by the elements of the mark-up, read with the
// document maps of root.
void wle_replace_children(Engine& e, ElementId root, ElementId parent, std::string_view markup);

// Applies one style property (shorthands included) to a property map; an unknown name
// is a fatal error. Shared by the styles scanner and its tests.
void wle_style_apply(Engine& e, PropertyMap& map, std::string_view name, const rt::Value& value);

}  // namespace wle
