// ui/layout/wle_reader_styles.cpp
// The styles section: blocks "name:{ ... }" holding properties "name:value;" and
// nested blocks, registered flat under dotted full names. Every blank and line break is
// removed before reading, so values hold none.
#include "ui/layout/wle_reader.h"

#include "ui/layout/wle_store.h"

#include <string>
#include <vector>

namespace wle {

namespace {

// Every nested block registers its whole dotted name, so the names of a deep nesting
// take memory growing with the square of its depth. Nesting itself has no bound; the
// bytes of the full names one section registers do (thousands of levels fit).
constexpr size_t max_style_name_bytes = size_t{64} << 20;

void put_if_absent(PropertyMap& map, int s, const rt::Value& v) { map.emplace(s, v); }

}  // namespace

void wle_style_apply(Engine& e, PropertyMap& map, std::string_view name, const rt::Value& value) {
    bool background = false;
    if (name == "background") {
        for (int s = slot::background_1; s <= slot::background_4; ++s) put_if_absent(map, s, value);
        background = true;
    } else if (name == "margin") {
        for (int s = slot::margin_left; s <= slot::margin_bottom; ++s) put_if_absent(map, s, value);
    } else if (name == "padding") {
        for (int s = slot::padding_left; s <= slot::padding_bottom; ++s) put_if_absent(map, s, value);
    } else {
        const auto it = e.__hashmap.find(std::string(name));
        // The slots the engine alone manages are not a document's to set; `children`
        // among them.
        if (it == e.__hashmap.end() || wle_is_engine_slot(it->second))
            wle_fatal(e, "Unknown parameter: " + std::string(name));
        map[it->second] = value;
        background = it->second >= slot::background_1 && it->second <= slot::background_4;
    }
    if (background) put_if_absent(map, slot::background_alpha, 1);
}

void wle_parse_styles(Engine& e, std::string_view section, int styles, int constants) {
    std::string s;
    s.reserve(section.size());
    for (char c : section)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s += c;

    struct Open {
        std::string full;
        int map;  // -1: a repeated block, whose properties are read and lost
    };
    std::vector<Open> open;
    PropertyMap lost;
    size_t name_bytes = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t colon = s.find(':', pos);
        if (colon == std::string::npos) break;  // trailing text without an item is ignored
        const std::string name = s.substr(pos, colon - pos);
        pos = colon + 1;
        if (pos < s.size() && s[pos] == '{') {
            std::string full = open.empty() ? name : open.back().full + "." + name;
            name_bytes += full.size();
            if (name_bytes > max_style_name_bytes)
                wle_fatal(e, "Error while parsing styles: the names of nested blocks take more than " +
                                 std::to_string(max_style_name_bytes >> 20) + " MiB at '" + name + "'");
            int map = none;
            StyleMap* sm = e.style_maps.get(styles);
            if (sm && !sm->count(full)) {
                map = e.property_maps.create();
                (*e.style_maps.get(styles))[full] = map;
            }
            open.push_back({std::move(full), map});
            ++pos;
        } else {
            if (open.empty())
                wle_fatal(e, "Error while parsing styles: property '" + name + "' out of bounds: '" +
                                 std::string(section) + "'");
            const size_t semi = s.find(';', pos);
            if (semi == std::string::npos)
                wle_fatal(e, "Error while parsing styles: property '" + name + "' has no ';'");
            const rt::Value v = wle_parse_value(e, std::string_view(s).substr(pos, semi - pos), constants);
            pos = semi + 1;
            PropertyMap* target = open.back().map == none ? nullptr : e.property_maps.get(open.back().map);
            lost.clear();
            wle_style_apply(e, target ? *target : lost, name, v);
        }
        while (pos < s.size() && s[pos] == '}') {
            if (open.empty())
                wle_fatal(e, "Error while parsing styles: too many } at pos " + std::to_string(pos + 1) +
                                 " in code " + s);
            open.pop_back();
            ++pos;
        }
    }
}

}  // namespace wle
