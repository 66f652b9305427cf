// game/players/hud/obj_options.h
// The three-choice dialog, opened by show_options with a name, a title and three choices.
// Its three buttons are virtual keys acting as the number-pad keys 1 to 3; pressing key n
// answers on_option (name, n) and closes the dialog. While it exists the local player's
// keys are not read.
#pragma once

#include "runtime/instance.h"

#include <string>

namespace game {

inline constexpr int vk_numpad1 = 97;   // the number-pad keys 1 to 3 are 97 to 99

class obj_options final : public rt::Instance {
public:
    void on_create() override;
    void on_destroy() override;
    void on_step() override;
    void on_draw(rt::Canvas&) override {}
    void on_draw_gui(rt::Canvas& c) override;
    void on_room_end() override;

    std::string name, title, opt1, opt2, opt3;
    double posX = 544, posY = 256;

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
    bool set_own(std::string_view key, const rt::Value& v) override;

private:
    int vkeys_[3] = {0, 0, 0};
};

void register_obj_options(rt::Game& g);

} // namespace game
