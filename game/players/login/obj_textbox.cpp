// game/players/login/obj_textbox.cpp
// The four text boxes (see obj_textbox.h).
#include "game/players/login/obj_textbox.h"

#include "game/players/core/game_fonts.h"
#include "game/players/login/login_art.h"
#include "game/players/login/obj_checkbox_no_account.h"
#include "game/players/core/screen_keyboard.h"
#include "runtime/game.h"
#include "runtime/platform.h"

#include <algorithm>
#include <filesystem>

namespace game {

namespace {

// Carries typed text from the on-screen keyboard through a filter chosen by the subclass into
// `text`, and from there to save.ini and the screen. The subclass constructors set `class_`, which
// on_create needs as the ini key, so it must be filled before creation. A running alarm 0 doubles
// as the mark of an unsaved change: the room-end and game-end handlers look at it to decide
// whether to write. Filtering, saving and masking are separate steps, so a masked box still holds
// its plain text.
std::string without_hashes(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // Going byte by byte cannot split a UTF-8 character: the bytes of a multi-byte character are
    // all 0x80 or above and never equal '#'.
    for (char c : s)
        if (c != '#') out.push_back(c);
    return out;
}

constexpr rt::Color placeholder_grey = rt::make_color_rgb(0xC0, 0xC0, 0xC0);

} // namespace

// The hashes go first so that they don't use up the limit: "#abcdefghijk" becomes "abcdefghij", a
// full ten characters.
std::string textbox_filter_username(const std::string& s) { return utf8_prefix(without_hashes(s), 10); }
std::string textbox_filter_password(const std::string& s) { return without_hashes(s); }
std::string textbox_filter_email(const std::string& s) { return without_hashes(s); }
// Here the cut comes before the removal, so dropped characters do count toward the 15: "my planet
// name 1" is cut before its "1" and gives "myplanetname". The tests are plain ASCII ranges, so
// accented letters are dropped as well.
std::string textbox_filter_planet(const std::string& s) {
    std::string out;
    for (char c : utf8_prefix(s, 15))
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out.push_back(c);
    return out;
}

obj_textbox_username::obj_textbox_username() {
    name = "Username";
    class_ = "username";
}
std::string obj_textbox_username::filter(const std::string& s) const { return textbox_filter_username(s); }

obj_textbox_password::obj_textbox_password() {
    name = "Password";
    class_ = "password";
    // Affects drawing alone; `text` keeps the real characters for whoever reads it.
    crypt = 1;
}
std::string obj_textbox_password::filter(const std::string& s) const { return textbox_filter_password(s); }

obj_textbox_email::obj_textbox_email() {
    name = "Email";
    class_ = "email";
}
std::string obj_textbox_email::filter(const std::string& s) const { return textbox_filter_email(s); }

obj_textbox_planet::obj_textbox_planet() {
    name = "Planet name";
    class_ = "planet";
}
std::string obj_textbox_planet::filter(const std::string& s) const { return textbox_filter_planet(s); }

std::string save_ini_path(rt::Game& g) {
    const std::string& dir = g.platform().save_dir;
    // An empty save directory means the current working directory.
    return (std::filesystem::path(dir.empty() ? std::string(".") : dir) / "save.ini").string();
}

// Reads the live text of the box, so a caller gets what was just typed even while the save timer
// is still running.
std::string textbox_text(const rt::Game& g, std::string_view kind_name) {
    const rt::KindIndex k = g.kinds.find(kind_name);
    if (k == rt::kind_none) return {};
    const auto* box = dynamic_cast<const obj_textbox*>(g.instance_first(k));
    return box ? box->text : std::string();
}

void obj_textbox::on_create() {
    sprite_index = game->sprites.find("spr_textbox");
    image_speed = 0;
    // The password key is read too: files written by older builds may still hold one.
    rt::IniFile ini;
    ini.open(save_ini_path(*game));
    // A missing key reads as empty, which makes the box show its placeholder.
    text = ini.read_string(textbox_section, class_, "");
    // The e-mail box is shown only while the no-account box is checked, from its first frame on.
    if (class_ == "email") visible = no_account_checked(*game);
}

void obj_textbox::on_step() {
    if (focus == 1) {
        // The keyboard is shared by the boxes, so a box polls it only while it has the focus.
        // Polling comes before the mouse check, so a change reported in the step of a click
        // elsewhere is still taken.
        const KeyboardReport k = keyboard_virtual_poll(*game);
        if (k.changed) {
            text = filter(k.text);
            if (saves()) alarm[0] = textbox_save_frames;
        }
        // Hiding the keyboard is what ends the focus here; the return key just asks for it to be
        // hidden and leaves `focus` alone.
        if (k.hidden) focus = 0;
        if (k.return_key) keyboard_virtual_hide(*game);
    }
    // Each box looks at every left press by itself: the one that is hit takes the focus and the
    // others drop theirs in the same way, with no list of boxes to keep.
    if (game->input.mouse_check_button_pressed(rt::MouseButton::left)) {
        // A box that is not shown (the e-mail box while the check box is clear) takes no focus.
        if (visible && mask_contains(game->input.mouse_x, game->input.mouse_y)) {
            // The keyboard is started with the current text because its text later replaces the
            // box's whole text; starting it empty would lose the old text at the first key.
            keyboard_virtual_show(*game, text);
            focus = 1;
        } else {
            focus = 0;
        }
    }
    image_index = focus == 1 ? 1 : 0;
}

void obj_textbox::on_room_end() {
    // A positive alarm means a change is still waiting to be written; a box with nothing pending
    // leaves the file alone.
    if (alarm[0] > 0) on_alarm(0);
}

void obj_textbox::on_game_end() {
    if (alarm[0] > 0) on_alarm(0);
}

void obj_textbox::on_alarm(int index) {
    if (index != 0 || !saves()) return;
    // Clears the pending mark when the call comes from a room end or game end, so the same text is
    // not written a second time.
    alarm[0] = -1;
    rt::IniFile ini;
    ini.open(save_ini_path(*game));
    ini.write_string(textbox_section, class_, text);
    ini.close();
}

std::string obj_textbox::shown_text() const {
    // A password of 3 characters shows 3 asterisks, one of 14 shows 10.
    if (crypt == 1) return std::string(std::min<size_t>(utf8_length(text), 10), '*');
    const size_t n = utf8_length(text);
    // Counts characters, not bytes. With 15 characters the first 4 are skipped, so the end, where
    // typing happens, stays in view.
    return n > 11 ? utf8_from(text, n - 11) : text;
}

void obj_textbox::on_draw(rt::Canvas& c) {
    draw_self(c);
    const rt::HAlign h = c.halign();
    const rt::VAlign v = c.valign();
    const rt::Color col = c.color();
    c.set_font(fnt_big);
    c.set_halign(rt::HAlign::center);
    c.set_valign(rt::VAlign::middle);
    const double cx = x + textbox_width / 2.0, cy = y + textbox_height / 2.0;
    // The placeholder bypasses shown_text(), so an empty password box reads "Password" and not
    // asterisks.
    const std::string shown = text.empty() ? name : shown_text();
    c.set_color(text.empty() ? placeholder_grey : rt::c_white);
    c.draw_text(cx, cy, shown);
    // Integer division makes blocks of 15 frames: the caret shows in frames 0 to 14, is hidden in
    // 15 to 29, and so on.
    if (focus == 1 && (game->frame_count() / 15) % 2 == 0) {
        // A caret after the text while the box has the focus, blinking twice a second.
        const rt::TextMetrics& m = game->text_metrics();
        // The text is centred, so its right edge is half its width past cx: a text 100 wide puts
        // the caret at cx + 53. In an empty box the caret stands near the left edge, clear of the
        // centred placeholder.
        const double half = text.empty() ? 0 : m.string_width(fnt_big, shown) / 2;
        const double caret_x = text.empty() ? x + 18 : cx + half + 3;
        c.set_color(rt::make_color_rgb(86, 200, 255));
        c.draw_rectangle(caret_x, cy - 12, caret_x + 2, cy + 12, false);
    }
    c.set_color(col);
    c.set_halign(h);
    c.set_valign(v);
}

bool obj_textbox::get_own(std::string_view key, rt::Value& out) const {
    if (key == "name") out = rt::Value(name);
    else if (key == "class") out = rt::Value(class_);
    else if (key == "text") out = rt::Value(text);
    else if (key == "focus") out = rt::Value(focus);
    else if (key == "crypt") out = rt::Value(crypt);
    else return false;
    return true;
}

// Text set by key is stored as given: the filter and the save timer belong to the keyboard path in
// on_step. For `focus` and `crypt` any number other than 1 becomes 0, which keeps both fields to
// the two values the other methods test for.
bool obj_textbox::set_own(std::string_view key, const rt::Value& v) {
    if (key == "name") name = v.to_string();
    else if (key == "class") class_ = v.to_string();
    else if (key == "text") text = v.to_string();
    else if (key == "focus") focus = v.to_number() == 1 ? 1 : 0;
    else if (key == "crypt") crypt = v.to_number() == 1 ? 1 : 0;
    else return false;
    return true;
}

void register_obj_textbox(rt::Game& g) {
    // The four kinds are added together, so finding the first one stands for all.
    if (g.kinds.find("obj_textbox_username") != rt::kind_none) return;
    g.kinds.add<obj_textbox_username>("obj_textbox_username");
    g.kinds.add<obj_textbox_password>("obj_textbox_password");
    g.kinds.add<obj_textbox_email>("obj_textbox_email");
    g.kinds.add<obj_textbox_planet>("obj_textbox_planet");
}

} // namespace game
