// game/players/login/obj_textbox.h
// The text boxes of the login screen (user name, password, e-mail) and of the menu room
// (planet name). A box takes the focus when the left button is pressed on it and hands
// its text to the on-screen keyboard; while it has the focus, each change of the
// keyboard's text is filtered into the box's text and arms a 30-frame save timer, so
// save.ini gets the text 30 frames after the last change. The password is never saved.
// A box whose room ends (a room change, a restart, the game's end) while its timer runs
// writes its text at once,
// so a text typed just before Continue is not lost.
//
// save.ini, section `textbox_input`, one key per box (its `class`): username, password
// (read only), email, planet. A box reads its key when it is created.
#pragma once

#include "runtime/instance.h"

#include <string>
#include <string_view>

namespace rt {
class Game;
}

namespace game {

inline constexpr std::string_view textbox_section = "textbox_input";
inline constexpr int textbox_save_frames = 30;

class obj_textbox : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    void on_alarm(int index) override;
    void on_room_end() override;
    void on_game_end() override;
    void on_draw(rt::Canvas& c) override;

    std::string name;     // placeholder shown while the box is empty
    std::string class_;   // its key in save.ini
    std::string text;
    int focus = 0;
    int crypt = 0;        // 1: shown as asterisks

    // The box's filter over the keyboard's text.
    virtual std::string filter(const std::string& keyboard_text) const = 0;
    // Whether the box writes its text to save.ini.
    virtual bool saves() const { return true; }
    // What the box shows for its text (the last 11 characters, or up to 10 asterisks).
    std::string shown_text() const;

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
    bool set_own(std::string_view key, const rt::Value& v) override;
};

class obj_textbox_username final : public obj_textbox {
public:
    obj_textbox_username();
    std::string filter(const std::string& keyboard_text) const override;
};
class obj_textbox_password final : public obj_textbox {
public:
    obj_textbox_password();
    std::string filter(const std::string& keyboard_text) const override;
    bool saves() const override { return false; }
};
class obj_textbox_email final : public obj_textbox {
public:
    obj_textbox_email();
    std::string filter(const std::string& keyboard_text) const override;
};
class obj_textbox_planet final : public obj_textbox {
public:
    obj_textbox_planet();
    std::string filter(const std::string& keyboard_text) const override;
};

// The filters, as free functions for the boxes and their tests.
std::string textbox_filter_username(const std::string& s);   // "#" removed, then the first 10 characters
std::string textbox_filter_password(const std::string& s);   // "#" removed
std::string textbox_filter_email(const std::string& s);      // "#" removed
std::string textbox_filter_planet(const std::string& s);     // the first 15 characters, then letters and digits

// The path of the game's save.ini.
std::string save_ini_path(rt::Game& g);
// The text of the first box of the kind (by kind name); "" when there is none.
std::string textbox_text(const rt::Game& g, std::string_view kind_name);

// Registers the four kinds (once per game).
void register_obj_textbox(rt::Game& g);

} // namespace game
