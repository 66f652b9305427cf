// game/players/avatars/obj_player.h
// The player's own figure on a planet. Every step it reads the movement keys, moves over
// the tiles by its gravity and collision rules (or flies through them in no-clip),
// publishes the 34 avatar variables through the service client, and respawns the player
// when the health falls below 0. It draws its bubble, figure (always the default skin:
// the chosen skin shows only to others), name tag and flag, and the PvP scores.
//
// Other code reaches the fields by name too (`target_x`, `player_health`, `message`,
// `team`, ...), as the planets layer does, which cannot include this header.
#pragma once

#include "game/players/avatars/player_drawing.h"
#include "game/players/avatars/wear_rules.h"
#include "runtime/instance.h"

#include <optional>
#include <string>

namespace game {

struct GameContext;

class obj_player final : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    // The camera: view 0 centred on the drawn figure, kept within the planet.
    void on_end_step() override;
    void on_alarm(int index) override;
    void on_draw(rt::Canvas& c) override;
    void on_draw_labels(rt::Canvas& c) override;
    void on_draw_gui(rt::Canvas& c) override;

    double player_health = 30;
    std::string username;
    std::string message;
    std::string region;
    double invisible = 0;
    double skin = 2;
    double dead = 0;
    rt::Value level = rt::Value(0.0);
    std::string team;
    double target_x = 0, target_y = 0;
    double hsp = 0, vsp = 0, grav = 1;
    double movespeed = 8, jumpspeed = 15;
    double hand_1 = -40, hand_2 = 40;
    double facing = 1, leg = 0;
    // Key states: right 0 or 1, left 0 or -1, jump 1 in the frame W went down, down -1 in
    // the frame S went down (no-clip only). They keep their values while the keys are not read.
    double right = 0, left = 0, jump = 0, down = 0;
    WearSprites wear = blank_wear();

    // The value of an avatar variable by its name (0 for a name that is none).
    rt::Value avatar_value(std::string_view name) const;

protected:
    bool get_own(std::string_view name, rt::Value& out) const override;
    bool set_own(std::string_view name, const rt::Value& v) override;

private:
    GameContext& ctx() const;
    void character_load();
    void read_keys(bool noclip);
    void move_normal();
    void move_noclip();
    // Moves target_x (or target_y) pixel by pixel towards `speed` until the next pixel is
    // taken by the group, when the move of `speed` would overlap it; returns whether it did.
    bool stop_at(double& axis, double speed, bool horizontal, rt::KindIndex group);
    void respawn();
    void apply_weapon_power();
    std::string label() const;

    std::string name_at_creation_;
    std::optional<double> worn_power_;   // the breaking power of the held item, if it has one
    double base_power_ = 0.25;           // 10 for the privileged accounts
    FigureBody body_;
    SpeechRows speech_;
};

// Registers obj_player; its sprite (the collision mask) comes from the figure art.
void register_obj_player(rt::Game& g);

// The region code the figure shows as a flag: the country of the system's locale
// ("en_GB.UTF-8" gives "GB"), "US" when it names none.
std::string device_region();

} // namespace game
