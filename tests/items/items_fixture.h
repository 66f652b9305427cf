// tests/items/items_fixture.h
// A game with only the items layer: its items context over an in-memory player store, the
// drawer kind, and one room holding a drawer, started headless. Chat lines, refused items
// and covered titles are recorded instead of shown.
#pragma once

#include "game/items/inventory_store.h"
#include "game/items/items_context.h"
#include "game/items/obj_inventory.h"
#include "runtime/dialogs.h"
#include "runtime/game.h"
#include "runtime/platform.h"

#include <memory>
#include <string>
#include <vector>

namespace items_test {

// The game's extension when only the items layer runs.
struct Extension final : game::ItemsExtension {
    explicit Extension(rt::Game& g) : items(g) {}
    game::ItemsContext& items_context() override { return items; }
    game::ItemsContext items;
};

class ItemsGame {
public:
    ItemsGame() {
        game.set_platform(rt::make_headless_platform());
        auto ext = std::make_unique<Extension>(game);
        items = &ext->items;
        game.set_extension(std::move(ext));
        auto s = std::make_unique<game::MemoryPlayerStore>();
        store = s.get();
        game::bind_player_store(*items, std::move(s));
        items->hooks.chat_add = [this](const std::string& line) { chat.push_back(line); };
        items->hooks.draw_text_cover = [this](rt::Canvas&, double x, double y, std::string_view text) {
            titles.push_back({x, y, std::string(text)});
        };
        items->inventory.hooks.inventory_full = [this](const std::string& key) { refused.push_back(key); };
        drawer_kind = game::register_obj_inventory(game);
        rt::RoomInfo room;
        room.name = "rm_items";
        const int r = game.rooms.add(std::move(room));
        game::place_inventory_drawer(game, {r});
    }
    void start() { game.start(); }
    game::obj_inventory& drawer() { return *game::inventory_drawer(game); }

    double held(const std::string& key) { return game::inventory_item_get(items->inventory, rt::Value(key)); }
    void give(const std::string& key, double n) { game::inventory_item_set(items->inventory, rt::Value(key), n); }
    std::string stored(std::string_view section, std::string_view key) {
        return store->orb_ini_player_read(section, key).to_string();
    }
    rt::ScriptedDialogs& dialogs() { return dynamic_cast<rt::ScriptedDialogs&>(*game.platform().dialogs); }

    // A left-button release at a GUI point (the window is the GUI's size), one frame each.
    void release_at(double x, double y) {
        game.input.mouse_move(x, y);
        game.input.mouse_down(rt::MouseButton::left);
        game.frame();
        game.input.mouse_up(rt::MouseButton::left);
        game.frame();
    }
    // The centre of slot s's cell and of button b (1 Use .. 4) where the drawer is now.
    double cell_x(int s) { return drawer().posX + 64 * ((s - 1) % 8) + 32; }
    double cell_y(int s) { return drawer().posY + 64 * ((s - 1) / 8) + 32; }
    double button_x() { return drawer().posX + 592; }
    double button_y(int b) { return drawer().posY + 96 * (b - 1) + 32; }

    struct Title {
        double x, y;
        std::string text;
    };

    rt::Game game;
    game::ItemsContext* items = nullptr;
    game::MemoryPlayerStore* store = nullptr;
    rt::KindIndex drawer_kind = rt::kind_none;
    std::vector<std::string> chat, refused;
    std::vector<Title> titles;
};

} // namespace items_test
