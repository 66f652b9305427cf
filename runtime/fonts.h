// runtime/fonts.h
// Fonts: DejaVu through SDL2_ttf, opened on first use. Font -1 is the default font;
// fonts added at run time by name get the next ids. A family the machine lacks falls
// back to DejaVu Sans. Also the real TextMetrics, measuring as the canvases draw.
#pragma once

#include "runtime/text_layout.h"
#include "runtime/text_metrics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace rt {

struct FontInfo {
    std::string name;
    std::string file;   // a .ttf path, or a family name resolved to a DejaVu file
    int size = 14;      // pixels
    bool bold = false, italic = false;
};

class FontTable final : public TextMetrics {
public:
    FontTable();
    ~FontTable() override;
    FontTable(const FontTable&) = delete;
    FontTable& operator=(const FontTable&) = delete;

    // font_add: a new font by family or file, size in pixels; returns its id (>= 0).
    FontId add(FontInfo info);
    FontId find(std::string_view name) const;   // -1 (the default) when unknown
    bool exists(FontId f) const { return f == -1 || (f >= 0 && static_cast<size_t>(f) < fonts_.size()); }
    const FontInfo& info(FontId f) const;
    // The SDL_ttf font, opened on first use; null when no font file could be opened.
    _TTF_Font* ttf(FontId f) const;
    // Width of one line without "#" breaks.
    double line_width(FontId f, std::string_view line) const;

    double string_width(FontId font, std::string_view text, double wrap_width = -1) const override;
    double string_height(FontId font, std::string_view text, double sep = -1,
                         double wrap_width = -1) const override;
    double line_height(FontId font) const override;

    // The DejaVu file for a family and style ("" when none is installed).
    static std::string resolve_file(std::string_view family_or_file, bool bold, bool italic);

private:
    struct Slot {
        FontInfo info;
        mutable _TTF_Font* font = nullptr;
        mutable bool tried = false;
    };
    const Slot& slot(FontId f) const;
    Slot default_;
    std::vector<Slot> fonts_;
    mutable std::string scratch_;   // NUL-terminated copy for SDL_ttf, reused
    // Measured line widths by font and text: the same lines are measured every frame
    // (name tags, labels), and shaping a line costs far more than a look-up. Bounded:
    // emptied when full.
    struct Width {
        FontId font;
        std::string line;
        double width;
    };
    mutable std::unordered_map<uint64_t, Width> widths_;
    mutable std::vector<TextLine> lines_;
    mutable std::string shown_;   // unescaped text the lines point into
};

} // namespace rt
