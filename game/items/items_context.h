// game/items/items_context.h
// The items layer's share of one running game: the logged-in player's inventory (store and
// hooks), the global `drag` that the inventory drawer sets every frame, and the calls up
// into the layers above (the chat panel, the covered title text). One per rt::Game, so
// several games can run side by side. It lives in the game's extension (the game's own
// context in game/players, a small one in tests), which implements ItemsExtension so this
// layer finds it without knowing the layers above.
#pragma once

#include "game/items/inventory_store.h"
#include "game/items/player_store.h"
#include "runtime/canvas.h"
#include "runtime/game.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

// Calls into the layers above; each may be empty (then nothing is shown).
struct ItemsHooks {
    // chat_add of the chat panel: shows a line only in rooms that have the panel.
    std::function<void(const std::string& line)> chat_add;
    // draw_text_cover: plain text on the cover plate, the whole centred on (x, y).
    std::function<void(rt::Canvas& c, double x, double y, std::string_view text)> draw_text_cover;
    // show_notification with the general icon (colour mark-up allowed).
    std::function<void(const std::string& text)> notify;
    // rlog_log of the remote log: log name, user, data.
    std::function<void(std::string_view log, std::string_view user, std::string_view data)> rlog;
    // The own player name (orb_self_name of the service client).
    std::function<std::string()> self_name;
    // The two copies of the gem balance that the tamper check compares with the store:
    // the HUD's copy is moved by `delta`, the global copy set to `balance`.
    std::function<void(double delta, double balance)> gems_changed;
    // Whether (x, y) of the GUI layer is on a HUD control (buttons, on-screen keys, chat
    // panel, dialogs) of the current room.
    std::function<bool(double x, double y)> hud_covers;
};

// The owner of the current left press (gui_press.h): worked out once per frame.
struct GuiPress {
    int64_t frame = -1;
    bool owned = false;
};

struct ItemsContext {
    explicit ItemsContext(rt::Game& g) : game(g) {}
    ItemsContext(const ItemsContext&) = delete;
    ItemsContext& operator=(const ItemsContext&) = delete;

    rt::Game& game;
    // The player store the inventory reads and writes; inventory.store points at it.
    std::unique_ptr<PlayerStore> player_store;
    Inventory inventory;
    ItemsHooks hooks;
    // 1 on the frames on which the drawer's handle is held, else 0; tiles ignore the held
    // button while it is 1.
    double drag = 0;
    GuiPress gui_press;
};

// What a game's extension offers this layer. Virtual, so that the game's context can offer
// other layers' states beside it.
struct ItemsExtension : virtual rt::GameExtension {
    virtual ItemsContext& items_context() = 0;
};

// The items context of a game, or null when its extension offers none.
ItemsContext* find_items_context(const rt::Game& g);

// Binds the store the inventory and the item actions use (the service client's player
// store in the game, an in-memory one in tests).
void bind_player_store(ItemsContext& items, std::unique_ptr<PlayerStore> store);

// Adds a chat line through the hook (lost where no chat panel is bound).
void chat_add(ItemsContext& items, const std::string& line);

} // namespace game
