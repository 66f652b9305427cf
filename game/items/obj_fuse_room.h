// game/items/obj_fuse_room.h
// The three fuse stations of rm_fuse. Station s (1 to 3) is the Fuse button
// `obj_button_fuse` / `obj_button_fuse2` / `obj_button_fuse3`, the slots `obj_slot_{2s-1}`
// and `obj_slot_{2s}` and the result preview `obj_handle` / `obj_handle2` / `obj_handle3`.
//   - A slot holds an item key only (`item`, "" when empty); a left press on it takes the
//     drawer's item through on_slot_select (a tool or a worn item empties it).
//   - The preview shows, every frame, the recipe result of its station's two slots.
//   - The button fuses its station's pair on a left press (fuse_station), and shows frame 1
//     while the pointer is over it. Its creation empties both slots of its station.
// Presses that land on the raised inventory drawer are the drawer's, not a station's.
#pragma once

#include "runtime/game.h"
#include "runtime/instance.h"

#include <string>
#include <vector>

namespace game {

inline constexpr std::string_view fuse_button_hint = "Fuse item";

class obj_fuse_slot final : public rt::Instance {
public:
    explicit obj_fuse_slot(int n) : number(n) {}
    void on_create() override;
    void on_draw(rt::Canvas& c) override;
    void on_mouse_pressed(rt::MouseButton b) override;

    const int number;   // 1 to 6
    std::string item;

protected:
    bool get_own(std::string_view name, rt::Value& out) const override;
    bool set_own(std::string_view name, const rt::Value& v) override;
};

class obj_fuse_handle final : public rt::Instance {
public:
    explicit obj_fuse_handle(int s) : station(s) {}
    void on_create() override;
    void on_draw(rt::Canvas& c) override;

    const int station;   // 1 to 3
};

class obj_fuse_button final : public rt::Instance {
public:
    explicit obj_fuse_button(int s) : station(s) {}
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;
    void on_mouse_pressed(rt::MouseButton b) override;

    const int station;   // 1 to 3
    std::string hint;

    // The fuse of the station's pair (also called by tests); whether it fused.
    bool fuse();

protected:
    bool get_own(std::string_view name, rt::Value& out) const override;
};

// The slot kind `obj_slot_<n>`, and the station's two slots in the current room (null
// where the room lacks one).
std::string fuse_slot_kind(int n);
obj_fuse_slot* fuse_slot(const rt::Game& g, int n);

// Registers the twelve kinds and their pictures (once per game).
void register_fuse_room(rt::Game& g);
// The instances rm_fuse places: three stations in a column on the left, clear of where
// the raised drawer covers the room.
std::vector<rt::RoomInfo::Placement> fuse_room_instances(const rt::Game& g);

// Where station s (1 to 3) stands: its first slot's top-left corner.
namespace fuse_layout {
inline constexpr double left = 24, top = 136, pitch = 196;
inline constexpr double second_dx = 100, handle_dx = 228, button_dy = 104, button_dx = 60;
} // namespace fuse_layout

} // namespace game
