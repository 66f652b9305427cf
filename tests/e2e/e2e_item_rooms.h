// tests/e2e/e2e_item_rooms.h
// Shared steps of the item-room stories (fuse room, quest boards, gem shop): a player of
// the whole headless game who registers, logs in again after a restart, walks the menu
// rooms by their buttons, works the drawer, presses shop cards, and takes a screenshot of
// the room.
#pragma once

#include "../support/screenshot_path.h"
#include "../support/scratch_dir.h"
#include "e2e_login_player.h"
#include "game/items/inventory_store.h"
#include "game/items/item_rooms_art.h"
#include "game/items/obj_inventory.h"
#include "game/items/obj_shop.h"
#include "game/items/shop_cards.h"
#include "game/items/safe_ini_player.h"
#include "game/players/login/login_results.h"
#include "runtime/dialogs.h"
#include "runtime/sdl_canvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace e2e_rooms {

using e2e_login::Player;

inline const char* kConfig = "[accounts]\nhash_memory_kib = 8\nhash_passes = 1\n";

struct SaveDir : test_support::ScratchDir {
    SaveDir() : ScratchDir("e2e-rooms") {}
};

using test_support::screenshot_path;

// Registers and logs in through the screen; true when rm_menu holds its drawer.
inline bool register_and_log_in(Player& p, const std::string& name, const std::string& password) {
    return e2e_login::register_and_log_in(p, name, password, name + "@planets.example") &&
           p.run_until([&] { return p.game.room() == p.ctx->rm_menu && game::inventory_drawer(p.game) != nullptr; });
}
// A later start: the name comes back from save.ini, the password is typed again.

inline bool log_in_again(Player& p, const std::string& password) {
    if (!p.at_login_screen()) return false;
    p.type_into("obj_textbox_password", password);
    p.press_continue();
    return p.run_until([&] { return p.game.room() == p.ctx->rm_menu && game::inventory_drawer(p.game) != nullptr; });
}

inline game::PlayerStore& store(Player& p) { return *p.ctx->items.inventory.store; }
inline double held(Player& p, const std::string& key) {
    return game::inventory_item_get(p.ctx->items.inventory, rt::Value(key));
}
inline void give(Player& p, const std::string& key, double n) {
    game::inventory_item_set(p.ctx->items.inventory, rt::Value(key), rt::Value(n));
}
inline double gems(Player& p) { return game::safe_ini_player_read_real(store(p), "status", "gems"); }
inline rt::ScriptedDialogs& dialogs(Player& p) { return dynamic_cast<rt::ScriptedDialogs&>(*p.game.platform().dialogs); }

// Every slot's key and count, as the store holds them.
inline std::map<std::string, double> inventory(Player& p) {
    std::map<std::string, double> out;
    for (int s = 1; s <= 100; ++s) {
        const std::string key =
            game::safe_ini_player_read_string(store(p), game::inventory_item_section, std::to_string(s));
        if (!key.empty()) out[key] = held(p, key);
    }
    return out;
}

inline void press_at(Player& p, double x, double y) {
    p.play("+1 mouse " + std::to_string(x) + " " + std::to_string(y) + "\n+2 press left\n");
}
// A left press on the middle of the first instance of a kind (of the given size).
inline void press_kind(Player& p, const char* kind, double w, double h) {
    rt::Instance* i = p.game.instance_first(p.game.kinds.find(kind));
    ASSERT_NE(i, nullptr) << kind;
    press_at(p, i->x + w / 2, i->y + h / 2);
}
// A room button (160 × 56) of the top row; the room is entered when its frame has run.
inline bool go_by_button(Player& p, const char* button, int room) {
    press_kind(p, button, 160, 56);
    return p.run_until([&] { return p.game.room() == room; }, 60);
}

// The shop cards of the current room, in the table's order; a press on one.
inline std::vector<game::obj_shop_card*> cards_here(Player& p) {
    std::vector<game::obj_shop_card*> out;
    for (const game::ShopCard& c : game::shop_cards())
        if (auto* i = dynamic_cast<game::obj_shop_card*>(p.game.instance_first(p.game.kinds.find(c.object))))
            out.push_back(i);
    return out;
}
inline void press_card(Player& p, const game::obj_shop_card& card) {
    press_at(p, card.x + game::shop_card_w / 2.0, card.y + 100);
}

inline game::obj_inventory& drawer(Player& p) { return *game::inventory_drawer(p.game); }
// Drags the handle from where it is to y, 20 pixels a frame (inside its grab area).
inline void drag_drawer(Player& p, int to) {
    const int from = static_cast<int>(drawer(p).dragPosY);
    std::string s = "+1 mouse 704 " + std::to_string(from) + "\n+2 mouse_down left\n";
    int frame = 3;
    const int step = to < from ? -20 : 20;
    for (int y = from + step; step < 0 ? y >= to : y <= to; y += step)
        s += "+" + std::to_string(frame++) + " mouse 704 " + std::to_string(y) + "\n";
    s += "+" + std::to_string(frame) + " mouse_up left\n";
    p.play(s);
}
// Selects a held item in the raised drawer by its cell.
inline void select_in_drawer(Player& p, const std::string& key) {
    const int s = game::inventory_item_find(p.ctx->items.inventory, rt::Value(key));
    ASSERT_GT(s, 0) << key;
    press_at(p, drawer(p).posX + 64 * ((s - 1) % 8) + 32, drawer(p).posY + 64 * ((s - 1) / 8) + 32);
    ASSERT_EQ(drawer(p).item, key);
}

// Draws one frame of the game into an off-screen canvas of the window's size.
struct Shot {
    explicit Shot(Player& p) : canvas(1408, 800, &p.game.sprites, &p.game.fonts) {
        p.game.set_canvas(&canvas);
        p.frame();
        p.game.set_canvas(nullptr);
    }
    rt::Color at(double x, double y) const { return canvas.pixel(static_cast<int>(x), static_cast<int>(y)); }
    // How many pixels of a rectangle are near white (texts, white art).
    int whites(double x0, double y0, double x1, double y1) const {
        int n = 0;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
                const rt::Color c = canvas.pixel(x, y);
                if (c.r > 220 && c.g > 220 && c.b > 220) ++n;
            }
        return n;
    }
    // How many distinct colours a rectangle shows (an icon shows many; an empty well few).
    int colours(double x0, double y0, double x1, double y1) const {
        std::map<int, int> seen;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
                const rt::Color c = canvas.pixel(x, y);
                ++seen[(c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16];
            }
        return static_cast<int>(seen.size());
    }
    rt::OffscreenCanvas canvas;
};

} // namespace e2e_rooms
