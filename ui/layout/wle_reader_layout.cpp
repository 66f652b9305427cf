// ui/layout/wle_reader_layout.cpp
// The layout mark-up scanner: tags with parameters in brackets, texts between tags,
// backslash escapes. One pass over the text in five states (numbered as the error
// messages show them); carriage returns and line feeds are skipped everywhere and
// counted as lines for the messages.
#include "ui/layout/wle_reader.h"

#include "ui/layout/wle_store.h"

#include <string>
#include <vector>

namespace wle {

namespace {

enum State { reading_tag_name = 1, reading_parameters = 2, reading_value = 3, reading_text = 4,
             before_first_tag = 5 };

struct TagType {
    std::string_view tag;
    int type;
};
constexpr TagType tag_types[] = {
    {"label", type::text},           {"button", type::text},        {"textbox", type::textbox},
    {"arrow", type::arrow},          {"multielement", type::multielement},
    {"container", type::container},  {"canvas", type::canvas},      {"scrollbox", type::scrollbox},
};

struct StateParameter {
    std::string_view name;
    int slot;
};
constexpr StateParameter state_parameters[] = {
    {"hover", slot::on_hover},           {"unhover", slot::on_unhover},
    {"open", slot::on_open},             {"onopen", slot::on_open},
    {"close", slot::on_close},           {"onclose", slot::on_close},
    {"special", slot::on_special},       {"onspecial", slot::on_special},
    {"unspecial", slot::on_unspecial},   {"onunspecial", slot::on_unspecial},
    {"extrawindow", slot::on_extrawindow}, {"onextrawindow", slot::on_extrawindow},
    {"unextrawindow", slot::on_unextrawindow}, {"onunextrawindow", slot::on_unextrawindow},
    {"error", slot::on_error},           {"onerror", slot::on_error},
    {"unerror", slot::on_unerror},       {"onunerror", slot::on_unerror},
};

bool is_escapable(char c) {
    return c == '<' || c == '>' || c == '/' || c == '\\' || c == '[' || c == ']' || c == ',';
}

class MarkupReader {
public:
    MarkupReader(Engine& e, std::string_view text, int styles, int constants, ElementId parent)
        : e_(e), text_(text), styles_(styles), constants_(constants), parent_(parent) {}

    ElementId run() {
        for (i_ = 0; i_ < text_.size(); ++i_) {
            char c = text_[i_];
            if (c == '\r' || c == '\n') {
                ++line_;
                continue;
            }
            if (c == '\\' && i_ + 1 < text_.size() && is_escapable(text_[i_ + 1])) {
                ++i_;
                literal(text_[i_]);
                continue;
            }
            special(c);
        }
        // Tags still open at the end close without a text, so every top-level element
        // reaches the parent (the reader's choice for mark-up that is not well-formed).
        while (!open_.empty()) close_innermost();
        drop_unattached();
        chain_boxes();
        return result_;
    }

    // A reading that stopped on an error leaves nothing behind: every element it
    // made is destroyed, those it already appended to the parent included. Those leave
    // the parent's list in one pass first (an erase per element would make a long
    // reading quadratic); an element in a list always has that list's owner as its
    // parent, so the ones cut loose here are those whose parent is now none.
    void discard() {
        std::vector<ElementId> roots;
        bool detached = false;
        for (const ElementId el : created_) {
            if (!wle_exists(e_, el)) continue;
            ElementRow& r = e_.__winel[static_cast<size_t>(el)];
            if (r.parent != none && r.parent != parent_) continue;
            if (r.parent != none) {
                r.parent = none;
                detached = true;
            }
            roots.push_back(el);
        }
        if (detached) {
            if (ChildList* list = e_.lists.get(wle_num(e_, parent_, slot::children))) {
                std::erase_if(*list, [this](ElementId c) {
                    return wle_exists(e_, c) && e_.__winel[static_cast<size_t>(c)].parent == none;
                });
            }
            e_.__winel[static_cast<size_t>(parent_)].layout_dirty = true;
        }
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) wle_destroy(e_, *it, false);
    }

private:
    // A character taken as it stands into whatever is being read.
    void literal(char c) {
        switch (state_) {
        case reading_tag_name: tag_name_ += c; break;
        case reading_parameters: param_name_ += c; break;
        case reading_value: value_ += c; break;
        case reading_text: text_buf_ += c; break;
        case before_first_tag: break;  // dropped
        }
    }

    void special(char c) {
        if (c == '<') {
            begin_tag();
            return;
        }
        switch (state_) {
        case before_first_tag:
            if (c == '[') unexpected_bracket();
            if (c == ',' || c == ']') unexpected_comma();
            return;  // anything else before the first tag is discarded
        case reading_tag_name:
            if (c == '/') {
                closing_ = true;
            } else if (c == ' ' || c == '\t') {
                end_tag_name(100);
                state_ = reading_parameters;
            } else if (c == '>') {
                end_tag_name(150);
                end_tag();
            } else if (c == '[') {
                unexpected_bracket();
            } else if (c == ',' || c == ']') {
                unexpected_comma();
            } else {
                tag_name_ += c;
            }
            return;
        case reading_parameters:
            if (c == ' ' || c == '\t') return;
            if (c == '/') {
                if (!closing_) self_closing_ = true;
            } else if (c == '[') {
                value_.clear();
                state_ = reading_value;
            } else if (c == ',' || c == ']') {
                unexpected_comma();
            } else if (c == '>') {
                if (!param_name_.empty())
                    wle_fatal(e_, "LAYLS: Unfinished tagname " + tag_name_ + " at position " +
                                      std::to_string(i_ + 1) + " near parameter name " + param_name_);
                end_tag();
            } else {
                param_name_ += c;
            }
            return;
        case reading_value:
            if (c == ' ' || c == '\t') return;
            if (c == ',') {
                apply_value();
            } else if (c == ']') {
                apply_value();
                param_name_.clear();
                state_ = reading_parameters;
            } else if (c == '[') {
                unexpected_bracket();
            } else if (c == '>') {
                wle_fatal(e_, "LAYLS: Unfinished parameter " + tag_name_ + " at position " +
                                  std::to_string(i_ + 1) + " near parameter name " + param_name_);
            } else {
                value_ += c;
            }
            return;
        case reading_text:
            if (c == '[') unexpected_bracket();
            if (c == ',' || c == ']') unexpected_comma();
            text_buf_ += c;
            return;
        }
    }

    [[noreturn]] void unexpected_bracket() { wle_fatal(e_, "Unexpected token '['"); }
    [[noreturn]] void unexpected_comma() { wle_fatal(e_, "Unexpected token ','"); }

    std::string excerpt(size_t length) const {
        const size_t from = i_ >= 3 ? i_ - 3 : 0;
        return std::string(text_.substr(from, length));
    }

    // An unescaped "<" begins a tag wherever it stands; a tag left unfinished is dropped.
    void begin_tag() {
        stretch_ = std::move(text_buf_);
        text_buf_.clear();
        tag_name_.clear();
        param_name_.clear();
        value_.clear();
        closing_ = self_closing_ = false;
        element_ = none;
        state_ = reading_tag_name;
    }

    void end_tag_name(size_t excerpt_length) {
        int type = 0;
        for (const auto& t : tag_types)
            if (t.tag == tag_name_) type = t.type;
        if (type == 0)
            wle_fatal(e_, "Unknown tag name: '" + tag_name_ + "' at line " + std::to_string(line_) + ": " +
                              excerpt(excerpt_length) + " (1)");
        if (closing_) return;
        element_ = wle_create(e_, type);
        created_.push_back(element_);
        wle_put(e_, element_, slot::tag_name, tag_name_);
        if (type == type::textbox) boxes_.push_back(element_);
    }

    void end_tag() {
        if (closing_) {
            const std::string open_name =
                open_.empty() ? std::string() : wle_slot(e_, open_.back(), slot::tag_name).to_string();
            if (open_.empty() || open_name != tag_name_)
                wle_fatal(e_, "LAYLS: Wrong closing tag for '" + open_name + "': " + tag_name_ +
                                  "' at line " + std::to_string(line_) + ": " + excerpt(150) + " (2)");
            set_text(open_.back());
            close_innermost();
        } else if (self_closing_) {
            if (open_.empty()) top_level(element_);
            else wle_add(e_, open_.back(), element_);
        } else {
            if (open_.empty()) result_ = element_;
            else wle_add(e_, open_.back(), element_);
            open_.push_back(element_);
        }
        text_buf_.clear();
        state_ = reading_text;
    }

    void close_innermost() {
        const ElementId closed = open_.back();
        open_.pop_back();
        if (open_.empty()) top_level(closed);
    }

    void top_level(ElementId element) {
        result_ = element;
        if (parent_ != none) wle_add(e_, parent_, element);
    }

    // Elements that ended in no tree: a tag cut short by an unescaped "<", and, with
    // no parent, every top-level element but the one returned. They are destroyed, so
    // a reading leaves no live element that nothing can reach.
    void drop_unattached() {
        for (const ElementId el : created_) {
            if (el == result_ || !wle_exists(e_, el)) continue;
            if (e_.__winel[static_cast<size_t>(el)].parent == none) wle_destroy(e_, el, false);
        }
    }

    // The stretch before a closing tag is the text of the element it closes.
    void set_text(ElementId element) {
        size_t start = 0;
        while (start < stretch_.size() && stretch_[start] == ' ') ++start;
        std::string t = stretch_.substr(start);
        if (!t.empty() && t[0] == '@') {
            wle_put(e_, element, slot::text, wle_parse_value(e_, t, constants_));
            return;
        }
        if (t.size() >= 2 && t[0] == '\\' && t[1] == '@') t.erase(0, 1);
        wle_put(e_, element, slot::text, t);
    }

    // One value of a parameter, acting on the tag's element at once.
    void apply_value() {
        const std::string& name = param_name_;
        const std::string& value = value_;
        if (element_ == none) {  // a closing tag: its parameters have nothing to act on
            value_.clear();
            return;
        }
        if (name == "name") {
            wle_put(e_, element_, slot::name, value);
        } else if (name == "style") {
            const PropertyMap* map = e_.property_maps.get(wle_find_style(e_, styles_, value));
            if (map) {
                // A style that names a state style gives the element a copy of it, which
                // may grow the map pool: the style's map is walked from a copy.
                const PropertyMap style = *map;
                for (const auto& [s, v] : style) wle_put_from_document(e_, element_, s, v);
            }
        } else if (name == "property") {
            const size_t eq = value.find('=');
            const std::string pname = value.substr(0, eq);
            const rt::Value v = eq == std::string::npos
                                    ? rt::Value(0.0)
                                    : wle_parse_value(e_, std::string_view(value).substr(eq + 1), constants_);
            const auto it = e_.__hashmap.find(pname);
            // The slots the engine alone manages are not a document's to set.
            if (it == e_.__hashmap.end() || wle_is_engine_slot(it->second))
                wle_fatal(e_, "Trying to access element " + pname);
            wle_put_from_document(e_, element_, it->second, v);
        } else {
            // The style is looked up before the parameter name is judged.
            const int style = wle_find_style(e_, styles_, value);
            int target = -1;
            for (const auto& p : state_parameters)
                if (p.name == name) target = p.slot;
            if (target < 0) wle_fatal(e_, "Unknown parameter name '" + name + "'");
            const double old = wle_num(e_, element_, target);
            if (old >= 0) e_.property_maps.destroy(wle_int(old));
            const int copy = e_.property_maps.create();
            *e_.property_maps.get(copy) = *e_.property_maps.get(style);
            wle_put(e_, element_, target, copy);
        }
        value_.clear();
    }

    // The text boxes kept, in document order: Tab and Enter go to the next one; from
    // the last, Tab goes back to the first and Enter nowhere.
    void chain_boxes() {
        std::vector<ElementId> kept;
        for (const ElementId b : boxes_)
            if (wle_exists(e_, b)) kept.push_back(b);
        for (size_t k = 0; k + 1 < kept.size(); ++k) {
            wle_put(e_, kept[k], slot::next_tab, kept[k + 1]);
            wle_put(e_, kept[k], slot::next_enter, kept[k + 1]);
        }
        if (kept.empty()) return;
        wle_put(e_, kept.back(), slot::next_tab, kept.front());
        wle_put(e_, kept.back(), slot::next_enter, -1);
    }

    Engine& e_;
    std::string_view text_;
    int styles_, constants_;
    ElementId parent_;

    size_t i_ = 0;
    int line_ = 0;
    State state_ = before_first_tag;
    std::string tag_name_, param_name_, value_, text_buf_, stretch_;
    bool closing_ = false, self_closing_ = false;
    ElementId element_ = none;          // element of the tag being read
    std::vector<ElementId> open_;       // open elements, innermost last
    ElementId result_ = none;
    std::vector<ElementId> created_;    // every element made, in creation order
    std::vector<ElementId> boxes_;      // the text boxes among them
};

}  // namespace

ElementId wle_parse_layout(Engine& e, std::string_view markup, int styles, int constants, ElementId parent) {
    if (styles == none || !e.style_maps.exists(styles))
        wle_fatal(e, "Style data is -1 (not found). Please check your parameters to wle_parse_layout");
    MarkupReader reader(e, markup, styles, constants, parent);
    try {
        return reader.run();
    } catch (const FatalError&) {
        reader.discard();
        throw;
    }
}

}  // namespace wle
