// game/players/core/osk_text.h
// The on-screen keyboard's emoji text: three scripts that serve the keyboard extension
// (the game itself calls none). The extension names the image file of an emoji at a
// size; the image is loaded from the game's save folder as a sprite and cached, and a
// text is cut into lines of character records for the keyboard to draw.
#pragma once

#include "runtime/canvas.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Game;
}

namespace game {

// One character of a laid-out text: the character (UTF-8; "#" kept as "\#"), its width
// and its emoji sprite (-1 for none).
struct OskChar {
    std::string character;
    double width = 0;
    rt::SpriteId sprite = -1;
};
using OskLine = std::vector<OskChar>;

struct OskText {
    // The global `osk_char_sprites`: character + "_" + size -> sprite; made by osk_init_common.
    std::map<std::string, rt::SpriteId> osk_char_sprites;
    bool initialised = false;
    // The extension: the image file name of the emoji at the size, "" when the character is
    // no emoji. Only a plain file name of the save folder is loaded.
    std::function<std::string(std::string_view character, double size)> emoji_file;
};

void osk_init_common(OskText& osk);
// The emoji sprite of the character at the font size, loaded once and cached; -1 for none.
rt::SpriteId osk_char_get_sprite(rt::Game& g, OskText& osk, std::string_view character, double font_size);
// The text cut into lines of character records; a negative width means no limit. With
// word wrap a run of characters without blanks and line breaks moves to the next line
// as a whole when it does not fit, and a run wider than the whole width is broken where
// it overflows; a blank that begins a new line is 0 wide. Without word wrap each
// character starts a new line when it does not fit. A line feed or carriage return is a
// record 0 wide that ends its line. The last line is always there.
std::vector<OskLine> osk_string_get_chars(rt::Game& g, OskText& osk, std::string_view text, rt::FontId font,
                                          double emoji_size, double width, bool word_wrap);

} // namespace game
