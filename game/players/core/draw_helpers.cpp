// game/players/core/draw_helpers.cpp
// The text drawing helpers (see draw_helpers.h).
#include "game/players/core/draw_helpers.h"

#include "game/players/core/text_markup.h"
#include "game/players/core/markup_wrap.h"
#include "runtime/game.h"

#include <array>

namespace game {
namespace {

// The tagged text handed to draw_text_colored is at most this long: codes grow by up to
// six times when they become tags, so this leaves room for a bounded text fully coloured.
constexpr std::size_t tagged_text_max_bytes = drawn_text_max_bytes * 8;

// Saves the canvas's alignment and sets left/top for the span of one helper: the helpers
// place their pieces by their top-left corners.
class AlignGuard {
public:
    AlignGuard(rt::Canvas& c, rt::HAlign h, rt::VAlign v) : c_(c), h_(c.halign()), v_(c.valign()) {
        c.set_halign(h);
        c.set_valign(v);
    }
    ~AlignGuard() {
        c_.set_halign(h_);
        c_.set_valign(v_);
    }
    AlignGuard(const AlignGuard&) = delete;
    AlignGuard& operator=(const AlignGuard&) = delete;

private:
    rt::Canvas& c_;
    rt::HAlign h_;
    rt::VAlign v_;
};

// The style a segment is drawn with: the entry colour (no tag), a tag body, or the colour
// in effect (a "[$=" with no "]", drawn as plain text).
struct SegmentStyle {
    enum class Kind { entry, tag, keep } kind = Kind::entry;
    std::string_view body;
};

constexpr std::string_view tag_open = "[$=";

// The first "#" at or after `from` that breaks the line: one not escaped by a backslash.
size_t find_line_break(std::string_view text, size_t from) {
    for (size_t hash = text.find('#', from); hash != std::string_view::npos; hash = text.find('#', hash + 1))
        if (hash == 0 || text[hash - 1] != '\\') return hash;
    return std::string_view::npos;
}

} // namespace

std::string draw_text_colored(DrawContext& dc, double x, double y, std::string_view text_in, double alpha) {
    rt::Canvas& c = dc.canvas;
    const rt::Color entry_colour = c.color();
    const double entry_alpha = c.alpha();
    AlignGuard align(c, rt::HAlign::left, rt::VAlign::top);
    c.set_alpha(alpha);
    c.set_color(rt::c_white);

    const std::string_view text = bound_drawn_text(text_in, tagged_text_max_bytes);
    const rt::FontId font = c.font();
    const double line_step = dc.metrics.string_height(font, "A");
    rt::Color current = rt::c_white;
    SegmentStyle line_style;   // the style of the previous segment, for the next line
    bool previous_ended_line = false;
    double pen_x = 0, pen_y = 0;
    std::string result;
    size_t pos = 0;

    while (pos < text.size()) {
        // a. The segment's style.
        SegmentStyle style;
        size_t search_from = pos;
        if (text.substr(pos).starts_with(tag_open)) {
            const size_t close = text.find(']', pos + tag_open.size());
            if (close != std::string_view::npos) {
                style = {SegmentStyle::Kind::tag, text.substr(pos + tag_open.size(), close - pos - tag_open.size())};
                pos = close + 1;
                search_from = pos;
            } else {
                style = {SegmentStyle::Kind::keep, {}};
                search_from = pos + tag_open.size();
            }
        } else if (previous_ended_line) {
            style = line_style;
        }

        // b. The segment's text: up to the next tag, or to a "#" that comes first. An
        // escaped "#" is no break: it goes to the runtime, which shows it as itself.
        const size_t next_tag = text.find(tag_open, search_from);
        const size_t hash = find_line_break(text, pos);
        const bool ends_line = hash != std::string_view::npos && (next_tag == std::string_view::npos || hash < next_tag);
        const size_t end = ends_line ? hash : (next_tag == std::string_view::npos ? text.size() : next_tag);
        const std::string_view segment = text.substr(pos, end - pos);
        pos = ends_line ? hash + 1 : end;

        // c. Its colour.
        MarkupStyle ms{current};
        switch (style.kind) {
        case SegmentStyle::Kind::entry: ms.colour = entry_colour; break;
        case SegmentStyle::Kind::keep: break;
        case SegmentStyle::Kind::tag: ms = markup_style(style.body, current); break;
        }
        current = ms.colour;

        // d. Drawn at the pen, then the pen moves on.
        if (!segment.empty()) {
            c.set_color(ms.colour);
            c.draw_text(x + pen_x, y + pen_y, segment);
            const double w = dc.metrics.string_width(font, segment);
            if (ms.underline && ms.underline_width > 0 && w > 0) {
                const double ly = y + pen_y + dc.metrics.string_height(font, segment) + ms.underline_offset;
                c.draw_line_width(x + pen_x, ly, x + pen_x + w, ly, ms.underline_width);
            }
            pen_x += w;
            result.append(segment);
        }
        // e. A line break starts the next line one letter height lower.
        if (ends_line) {
            pen_x = 0;
            pen_y += line_step;
        }
        line_style = style;
        previous_ended_line = ends_line;
    }

    c.set_color(entry_colour);
    c.set_alpha(entry_alpha);
    return result;
}

void draw_string(DrawContext& dc, double x, double y, const rt::Value& text, rt::Color colour, int centred,
                 rt::FontId font) {
    rt::Canvas& c = dc.canvas;
    c.set_font(font);
    c.set_color(colour);
    const std::string full = text.to_string();
    const std::string_view bounded = bound_drawn_text(full);
    const std::string plain = string_keywords_remove(bounded);
    const double half_w = dc.metrics.string_width(font, plain) / 2;
    const double half_h = dc.metrics.string_height(font, plain) / 2;
    const std::string tagged = string_keywords_validate(bounded);
    if (centred == 1) draw_text_colored(dc, x - half_w, y - half_h, tagged, 1);
    else if (centred == 0) draw_text_colored(dc, x, y, tagged, 1);
    c.set_color(rt::c_white);
}

namespace {

// A round-rectangle sprite stretched over w × h in nine parts: the corners keep their
// size, so the frame is as thick along every edge and round at every corner.
void draw_framed(rt::Canvas& c, rt::SpriteId sprite, double x, double y, double w, double h) {
    constexpr double s = speech_sprite_size, k = speech_sprite_corner;
    const double src[3][2] = {{0, k}, {k, s - 2 * k}, {s - k, k}};
    const double dst_x[3][2] = {{x, k}, {x + k, w - 2 * k}, {x + w - k, k}};
    const double dst_y[3][2] = {{y, k}, {y + k, h - 2 * k}, {y + h - k, k}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const double dw = dst_x[col][1], dh = dst_y[row][1];
            if (dw <= 0 || dh <= 0) continue;
            c.draw_sprite_part_ext(sprite, 1, src[col][0], src[row][0], src[col][1], src[row][1], dst_x[col][0],
                                   dst_y[row][0], dw / src[col][1], dh / src[row][1], rt::c_white, c.alpha());
        }
}

} // namespace

std::string speech_rows(const rt::TextMetrics& m, rt::FontId font, std::string_view text) {
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('#', start);
        if (end == std::string_view::npos) end = text.size();
        for (const std::string& row : wrap_marked_up(m, font, text.substr(start, end - start), speech_max_width)) {
            if (!out.empty() || start > 0) out += '#';
            out += row;
        }
        start = end + 1;
    }
    return out;
}

void draw_speech(DrawContext& dc, double x, double y, const rt::Value& text, rt::SpriteId outline_sprite,
                 rt::SpriteId fill_sprite, SpeechRows* kept) {
    const std::string full = text.to_string();
    if (full.empty()) return;
    rt::Canvas& c = dc.canvas;
    const rt::FontId font = dc.assets.fnt_speech;
    c.set_font(font);
    SpeechRows fresh;
    SpeechRows& r = kept != nullptr ? *kept : fresh;
    if (kept == nullptr || r.font != font || r.text != full) {
        r.rows = speech_rows(dc.metrics, font, bound_drawn_text(full));
        r.text = full;
        r.font = font;
    }
    const std::string& rows = r.rows;
    const std::string plain = string_keywords_remove(rows);
    const double w = dc.metrics.string_width(font, plain);
    const double h = dc.metrics.string_height(font, plain);
    const double left = x - w / 2, top = y - h;
    constexpr double pad = speech_padding;
    draw_framed(c, outline_sprite, left - 4 - pad, top - 4 - pad, w + 8 + 2 * pad, h + 8 + 2 * pad);
    draw_framed(c, fill_sprite, left - 2 - pad, top - 2 - pad, w + 4 + 2 * pad, h + 4 + 2 * pad);
    draw_string(dc, left, top, rt::Value(rows), rt::c_white, 0, font);
}

int flag_frame(const rt::Value& region) {
    static constexpr std::array<std::string_view, 32> codes = {
        "BY", "BE", "BR", "BG", "CA", "CY", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "ID", "IE", "IT",
        "LV", "LT", "NL", "NO", "PH", "PL", "PT", "RO", "RU", "ES", "SE", "CH", "TR", "UA", "AE", "GB",
    };
    std::string code = region.to_string();
    for (char& ch : code)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return static_cast<int>(i);
    return 32;
}

void draw_flag(DrawContext& dc, double x, double y, const rt::Value& region) {
    dc.canvas.draw_sprite(dc.assets.spr_flags, flag_frame(region), x, y);
}

void draw_text_cover(DrawContext& dc, double x, double y, std::string_view text_in) {
    rt::Canvas& c = dc.canvas;
    const std::string_view text = bound_drawn_text(text_in);
    const rt::FontId font = dc.assets.fnt_medium;
    c.set_font(font);
    c.set_color(rt::c_white);
    const double w = dc.metrics.string_width(font, text);
    const double h = dc.metrics.string_height(font, text);
    c.draw_sprite_stretched_ext(dc.assets.spr_text_cover, 0, x - w / 2 - 4, y - h / 2 - 4, w + 8, h + 8, rt::c_white,
                                c.alpha());
    AlignGuard align(c, rt::HAlign::center, rt::VAlign::middle);
    c.draw_text(x, y, text);
}

void show_options(rt::Game& g, std::string_view name, std::string_view title, std::string_view opt1,
                  std::string_view opt2, std::string_view opt3) {
    const rt::KindIndex kind = g.kinds.find("obj_options");
    if (kind == rt::kind_none || g.instance_number(kind) > 0) return;
    rt::Instance* dialog = g.instance_create(0, 0, kind);
    if (dialog == nullptr) return;
    dialog->set("name", rt::Value(name));
    dialog->set("title", rt::Value(title));
    dialog->set("opt1", rt::Value(opt1));
    dialog->set("opt2", rt::Value(opt2));
    dialog->set("opt3", rt::Value(opt3));
}

} // namespace game
