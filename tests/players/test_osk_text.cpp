// The keyboard extension's emoji text scripts: emoji sprites loaded once from the save
// folder (plain file names only) and cached by character and size, and texts cut into
// lines of character records with and without word wrap.
#include "game/players/core/osk_text.h"

#include "../support/scratch_dir.h"
#include "runtime/fonts.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "runtime/sdl_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Four UTF-8 bytes that have to come out as one character record; a cut by bytes would split them.
const std::string smile = "\xF0\x9F\x98\x80";   // U+1F600

// The folder is declared before the game, so it is there when the constructor saves the image and
// is removed only after the game is gone. The callback keeps a pointer to this object, so a
// fixture must stay where it was built.
struct OskGame {
    test_support::ScratchDir dir{"osk-text"};
    rt::Game game;
    // Every 8 in the expected widths comes from here, so a limit of 48 holds six plain characters.
    rt::FixedTextMetrics metrics{8, 16};
    game::OskText osk;
    int asked = 0;
    OskGame() {
        game.set_platform(rt::make_headless_platform());
        game.platform().save_dir = dir.path;
        game.set_text_metrics(&metrics);
        // A 20 × 18 emoji image in the save folder.
        rt::OffscreenCanvas img(20, 18, &game.sprites, &game.fonts);
        img.clear(rt::make_color_rgb(250, 200, 0));
        EXPECT_TRUE(img.save_png(dir.path + "/smile.png"));
        osk.emoji_file = [this](std::string_view c, double) -> std::string {
            // Counts each question, also those answered with no file, so a test can tell a cached
            // sprite from a new lookup.
            ++asked;
            if (c == smile) return "smile.png";
            if (c == "X") return "../smile.png";   // no path may leave the save folder
            return "";
        };
        game::osk_init_common(osk);
    }
    std::vector<std::vector<std::string>> lines(std::string_view text, double width, bool wrap) {
        std::vector<std::vector<std::string>> out;
        for (const auto& l : game::osk_string_get_chars(game, osk, text, 0, 32, width, wrap)) {
            // Added before the characters are read, so a line without any still shows up as an
            // empty list, as after "a\r".
            out.emplace_back();
            for (const auto& c : l) out.back().push_back(c.character + ":" + rt::Value(c.width).to_string());
        }
        return out;
    }
};

using Lines = std::vector<std::vector<std::string>>;

TEST(OskText, EmojiSpritesLoadOnceFromTheSaveFolderByCharacterAndSize) {
    OskGame g;
    const rt::SpriteId s = game::osk_char_get_sprite(g.game, g.osk, smile, 32);
    // Stops the test here on failure, as the next lines look the sprite up by this number and use
    // the result.
    ASSERT_GE(s, 0);
    EXPECT_EQ(g.game.sprites.get(s)->width, 20);
    EXPECT_EQ(g.game.sprites.get(s)->xorigin, 0);
    EXPECT_EQ(g.osk.osk_char_sprites.at(smile + "_32"), s);
    // Compared with itself later, so the test does not depend on how often the first load asked.
    const int asked = g.asked;
    EXPECT_EQ(game::osk_char_get_sprite(g.game, g.osk, smile, 32), s) << "cached";
    EXPECT_EQ(g.asked, asked) << "the extension is not asked again";
    EXPECT_NE(game::osk_char_get_sprite(g.game, g.osk, smile, 16), s) << "another size is another key";
    EXPECT_EQ(game::osk_char_get_sprite(g.game, g.osk, "a", 32), -1) << "no emoji";
    EXPECT_EQ(game::osk_char_get_sprite(g.game, g.osk, "X", 32), -1) << "a path out of the save folder is refused";
}

TEST(OskText, TextsAreCutIntoLinesOfCharacterRecords) {
    OskGame g;
    // A line may be filled exactly: "hello " takes 6 * 8 = 48 and stays, while "world" would reach
    // 88 and moves down. At width 16 the blank before "cd" must count 0, or "d" would end at 24.
    const struct {
        const char* what;
        std::string text;
        double width;
        bool wrap;
        Lines lines;
    } cases[] = {
        {"no limit; # kept escaped (measured as the font measures it); a line feed ends its line", "ab#\ncd", -1, false,
         {{"a:8", "b:8", "\\#:8", "\n:0"}, {"c:8", "d:8"}}},
        {"a carriage return breaks too; the last line is always there", "a\r", -1, true, {{"a:8", "\r:0"}, {}}},
        {"a word that does not fit moves whole", "hello world", 48, true,
         {{"h:8", "e:8", "l:8", "l:8", "o:8", " :8"}, {"w:8", "o:8", "r:8", "l:8", "d:8"}}},
        {"a blank that begins a new line takes no room", "ab cd", 16, true, {{"a:8", "b:8"}, {" :0", "c:8", "d:8"}}},
        {"a word wider than the line breaks where it overflows", "abcdefghij", 32, true,
         {{"a:8", "b:8", "c:8", "d:8"}, {"e:8", "f:8", "g:8", "h:8"}, {"i:8", "j:8"}}},
        {"without word wrap each character goes where it fits", "ab cd", 24, false, {{"a:8", "b:8", " :8"}, {"c:8", "d:8"}}},
        {"an emoji is its sprite's width", "a" + smile, -1, false, {{"a:8", smile + ":20"}}},
    };
    for (const auto& k : cases) EXPECT_EQ(g.lines(k.text, k.width, k.wrap), k.lines) << k.what;
    // The table compares only characters and widths, so the sprite in the record is checked
    // separately.
    const auto rows = game::osk_string_get_chars(g.game, g.osk, smile, 0, 32, -1, false);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_GE(rows[0][0].sprite, 0);
}

} // namespace
