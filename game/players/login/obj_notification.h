// game/players/login/obj_notification.h
// The sliding notification: a toast at the top left of the GUI layer with an icon and a
// colour-marked text. show_notification sets both and arms alarm 0; the toast slides in,
// stays 180 frames from its latest start, and slides out. A notification that arrives
// while another is shown replaces it at once.
//
// One instance serves the whole run: it is persistent, so a notification raised just
// before a room change ("Logged in successfully!" on the way to rm_menu) is still seen in
// the next room; a second one placed by a room removes itself.
#pragma once

#include "runtime/canvas.h"
#include "runtime/instance.h"

#include <string>
#include <string_view>

namespace rt {
class Game;
}

namespace game {

// The icon roles of notifications.
enum class NotificationIcon { general, form, reward, tool, default_ };
// The sprite of a role's icon (the general icon is sprite 465).
rt::SpriteId notification_icon(const rt::Game& g, NotificationIcon role);

class obj_notification final : public rt::Instance {
public:
    void on_create() override;
    void on_alarm(int index) override;
    void on_draw(rt::Canvas&) override {}
    void on_draw_gui(rt::Canvas& c) override;

    rt::SpriteId icon = -1;
    std::string text = "Notification";
    rt::FontId font = 0;
    double width = 0;        // 128 + the width of the text without colour codes
    double pos = 0;          // left edge on the GUI layer
    double target_pos = 0;   // 0 shown, -width hidden

private:
    double measure() const;
};

// Shows the text with the icon from the next frame on, when a notification object exists;
// otherwise nothing.
void show_notification(rt::Game& g, rt::SpriteId icon, std::string_view text);
void show_notification(rt::Game& g, NotificationIcon role, std::string_view text);

// Registers the kind (once per game).
void register_obj_notification(rt::Game& g);

} // namespace game
