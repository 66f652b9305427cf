// ui/layout/wle_reader_load.cpp
// Loading a whole window document (sections, maps, default fonts, first layouts) and
// replacing the children of one element of a loaded window from mark-up.
#include "ui/layout/wle_reader.h"

#include "ui/layout/wle_layout.h"
#include "ui/layout/wle_store.h"

#include <string>

namespace wle {

namespace {

// The text between the first opening tag and the first closing tag of a section; a
// section that is missing or whose closing tag comes first reads as empty.
std::string_view section(std::string_view doc, std::string_view name) {
    const std::string open = std::string("<").append(name).append(">");
    const std::string close = std::string("</").append(name).append(">");
    const size_t a = doc.find(open);
    const size_t b = doc.find(close);
    if (a == std::string_view::npos || b == std::string_view::npos) return {};
    const size_t from = a + open.size();
    if (b < from) return {};
    return doc.substr(from, b - from);
}

void make_font(Engine& e, rt::FontId& font, const FontRequest& request) {
    if (e.__f_load != 1 || font != -1) return;
    rt::FontId made = e.host.font_add ? e.host.font_add(request) : -1;
    const double height =
        (made >= 0 && e.host.metrics) ? e.host.metrics->string_height(made, "Orbline") : 0;
    if (made < 0 || height <= 0) {
        // A failed creation stops font creation for the rest of the run.
        font = -1;
        e.__f_load = 0;
        return;
    }
    font = made;
}

// The maps of a document whose reading failed: its style map with every style's
// property map, and its constant map.
void release_maps(Engine& e, int styles, int constants) {
    if (const StyleMap* sm = e.style_maps.get(styles))
        for (const auto& [name, map] : *sm) e.property_maps.destroy(map);
    e.style_maps.destroy(styles);
    e.constant_maps.destroy(constants);
}

}  // namespace

ElementId wle_load(Engine& e, std::string_view document) {
    const std::string_view constants_text = section(document, "constants");
    const std::string_view styles_text = section(document, "styles");
    const std::string_view layout_text = section(document, "layout");

    const int constants = wle_parse_valuelist(e, constants_text, e.__constant_map);
    if (const ConstantMap* globals = e.constant_maps.get(e.__constant_map)) {
        ConstantMap& doc = *e.constant_maps.get(constants);
        for (const auto& [name, value] : *globals) doc.emplace(name, value);
    }
    const int styles = e.style_maps.create();
    ElementId root = none;
    try {
        wle_parse_styles(e, styles_text, styles, constants);
        root = wle_parse_layout(e, layout_text, styles, constants, none);
        if (root == none) wle_fatal(e, "Window document has no top-level element in its layout section");
    } catch (const FatalError&) {
        release_maps(e, styles, constants);
        throw;
    }

    e.__stylemap[root] = styles;
    e.__constantmap[root] = constants;

    make_font(e, e.__f_title, {"Arial Black", 24, true, false, 32, 127});
    make_font(e, e.__f_text, {"Verdana", 16, false, false, 32, 127});
    make_font(e, e.__f_small, {"Verdana", 10, true, false, 32, 127});

    for (int i = 0; i < 10; ++i) wle_position(e, root, 0, 0, e.host.room_width, e.host.room_height);
    return root;
}

void wle_replace_children(Engine& e, ElementId root, ElementId parent, std::string_view markup) {
    wle_destroy(e, parent, true);
    // The caches go before the reading, so none lists a destroyed row even when the
    // reading stops on an error.
    wle_invalidate_cache(e, root);
    wle_invalidate_cache(e, parent);
    wle_put(e, root, slot::content_changed, 1);
    wle_put(e, parent, slot::content_changed, 1);
    wle_parse_layout(e, markup, wle_get_styledata(e, root), wle_get_constantdata(e, root), parent);
}

}  // namespace wle
