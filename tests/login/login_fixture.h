// tests/login/login_fixture.h
// A game registered as `planets` registers it, started headless with no service (the
// port refuses), its save folder a fresh temporary folder, and the login screen's service
// seam replaced by a fake that records what the screen sends and answers as told.
#pragma once

#include "game/items/player_store.h"
#include "game/players/core/game_context.h"
#include "game/players/login/login_art.h"
#include "game/players/login/login_backend.h"
#include "game/players/login/login_screen.h"
#include "game/players/login/obj_button_login.h"
#include "game/players/login/obj_checkbox_no_account.h"
#include "game/players/login/obj_notification.h"
#include "game/players/login/obj_textbox.h"
#include "runtime/game.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace login_test {

// Requests are only recorded in sent, and no answer script is run here. The public fields below
// are the answers: a test sets them before the screen asks.
class FakeBackend final : public game::LoginBackend {
public:
    // A login leaves password_again and email empty. The script is kept so that a test can see
    // which one was to receive the answer.
    struct Sent {
        std::string kind;   // "login" or "register"
        std::string user, password, password_again, email;
        service::ScriptRef script;
    };
    // The name changes at once, before any answer, so own_name() already returns the user
    // afterwards. Registering leaves the name as it was.
    void login(const std::string& user, const std::string& password, service::ScriptRef script) override {
        sent.push_back({"login", user, password, "", "", script});
        name = user;
    }
    void register_account(const std::string& user, const std::string& password, const std::string& again,
                          const std::string& email, service::ScriptRef script) override {
        sent.push_back({"register", user, password, again, email, script});
    }
    bool connected() const override { return is_connected; }
    void logout() override { ++logouts; }
    // A missing key reads as an empty string, the same as a stored empty value; game_exists()
    // tells the two apart. Reading, testing and writing must build the key with the same function
    // to meet in one entry.
    rt::Value game_read(std::string_view section, std::string_view key) const override {
        const auto it = game_store.find(game::player_store_key(section, key));
        return it == game_store.end() ? rt::Value("") : it->second;
    }
    bool game_exists(std::string_view section, std::string_view key) const override {
        return game_store.count(game::player_store_key(section, key)) > 0;
    }
    void game_write(std::string_view section, std::string_view key, const rt::Value& v) override {
        game_store[game::player_store_key(section, key)] = v;
    }
    std::string own_name() const override { return name; }
    void set_own_name(const std::string& n) override { name = n; }
    int64_t own_id() const override { return id; }
    int admin_rights() const override { return rights; }
    bool check_ban() override { return banned; }
    game::PlayerStore& player_store() override { return store; }

    std::vector<Sent> sent;
    bool is_connected = true;
    int logouts = 0;
    std::map<std::string, rt::Value> game_store;
    std::string name;
    int64_t id = 7;
    int rights = 0;
    bool banned = false;
    game::MemoryPlayerStore store;
};

// A file that cannot be opened gives an empty string, not an error.
inline std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LoginGame : public test_support::HeadlessGame {
public:
    explicit LoginGame(bool with_canvas = false, const std::string& save_ini = "") : HeadlessGame("login") {
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the game starts.
        if (!save_ini.empty()) std::ofstream(dir() + "/save.ini") << save_ini;
        register_planets();
        // The swap comes after registration, which provides the login screen, and before start(),
        // so that the started game meets the fake. The raw pointer is taken before the move
        // empties f.
        auto f = std::make_unique<FakeBackend>();
        fake = f.get();
        game::find_login_screen(game)->backend = std::move(f);
        start(with_canvas);
        // Runs at most five frames to reach the login room and returns even if it was not reached.
        for (int i = 0; i < 5 && game.room() != ctx->rm_login; ++i) frame();
    }

    // A press and release of the left button at a room point (the login room has no view).
    void click(double x, double y) {
        game.input.mouse_move(x, y);
        game.input.mouse_down(rt::MouseButton::left);
        frame();
        game.input.mouse_up(rt::MouseButton::left);
        frame();
    }
    template <class T>
    T* first(const char* kind) {
        // Gives null when the first instance of the kind is not a T, so a wrong type shows up as a
        // null pointer.
        return dynamic_cast<T*>(game.instance_first(game.kinds.find(kind)));
    }
    game::obj_textbox* box(const char* kind) { return first<game::obj_textbox>(kind); }
    game::obj_button_login* button() { return first<game::obj_button_login>("obj_button_login"); }
    game::obj_checkbox_no_account* checkbox() {
        return first<game::obj_checkbox_no_account>("obj_checkbox_no_account");
    }
    game::obj_notification* notification() { return first<game::obj_notification>("obj_notification"); }
    // The offset counts from the instance's own position. The instance is dereferenced, so it must
    // exist.
    void click_on(rt::Instance* i, double dx = 10, double dy = 10) { click(i->x + dx, i->y + dy); }
    // Focuses the box and types the text into it, one frame.
    void type_into(const char* kind, const std::string& text) {
        // The click takes two frames, and the text is queued only after them, when the box has had
        // its chance to take the focus.
        click_on(box(kind));
        game.input.type_text(text);
        frame();
    }
    void press_enter() {
        game.input.key_down(rt::vk::enter);
        frame();
        game.input.key_up(rt::vk::enter);
        frame();
    }
    std::string save_ini() const { return read_file(dir() + "/save.ini"); }
    // Opens the file anew on each call, so it sees what the game has written so far. The
    // "<missing>" result keeps an absent key apart from one saved empty.
    std::string saved(const std::string& key) const {
        rt::IniFile ini;
        ini.open(dir() + "/save.ini");
        return ini.key_exists("textbox_input", key) ? ini.read_string("textbox_input", key, "") : "<missing>";
    }

    // Not owned: the login screen's backend pointer owns the object, so this one is valid only
    // while that backend stays in place.
    FakeBackend* fake = nullptr;
};

} // namespace login_test
