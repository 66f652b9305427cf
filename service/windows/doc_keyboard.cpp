// service/windows/doc_keyboard.cpp
// The on-screen keyboard: a frame over the whole width at the bottom of the window
// area holding three key sets over one another (letters, numbers and signs, more
// signs). Every character key is a button named `keyboard.key` whose text is what it
// types; the special keys have names of their own. A set that is not shown waits one
// room width to the left or right at alpha 0, out of the room, so its keys neither
// draw nor take the pointer; the handler also types only from a fully shown set.
//
// Set moves (performed down the whole window by the handler):
//   numbers key:  extrawindow, then unspecial   letters left, numbers in, signs out right
//   signs key:    special                       numbers out left, signs in
//   letters key:  unextrawindow                 letters in, numbers and signs out right
#include "service/windows/window_documents.h"

#include <string>
#include <vector>

namespace service::windows {

namespace {

// A key of a row: a character key (its label typed as it stands, letters cased by the
// shift) or one of the named keys.
struct Key {
    const char* name;   // nullptr: a character key
    const char* label;
};

constexpr Key shift{"keyboard.shiftkey", "Shift"}, back{"keyboard.backspacekey", "Back"},
    close_key{"keyboard.closekey", ""}, numbers{"keyboard.numkey", "123"}, letters{"keyboard.normalkey", "ABC"},
    signs{"keyboard.extrakey", "+=%"};

Key c(const char* label) { return {nullptr, label}; }

using Row = std::vector<Key>;

// A label as the reader shows it unchanged: mark-up characters escaped, and a leading
// "@" kept from being read as a constant.
std::string escape_label(const std::string& text) {
    std::string out(!text.empty() && text[0] == '@' ? 1 : 0, '\\');
    for (char ch : text) {
        if (ch == '<' || ch == '>' || ch == '/' || ch == '\\' || ch == '[' || ch == ']' || ch == ',') out += '\\';
        out += ch;
    }
    return out;
}

std::string key_markup(const Key& k) {
    if (k.name == close_key.name)
        return "<arrow name[keyboard.closekey] style[keyboard.close] hover[keyboard.close.hover] "
               "unhover[keyboard.close.unhover] />";
    if (k.name == shift.name)
        return "<button name[keyboard.shiftkey] style[keyboard.key] hover[keyboard.key.hover] "
               "unhover[keyboard.key] special[keyboard.key.on] unspecial[keyboard.key]>Shift</button>";
    const std::string name = k.name ? k.name : "keyboard.key";
    return "<button name[" + name + "] style[keyboard.key] hover[keyboard.key.hover] unhover[keyboard.key]>" +
           escape_label(k.label) + "</button>";
}

std::string key_set(const char* name, const char* look, const char* states, const std::vector<Row>& rows) {
    std::string s = "      <container name[" + std::string(name) + "] style[" + look + "] " + states + ">\n";
    for (const Row& row : rows) {
        s += "        <multielement style[keyrow]>";
        for (const Key& k : row) s += key_markup(k);
        s += "</multielement>\n";
    }
    return s + "      </container>\n";
}

const char* styles = R"(
overlay: { }
window: {
    width: max; height: min; vertical-float: true;
    open: { y-offset: 0; tween-speed: 0.3; }
    close: { y-offset: 1; tween-speed: 0.3; }
}
contents: { width: max; height: max; padding: 5; overlapping: true; }
backgrounds: {
    normal: { background-1: @c_background1; background-2: @c_background1; background-3: @c_background2; background-4: @c_background2; }
    highlight: { background-1: @c_button1; background-2: @c_button1; background-3: @c_button2; background-4: @c_button2; }
    hover: { background-1: @c_buttonhover1; background-2: @c_buttonhover1; background-3: @c_buttonhover2; background-4: @c_buttonhover2; }
}
border: { border-size: 1; border-color: @c_border; }
keyrow: { width: max; }
keyboard: {
    x-offset: 0;
    key: {
        width: max; height: 52; font: @f_title; color: @c_text; margin: 2;
        background-1: @c_background1; background-2: @c_background1; background-3: @c_background2; background-4: @c_background2;
        tween-speed: 0.3;
        hover: { background-1: @c_buttonhover1; background-2: @c_buttonhover1; background-3: @c_buttonhover2; background-4: @c_buttonhover2; tween-speed: 0.05; }
        on: { background-1: @c_button1; background-2: @c_button1; background-3: @c_button2; background-4: @c_button2; tween-speed: 0.1; }
    }
    shiftleft: { x-offset: -1; alpha: 0; tween-speed: 0.5; }
    shift0: { x-offset: 0; alpha: 1; tween-speed: 0.5; }
    shiftright: { x-offset: 1; alpha: 0; tween-speed: 0.5; }
    normalkeys: { width: max; height: max; x-offset: 0; }
    numkeys: { width: max; height: max; x-offset: 1; alpha: 0; }
    extrakeys: { width: max; height: max; x-offset: 1; alpha: 0; tween-affects-position: true; }
    close: {
        height: 52; width: max; color: @c_text; alpha: 0.5; margin-right: 5; arrow-size: 10; arrow-length: 20;
        hover: { alpha: 1; arrow-length: 40; arrow-size: 20; }
        unhover: { alpha: 0.5; arrow-length: 20; arrow-size: 10; }
    }
}
)";

std::string document() {
    const std::vector<Row> letter_rows = {
        {c("Q"), c("W"), c("E"), c("R"), c("T"), c("Y"), c("U"), c("I"), c("O"), c("P")},
        {c("A"), c("S"), c("D"), c("F"), c("G"), c("H"), c("J"), c("K"), c("L")},
        {shift, c("Z"), c("X"), c("C"), c("V"), c("B"), c("N"), c("M"), back},
        {numbers, c("-"), c("_"), c("."), c("@"), close_key},
    };
    const std::vector<Row> number_rows = {
        {c("1"), c("2"), c("3"), c("4"), c("5"), c("6"), c("7"), c("8"), c("9"), c("0")},
        {c("-"), c("/"), c(":"), c(";"), c("("), c(")"), c("$"), c("&"), c("@"), c("\"")},
        {signs, c("."), c(","), c("?"), c("!"), c("'"), back},
        {letters, c("_"), close_key},
    };
    const std::vector<Row> sign_rows = {
        {c("["), c("]"), c("{"), c("}"), c("%"), c("^"), c("*"), c("+"), c("="), c("~")},
        {c("_"), c("\\"), c("|"), c("<"), c(">")},
        {numbers, c("."), c(","), c("?"), c("!"), c("'"), back},
        {letters, close_key},
    };
    std::string layout = R"(
<canvas name[overlay] style[overlay] open[overlay] close[overlay]>
  <canvas name[window] style[window, window.close, backgrounds.highlight, border] open[window.open] close[window.close]>
    <canvas name[contents] style[contents]>
)";
    layout += key_set("normal-keys", "keyboard.normalkeys",
                      "extrawindow[keyboard.shiftleft] unextrawindow[keyboard.shift0]", letter_rows);
    layout += key_set("num-keys", "keyboard.numkeys",
                      "extrawindow[keyboard.shift0] unextrawindow[keyboard.shiftright] special[keyboard.shiftleft] "
                      "unspecial[keyboard.shift0]",
                      number_rows);
    layout += key_set("extra-keys", "keyboard.extrakeys",
                      "special[keyboard.shift0] unspecial[keyboard.shiftright] unextrawindow[keyboard.shiftright]",
                      sign_rows);
    layout += "    </canvas>\n  </canvas>\n</canvas>\n";
    return std::string("<constants></constants>\n<styles>") + styles + "</styles>\n<layout>" + layout + "</layout>\n";
}

}  // namespace

std::string_view doc_keyboard() {
    static const std::string text = document();
    return text;
}

}  // namespace service::windows
