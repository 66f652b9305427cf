// game/players/menus/obj_adverts.h
// The advertising objects, over the platform's advert provider (rt::Adverts).
//
// obj_banner: while its room runs, a banner of the unit `banner_unit_id` centred
// horizontally on the display at the instance's y; removed when the room ends.
//
// obj_interstitial, the watch-an-advert button: pressed while idle, it asks the provider
// for an interstitial advert and waits (`loading` 1) with a spinner over a darkened
// screen. When the provider reports (checked each step) the advert ready it is shown, once; alarm 0 is armed
// to 30 frames every frame the provider still reports it ready, so the 30 frames count
// from when the showing ended. Alarm 0 then grants the reward: `reward` 1, the
// notification "Received`2 50 `1gems!", `loading` 0, and the next step adds 50 gems to
// the stored count. An alarm that finds no completed showing grants nothing, so one
// showing pays once. Without an advert provider the button only says that videos are
// for phones.
#pragma once

#include "runtime/instance.h"

namespace rt {
class Game;
}

namespace game {

inline constexpr double advert_reward_gems = 50;
inline constexpr int advert_reward_delay = 30;   // frames after the showing ended
inline constexpr const char* advert_reward_text = "Received`2 50 `1gems!";
inline constexpr const char* advert_unavailable_text = "Sorry, videos are only available on mobile phones!";

class obj_banner final : public rt::Instance {
public:
    void on_room_start() override;
    void on_room_end() override;
    void on_draw(rt::Canvas&) override {}
};

class obj_interstitial final : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    void on_alarm(int index) override;
    void on_mouse_pressed(rt::MouseButton b) override;
    void on_draw(rt::Canvas& c) override;
    void on_draw_gui(rt::Canvas& c) override;

    // What pressing the button does (also called by tests).
    void press();

    double loading = 0;   // 1 from the press until the reward is granted
    double reward = 0;    // 1 for one step when the reward is due
    double rot = 0;       // spinner angle, degrees
    bool shown = false;   // the advert of this press has been shown

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;

private:
    // While loading: shows the advert the provider has ready and keeps the reward waiting.
    void watch();
};

// Registers the two kinds (once per game).
void register_adverts(rt::Game& g);

} // namespace game
