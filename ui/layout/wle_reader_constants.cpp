// ui/layout/wle_reader_constants.cpp
// The constants section: items "name:value;". Outside quotes, carriage returns, line
// feeds and tabs are skipped while spaces count; inside a quoted part of a value every
// character stays, quotes included. The first definition of a name stands.
#include "ui/layout/wle_reader.h"

#include <string>

namespace wle {

namespace {

void read_items(Engine& e, std::string_view section, int lookup, int result) {
    std::string name, value;
    bool in_value = false;
    char quote = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (quote) {
            value += c;
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\r' || c == '\n' || c == '\t') continue;
        if (!in_value) {
            if (c == '\'' || c == '"')
                wle_fatal(e, std::string("LAYML: Unexpected token '") + c + "' near " +
                                 std::string(section.substr(i, 100)));
            if (c == ':') in_value = true;
            else name += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            value += c;
        } else if (c == ':') {
            wle_fatal(e, "LAYML: Unexpected token ':' near " + std::string(section.substr(i, 100)));
        } else if (c == ';') {
            // Later definitions of a name are still read (and may fail), then dropped.
            rt::Value v = wle_parse_value(e, value, lookup);
            ConstantMap& map = *e.constant_maps.get(result);
            map.emplace(name, std::move(v));
            name.clear();
            value.clear();
            in_value = false;
        } else {
            value += c;
        }
    }
}

}  // namespace

int wle_parse_valuelist(Engine& e, std::string_view section, int lookup) {
    const int result = e.constant_maps.create();
    try {
        read_items(e, section, lookup, result);
    } catch (const FatalError&) {
        e.constant_maps.destroy(result);  // a failed reading leaves no map behind
        throw;
    }
    return result;
}

}  // namespace wle
