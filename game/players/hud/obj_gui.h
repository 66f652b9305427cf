// game/players/hud/obj_gui.h
// The heads-up display of the play room: four on-screen keys (A, D, W and space, with the
// arrow keys mapped onto A, D and W, so touch, mouse and keyboard drive the same moves),
// the options button (the planet dialog), the chat button, the zoom buttons that steer the
// view's size, and the gem counter. Its buttons act and are drawn only in rm_play; the
// shadows under the block and decoration tiles are drawn wherever it stands.
#pragma once

#include "runtime/game.h"
#include "runtime/instance.h"

#include <string>
#include <string_view>

namespace game {

class obj_gui final : public rt::Instance {
public:
    void on_create() override;
    void on_destroy() override;
    // A room change removes the HUD without its destroy event: its keys go here.
    void on_room_end() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;
    void on_draw_gui(rt::Canvas& c) override;
    // `gems` by name, so code of the lower layers keeps the HUD's copy up to date.
    bool get_own(std::string_view key, rt::Value& out) const override;
    bool set_own(std::string_view key, const rt::Value& v) override;

    double mobile = 1, options = 1;
    double target_zoom_w = 800, target_zoom_h = 400;
    double zoom_min_w = 352, zoom_max_w = 1408, zoom_min_h = 176, zoom_max_h = 704;
    std::string gems;   // the gem count's shadow copy, Base64 text

    // The on-screen keys: rectangles of the GUI layer and the keys they press.
    struct Key {
        double x, y;
        int key;
    };
    static constexpr Key keys[4] = {{32, 640, 'A'}, {192, 640, 'D'}, {1248, 640, 'W'}, {1088, 576, 32}};
    static constexpr double key_size = 128;

    bool in_play_room() const;

private:
    int vkeys_[4] = {0, 0, 0, 0};
};

void register_obj_gui(rt::Game& g);

// The view height that shows room pixels square on the GUI layer for a view this wide
// (the HUD's zoom moves the width; target_zoom_h is kept beside it but the window's shape
// gives the height).
double square_view_height(const rt::Game& g, double view_w);

// Whether (x, y) of the GUI layer is on a control of the play room's HUD: its buttons and
// on-screen keys, the chat panel with its handle and field, an open options dialog or
// trade window. A press there is the HUD's, never the world's.
bool hud_covers(const rt::Game& g, double gui_x, double gui_y);

} // namespace game
