// runtime/fonts.cpp: DejaVu fonts through SDL2_ttf and the text metrics on them.
#include "runtime/fonts.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sys/stat.h>

namespace rt {
namespace {

// Turns font ids into opened SDL2_ttf fonts and measures text with them. Adding a font only
// records its description; the first measurement goes through ttf, which resolves a file and opens
// it. Whole texts are split by layout_lines, which calls back into line_width for each piece, and
// line_width keeps its results in a cache. If no font opens, sizes are estimated from the pixel
// size. Measuring writes to shared buffers even though the methods are const, so one table must
// not be measured from two threads at once.
constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";
constexpr size_t kWidthCacheMax = 4096;

bool file_exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The static makes this a single attempt per process; a failed start is remembered too.
bool ttf_ready() {
    static const bool ok = TTF_WasInit() || TTF_Init() == 0;
    return ok;
}

} // namespace

// A name with a slash is used as a path if that file exists. Otherwise the name is matched loosely
// and without case: "Courier" picks the mono face and "serif" the serif one, while "sans-serif"
// stays sans because it holds both words.
std::string FontTable::resolve_file(std::string_view family_or_file, bool bold, bool italic) {
    if (family_or_file.find('/') != std::string_view::npos) {
        std::string p(family_or_file);
        if (file_exists(p)) return p;
    }
    std::string lower;
    for (char c : family_or_file) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    std::string base = "DejaVuSans";
    if (lower.find("mono") != std::string::npos || lower.find("courier") != std::string::npos) base = "DejaVuSansMono";
    else if (lower.find("serif") != std::string::npos && lower.find("sans") == std::string::npos) base = "DejaVuSerif";
    // Try the exact style first, then fall back to plainer ones that fonts-dejavu-core ships.
    const char* styles[4] = {bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "",
                             bold ? "-Bold" : "", "", ""};
    // Bold italic tries -BoldOblique, then -Bold, then the plain file; a slant lost this way is
    // made up in ttf.
    for (const char* st : styles) {
        std::string p = std::string(kDejaVuDir) + base + st + ".ttf";
        if (file_exists(p)) return p;
    }
    std::string p = std::string(kDejaVuDir) + "DejaVuSans.ttf";
    return file_exists(p) ? p : std::string();
}

FontTable::FontTable() {
    default_.info = FontInfo{"fnt_default", "DejaVu Sans", 14, false, false};
}

FontTable::~FontTable() {
    auto close = [](Slot& s) {
        if (s.font) TTF_CloseFont(s.font);
        s.font = nullptr;
    };
    close(default_);
    for (auto& s : fonts_) close(s);
}

// Ids are indexes into fonts_, and slots are never removed, so an id stays valid for the table's
// life. A size of 0 becomes 1.
FontId FontTable::add(FontInfo info) {
    if (info.size < 1) info.size = 1;
    if (info.size > 512) info.size = 512;
    fonts_.push_back(Slot{std::move(info)});
    return static_cast<FontId>(fonts_.size() - 1);
}

FontId FontTable::find(std::string_view name) const {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].info.name == name) return static_cast<FontId>(i);
    return -1;
}

// An id outside the table falls back to the default font, so measuring needs no check by the
// caller.
const FontTable::Slot& FontTable::slot(FontId f) const {
    if (f >= 0 && static_cast<size_t>(f) < fonts_.size()) return fonts_[static_cast<size_t>(f)];
    return default_;
}

const FontInfo& FontTable::info(FontId f) const { return slot(f).info; }

_TTF_Font* FontTable::ttf(FontId f) const {
    const Slot& s = slot(f);
    if (!s.tried) {
        // Set before the attempt, so a font that fails to open is not looked for again at each
        // measurement.
        s.tried = true;
        if (ttf_ready()) {
            const std::string file = resolve_file(s.info.file, s.info.bold, s.info.italic);
            if (!file.empty()) s.font = TTF_OpenFont(file.c_str(), s.info.size);
            if (s.font && s.info.italic && file.find("Oblique") == std::string::npos)
                TTF_SetFontStyle(s.font, TTF_STYLE_ITALIC);
        }
    }
    return s.font;
}

double FontTable::line_width(FontId f, std::string_view line) const {
    if (line.empty()) return 0;
    TTF_Font* font = ttf(f);
    // Without a font, 10 characters at size 14 count as 10 * 14 * 0.6 = 84 pixels.
    if (!font) return static_cast<double>(utf8_length(line)) * slot(f).info.size * 0.6;
    // Two lines can share a hash, so a hit also has to match font and text; on a clash the newer
    // line replaces the older.
    const uint64_t key = std::hash<std::string_view>{}(line) * 1000003u ^ static_cast<uint64_t>(static_cast<uint32_t>(f));
    if (auto it = widths_.find(key); it != widths_.end() && it->second.font == f && it->second.line == line)
        return it->second.width;
    // A string_view need not end in NUL, which TTF_SizeUTF8 requires.
    scratch_.assign(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) return 0;
    if (widths_.size() >= kWidthCacheMax) widths_.clear();
    widths_.insert_or_assign(key, Width{f, scratch_, static_cast<double>(w)});
    return w;
}

double FontTable::line_height(FontId f) const {
    TTF_Font* font = ttf(f);
    if (!font) return slot(f).info.size * 1.2;
    return TTF_FontLineSkip(font);
}

double FontTable::string_width(FontId font, std::string_view text, double wrap_width) const {
    // Overwrites lines_ and shown_, which string_height uses as well, so neither result outlives
    // the next call.
    layout_lines(text, wrap_width, [this, font](std::string_view l) { return line_width(font, l); }, lines_, shown_);
    double w = 0;
    for (const auto& l : lines_) w = std::max(w, l.width);
    return w;
}

double FontTable::string_height(FontId font, std::string_view text, double sep, double wrap_width) const {
    layout_lines(text, wrap_width, [this, font](std::string_view l) { return line_width(font, l); }, lines_, shown_);
    // Three lines with sep 20 are 60 high; a negative sep means the font's own line height.
    return static_cast<double>(lines_.size()) * (sep < 0 ? line_height(font) : sep);
}

} // namespace rt
