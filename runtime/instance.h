// runtime/instance.h
// The instance base of every object kind. A kind is a class deriving from Instance
// and overriding the events it has. Instances are owned by the game's registry;
// other code keeps an InstanceId and asks the registry, never a pointer kept past
// the current event.
#pragma once

#include "runtime/canvas.h"
#include "runtime/input.h"
#include "runtime/value.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <functional>
#include <unordered_map>

namespace rt {

class Game;
using InstanceId = int64_t;   // first instance is 100001, never reused in one run
using KindIndex = int;        // index in the kind table
inline constexpr InstanceId noone = -4;
inline constexpr KindIndex kind_none = -1;
// Stands for every kind in kind queries (with, instance_number, collision queries).
inline constexpr KindIndex kind_all = -3;

// Asynchronous events, delivered between frames.
struct NetworkEvent {
    enum class Type { connect, disconnect, data, non_blocking } type = Type::data;
    int socket = -1;
    std::string data;     // received bytes for Type::data
    bool succeeded = true;
};
struct HttpEvent {
    int request = -1;
    int status = 0;       // 0 done, < 0 failed
    int http_status = 0;
    std::string result;
};
struct DialogEvent {
    int dialog = -1;
    int status = 0;       // 1 accepted (OK / yes), 0 cancelled (no)
    std::string result;   // text of a text prompt
    double value = 0;     // value of a number prompt
};

class Instance {
public:
    virtual ~Instance() = default;

    // Set by the registry at creation.
    InstanceId id = 0;
    KindIndex kind = kind_none;
    Game* game = nullptr;

    // Built-in fields.
    double x = 0, y = 0, xprevious = 0, yprevious = 0, xstart = 0, ystart = 0;
    double hspeed = 0, vspeed = 0, speed = 0, direction = 0, friction = 0, gravity = 0,
           gravity_direction = 270;
    SpriteId sprite_index = -1;
    SpriteId mask_index = -1;  // -1: the sprite's own mask
    double image_index = 0, image_speed = 1, image_xscale = 1, image_yscale = 1, image_angle = 0,
           image_alpha = 1;
    Color image_blend = c_white;
    bool visible = true, persistent = false, solid = false;
    double depth = 0;
    std::array<int, 12> alarm = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    // Variables by name: the built-ins above by their names, then the kind's own
    // (a kind may publish members by overriding get_own/set_own), then free variables.
    Value get(std::string_view name) const;
    void set(std::string_view name, const Value& v);
    bool has(std::string_view name) const;
    // Looked up by string_view without building a string (transparent hash).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Value, NameHash, std::equal_to<>> vars;

    // Events, in the order the frame runs them (see game.h).
    virtual void on_create() {}
    virtual void on_destroy() {}
    virtual void on_begin_step() {}
    virtual void on_step() {}
    virtual void on_end_step() {}
    virtual void on_alarm(int index) {}
    virtual void on_draw(Canvas& c) { draw_self(c); }
    // Drawn on the screen after the room's picture and before the GUI layer, in GUI
    // coordinates: texts that belong to room points (Game::room_to_gui) but stay sharp at
    // every zoom, and under the GUI layer.
    virtual void on_draw_labels(Canvas& c) {}
    virtual void on_draw_gui(Canvas& c) {}
    virtual void on_user_event(int index) {}
    virtual void on_room_start() {}
    virtual void on_room_end() {}
    virtual void on_game_start() {}
    virtual void on_game_end() {}
    virtual void on_animation_end() {}
    virtual void on_collision(Instance& other) {}  // once per overlapping instance of a kind in collides_with
    virtual void on_async_networking(const NetworkEvent& e) {}
    virtual void on_async_http(const HttpEvent& e) {}
    virtual void on_async_dialog(const DialogEvent& e) {}
    // Mouse over the instance's mask, in room coordinates.
    virtual void on_mouse_pressed(MouseButton b) {}
    // A key went down this frame (after key mapping); runs for every instance.
    virtual void on_key_pressed(int key) {}

    // Whether the instance is still live (false from its destroy event on).
    bool alive() const { return !dead_; }
    // The mask rectangle in room coordinates, half-open: [left, right) × [top, bottom).
    // False when the instance has no mask (no sprite and no mask sprite).
    bool bbox(double& left, double& top, double& right, double& bottom) const;
    // Whether the room point (px, py) lies inside the mask (precise masks test pixels).
    bool mask_contains(double px, double py) const;

    // Draws the instance's sprite with its image fields.
    void draw_self(Canvas& c) const;
    // The built-in motion of one frame: friction, gravity, then x += hspeed, y += vspeed.
    // Whichever of speed/direction or hspeed/vspeed the game changed leads.
    void apply_motion();
    bool moving() const {
        return speed != 0 || hspeed != 0 || vspeed != 0 || gravity != 0 || speed != sync_speed_ ||
               direction != sync_direction_;
    }

protected:
    virtual bool get_own(std::string_view name, Value& out) const { return false; }
    virtual bool set_own(std::string_view name, const Value& v) { return false; }

private:
    friend class Game;
    bool dead_ = false;
    int64_t order_ = 0;   // creation order, ties depth in drawing
    // Last values the built-in motion saw, so that a change of either speed/direction
    // or hspeed/vspeed by the game is carried over to the other pair.
    double sync_speed_ = 0, sync_direction_ = 0, sync_hspeed_ = 0, sync_vspeed_ = 0;
};

} // namespace rt
