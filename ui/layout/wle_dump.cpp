// ui/layout/wle_dump.cpp
// Text dump of an element tree with its rectangles.
#include "ui/layout/wle_dump.h"

#include "ui/layout/wle_store.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace wle {

namespace {

std::string number(double v) {
    if (std::fabs(v) < 0.005) v = 0;  // no "-0"
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

}  // namespace

std::string wle_dump(const Engine& e, ElementId root) {
    std::string out;
    struct Item {
        ElementId id;
        int depth;
    };
    std::vector<Item> stack;
    if (wle_exists(e, root)) stack.push_back({root, 0});
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        out.append(static_cast<size_t>(it.depth) * 2, ' ');
        const std::string tag = wle_slot(e, it.id, slot::tag_name).to_string();
        if (tag.empty()) {
            out += "type ";
            out += number(wle_num(e, it.id, slot::element_type));
        } else {
            out += tag;
        }
        const std::string name = wle_slot(e, it.id, slot::name).to_string();
        if (!name.empty()) out.append(" \"").append(name).append("\"");
        for (int s : {slot::x1, slot::y1, slot::x2, slot::y2}) out.append(" ").append(number(wle_num(e, it.id, s)));
        out += '\n';
        if (const ChildList* list = wle_children(e, it.id))
            for (auto c = list->rbegin(); c != list->rend(); ++c)
                if (wle_exists(e, *c)) stack.push_back({*c, it.depth + 1});
    }
    return out;
}

}  // namespace wle
