// game/players/avatars/obj_other_player.h
// The avatar of another player of the session. The service client creates, moves, hides
// and destroys it and sets `player_id` and `name`; every step it copies the player's 34
// avatar variables into its fields and draws the bubble, health bar, figure in the
// player's skin, info panel, name tag and flag. A click hits in PvP and, with the editing
// tool, opens the info panel, whose trade and friend zones act on the release; F10 lists
// every avatar's display name beside its account name in the chat.
#pragma once

#include "game/players/avatars/player_drawing.h"
#include "game/players/avatars/wear_rules.h"
#include "runtime/instance.h"

#include <cstdint>
#include <string>

namespace game {

class obj_other_player final : public rt::Instance {
public:
    void on_step() override;
    void on_draw(rt::Canvas& c) override;
    void on_draw_labels(rt::Canvas& c) override;
    void on_mouse_pressed(rt::MouseButton b) override;
    void on_key_pressed(int key) override;

    int64_t player_id = 0;
    std::string name;          // the account name as the service knows it

    double player_health = 30;
    std::string username;
    std::string message;
    std::string region = "US";
    double invisible = 0;
    double skin = 2;
    rt::Value level = rt::Value("");
    double hsp = 0, vsp = 0, hand_1 = 0, hand_2 = 0, facing = 1, leg = 0, dead = 0;
    WearSprites wear = blank_wear();
    std::string tag;
    std::string team;

    double show_info = 0;
    double friend_ = 0;        // 1 when the player is in the local player's friend list

    // The rectangles of the info panel's two zones (inclusive), in room coordinates.
    bool in_trade_zone(double mx, double my) const;
    bool in_friend_zone(double mx, double my) const;
    // The name the avatar is labelled and addressed by: the one the service announced for the
    // player (its "TL_" cut), never the published `username`, which the peer picks itself.
    std::string shown_name() const;

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
    bool set_own(std::string_view key, const rt::Value& v) override;

private:
    void copy_variables();
    void release_on_panel();
    bool is_friend() const;
    FigureBody body_;
    SpeechRows speech_;
};

void register_obj_other_player(rt::Game& g);

} // namespace game
