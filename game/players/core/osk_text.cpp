// game/players/core/osk_text.cpp
// The keyboard extension's emoji text scripts (see osk_text.h).
#include "game/players/core/osk_text.h"

#include "runtime/game.h"
#include "runtime/image_file.h"
#include "runtime/platform.h"
#include "runtime/value.h"

namespace game {

namespace {

// The length of the UTF-8 character that starts with byte c (1 for a stray byte).
size_t utf8_char_length(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

// An image of the save folder: a plain file name, never a path.
bool plain_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool is_break(const OskChar& c) { return c.character == "\n" || c.character == "\r"; }
bool is_blank(const OskChar& c) { return c.character == " "; }

} // namespace

void osk_init_common(OskText& osk) {
    osk.osk_char_sprites.clear();
    osk.initialised = true;
}

rt::SpriteId osk_char_get_sprite(rt::Game& g, OskText& osk, std::string_view character, double font_size) {
    if (!osk.initialised) osk_init_common(osk);
    const std::string key = std::string(character) + "_" + rt::Value(font_size).to_string();
    if (const auto it = osk.osk_char_sprites.find(key); it != osk.osk_char_sprites.end() && g.sprites.exists(it->second))
        return it->second;
    const std::string file = osk.emoji_file ? osk.emoji_file(character, font_size) : std::string();
    if (!plain_file_name(file)) return -1;
    const rt::SpriteId s = rt::sprite_add_image(g.sprites, "osk_" + key, g.platform().save_dir + "/" + file);
    if (s < 0) return -1;
    osk.osk_char_sprites[key] = s;   // replaces a stale entry
    return s;
}

std::vector<OskLine> osk_string_get_chars(rt::Game& g, OskText& osk, std::string_view text, rt::FontId font,
                                          double emoji_size, double width, bool word_wrap) {
    // The records, one per character.
    std::vector<OskChar> chars;
    for (size_t i = 0; i < text.size();) {
        const size_t n = std::min(utf8_char_length(static_cast<unsigned char>(text[i])), text.size() - i);
        OskChar c{std::string(text.substr(i, n)), 0, -1};
        i += n;
        if (is_break(c)) {
        } else if (c.character == "#") {
            c.character = "\\#";
            c.width = g.text_metrics().string_width(font, c.character);
        } else if ((c.sprite = osk_char_get_sprite(g, osk, c.character, emoji_size)) >= 0) {
            c.width = g.sprites.get(c.sprite)->width;
        } else {
            c.width = g.text_metrics().string_width(font, c.character);
        }
        chars.push_back(std::move(c));
    }

    const bool limited = width >= 0;
    std::vector<OskLine> lines;
    OskLine line;
    double used = 0;
    const auto end_line = [&] {
        lines.push_back(std::move(line));
        line.clear();
        used = 0;
    };
    const auto fits = [&](double w) { return !limited || used + w <= width; };
    const auto place = [&](OskChar c) {
        if (!line.empty() && !fits(c.width)) end_line();
        // With word wrap a blank that begins a new line takes no room.
        if (word_wrap && is_blank(c) && line.empty() && !lines.empty()) c.width = 0;
        used += c.width;
        line.push_back(std::move(c));
    };
    for (size_t i = 0; i < chars.size();) {
        if (is_break(chars[i])) {
            line.push_back(chars[i++]);
            end_line();
            continue;
        }
        if (!word_wrap || is_blank(chars[i])) {
            place(chars[i++]);
            continue;
        }
        // A word: the run up to the next blank or line break.
        size_t end = i;
        double word = 0;
        while (end < chars.size() && !is_blank(chars[end]) && !is_break(chars[end])) word += chars[end++].width;
        if (!line.empty() && !fits(word)) end_line();
        for (; i < end; ++i) place(chars[i]);   // a word wider than the whole width breaks where it overflows
    }
    end_line();
    return lines;
}

} // namespace game
