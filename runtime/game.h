// runtime/game.h
// One running game: its kind and room tables, the instance registry, input, views
// and the frame loop. Everything a game or a test needs to run is reached from here,
// so several games (several clients) can run side by side in one process.
//
// Frame order, fixed:
//   1. asynchronous events queued since the last frame (network, HTTP, dialogs)
//   2. alarms (each counts down by one; at 0 its event runs)
//   3. input sampled; mouse-pressed events of the instances under the pointer
//      (then key-pressed events, one per key that went down)
//   4. begin step, step, the built-in motion (friction, gravity, x += hspeed,
//      y += vspeed), end step; xprevious/yprevious are taken before begin step
//      then the particle systems step
//   5. collisions (kinds listed in KindInfo::collides_with)
//   6. animation end (image_index advanced by image_speed, wrapping)
//   7. draw, by depth (greater depth first, then creation order), through view 0
//   8. draw labels, by depth, in GUI coordinates over the room's picture
//   9. draw GUI, by depth, on the 1408 × 800 GUI layer
//  10. present
// Each phase visits the instances that were live when it began; an instance
// destroyed during a phase gets no further events.
// A room change asked for during a frame happens after it: room end for every
// instance, non-persistent instances removed (without their destroy event), then the
// new room's instances are created, its creation code runs, and room start runs for
// every instance. A restart removes every instance the same way, runs on_restart and
// starts again; game end runs game end for every instance and stops the frames.
#pragma once

#include "runtime/canvas.h"
#include "runtime/fonts.h"
#include "runtime/input.h"
#include "runtime/instance.h"
#include "runtime/particles.h"
#include "runtime/sprites.h"
#include "runtime/text_metrics.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct KindInfo {
    KindIndex index = kind_none;
    std::string name;
    KindIndex parent = kind_none;
    SpriteId sprite = -1;
    SpriteId mask = -1;
    bool persistent = false;
    bool visible = true;
    // Whether a peer's instance sync may create an instance of the kind. Off by default:
    // a sync names its kind by number, so any other kind (the start-up object among them)
    // could otherwise be created, and created again, by whoever sends one.
    bool syncable = false;
    double depth = 0;
    std::vector<KindIndex> collides_with;
    std::function<std::unique_ptr<Instance>()> make;
};

class KindTable {
public:
    // Registers a kind at its fixed index (index >= 0), or past every used index (index < 0).
    // The same name again replaces the kind; another kind at a taken index is refused
    // (kind_none).
    KindIndex add(KindInfo info);
    template <class T>
    KindIndex add(std::string name, KindIndex index = kind_none, KindIndex parent = kind_none) {
        KindInfo k;
        k.index = index;
        k.name = std::move(name);
        k.parent = parent;
        k.make = [] { return std::make_unique<T>(); };
        return add(std::move(k));
    }
    const KindInfo* get(KindIndex k) const;
    KindInfo* get_mut(KindIndex k);
    KindIndex find(std::string_view name) const;   // kind_none when unknown
    bool exists(KindIndex k) const { return get(k) != nullptr; }
    // Whether kind k is `ancestor` or has it as a parent, at any depth.
    bool is_a(KindIndex k, KindIndex ancestor) const;
    KindIndex size() const { return static_cast<KindIndex>(kinds_.size()); }

private:
    std::vector<std::optional<KindInfo>> kinds_;
    std::map<std::string, KindIndex, std::less<>> by_name_;
};

struct View {
    bool enabled = false;
    double x = 0, y = 0, w = 1408, h = 800;   // the room area shown
    double port_w = 1408, port_h = 800;       // its size on screen
};

struct RoomInfo {
    int index = -1;
    std::string name;
    int width = 1408, height = 800;
    int speed = 30;                   // frames per second
    Color background = c_black;
    bool draw_background = true;
    View view0;
    struct Placement { KindIndex kind; double x, y; };
    std::vector<Placement> instances;
    std::function<void(Game&)> creation_code;
};

class RoomTable {
public:
    int add(RoomInfo info);  // rooms keep the order they are added in: that is the room order
    const RoomInfo* get(int room) const;
    // For registration code that adds to a room after it was created (its instances).
    RoomInfo* get_mut(int room);
    int find(std::string_view name) const;  // -1 when unknown
    int first() const { return rooms_.empty() ? -1 : rooms_.front().index; }
    int next(int room) const;      // -1 after the last
    int previous(int room) const;  // -1 before the first
    int size() const { return static_cast<int>(rooms_.size()); }

private:
    std::vector<RoomInfo> rooms_;
};

class Platform;   // platform services (platform.h)

// State a layer above the runtime keeps for one game (the game's own context). The game
// owns it and ends it after its instances, so code holding an instance can reach it.
struct GameExtension {
    virtual ~GameExtension() = default;
};

// The event an instance is running, as code in it reads it back: the event's type and
// its number within the type. Types: 0 create, 1 destroy, 2 alarm (number: the alarm),
// 3 step (0 step, 1 begin step, 2 end step), 4 collision (the other instance's kind),
// 6 mouse (4 left, 5 right, 6 middle button pressed), 7 other (2 game start, 4 room
// start, 7 animation end, 10 + n user event n, 62 HTTP, 63 dialog, 68 networking),
// 8 draw (0, 64 the GUI layer), 9 key press (the key). Type -1 between events.
struct EventInfo {
    int type = -1;
    int number = 0;
};

class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    KindTable kinds;
    RoomTable rooms;
    Input input;
    View views[8];
    // The view the draw event is drawing through: the draw phase makes one pass, through view 0.
    int view_current() const { return 0; }
    // Where the room point (x, y) is on the GUI layer through view 0, and how many GUI
    // pixels a room pixel spans there.
    void room_to_gui(double x, double y, double& gui_x, double& gui_y) const;
    double view_scale() const;
    int gui_width = 1408, gui_height = 800;
    // Size of the window's drawing area in the coordinates mouse positions arrive in.
    int window_width = 1408, window_height = 800;
    bool debug_mode = false;
    // Code-painted sprites and the fonts; both built by the game before start().
    SpriteTable sprites;
    FontTable fonts;
    // Particle systems, stepped after the end step and drawn at their depth.
    ParticleSystems particles;
    // The background the room is cleared to; taken from the room when it is entered and
    // changeable at run time until the next room change.
    Color background_colour = c_black;
    bool background_showcolour = true;
    // Runs on game_restart() after every instance is gone and before start(), so the
    // game can rebuild its own context (globals) from scratch.
    std::function<void(Game&)> on_restart;
    // The layer above's state for this game; set once at registration, null until then.
    void set_extension(std::unique_ptr<GameExtension> e) { extension_ = std::move(e); }
    GameExtension* extension() const { return extension_.get(); }

    // Platform services (clock, random, dialogs, ini, HTTP, sockets, ...); never null
    // once start() ran: a headless game gets the test implementations.
    Platform& platform();
    void set_platform(std::unique_ptr<Platform> p);
    // The canvas the frame draws to; null draws nothing (logic-only tests).
    void set_canvas(Canvas* c) { canvas_ = c; }
    Canvas* canvas() const { return canvas_; }
    // The canvas' fonts unless a test set fixed metrics.
    const TextMetrics& text_metrics() const;
    void set_text_metrics(const TextMetrics* m) { metrics_ = m; }

    // Starts the game in the first room: its instances, its creation code, then game start
    // for all, then room start.
    void start();
    // Runs one frame in the fixed order above.
    void frame();
    // Draws the room and the GUI layer as the frame does (phases 7 to 9), without presenting:
    // the picture a modal dialog shows behind itself. Nothing steps; a call from inside a
    // draw event draws nothing.
    void draw_picture(Canvas& c);
    // The font the runtime's own dialogs are drawn in; the game sets one of its set.
    FontId dialog_font = -1;
    // The number of frames run so far.
    int64_t frame_count() const { return frames_; }
    // The number of room draws begun so far: what a draw works out once and uses for its
    // own length is keyed by it (a draw may come without a frame, as a screenshot does).
    int64_t draw_passes() const;
    bool ended() const { return ended_; }

    // Instances.
    // Null when the kind is unknown (or its instance destroyed itself in its create event).
    Instance* instance_create(double x, double y, KindIndex kind);
    Instance* instance_create(double x, double y, std::string_view kind_name) {
        return instance_create(x, y, kinds.find(kind_name));
    }
    template <class T>
    T* instance_create_as(double x, double y, KindIndex kind) {
        return dynamic_cast<T*>(instance_create(x, y, kind));
    }
    void instance_destroy(InstanceId id);       // runs the destroy event; removal after the event
    bool instance_exists(InstanceId id) const;
    Instance* instance_find(InstanceId id) const;  // null when it does not exist
    // Kind queries include children of the kind.
    int instance_number(KindIndex kind) const;
    Instance* instance_first(KindIndex kind) const;
    // Visits every live instance of the kind (and its children) in creation order;
    // instances created during the visit are not visited.
    void with(KindIndex kind, const std::function<void(Instance&)>& fn);
    void with_all(const std::function<void(Instance&)>& fn);

    // Rooms: changes take effect between frames.
    int room() const { return room_; }
    int room_width() const;
    int room_height() const;
    int room_speed() const;
    void room_goto(int room);
    void room_goto_next();
    void room_restart();
    void game_restart();   // everything rebuilt: all instances destroyed, start() again
    void game_end();       // game end events, then ended() is true
    // True once game_end() was asked for, before the frame that runs it ends: callers
    // that go on after a fatal error stop here.
    bool ending() const;

    // Asynchronous events: queued from any source, delivered at the start of the next frame
    // to every instance (the instance filters by socket / request / dialog id).
    void post_network(NetworkEvent e);
    void post_http(HttpEvent e);
    void post_dialog(DialogEvent e);

    // Collision on masks (sprite bounding boxes, or a kind's own shape).
    bool place_meeting(const Instance& self, double x, double y, KindIndex kind) const;
    Instance* instance_place(const Instance& self, double x, double y, KindIndex kind) const;
    // Whether self moved to (x, y) overlaps other's mask, as instance_place tests each one.
    bool instance_meets(const Instance& self, double x, double y, const Instance& other) const;
    Instance* instance_position(double x, double y, KindIndex kind) const;
    Instance* collision_point(double x, double y, KindIndex kind, bool notme, const Instance* self) const;
    Instance* collision_rectangle(double x1, double y1, double x2, double y2, KindIndex kind, bool notme,
                                  const Instance* self) const;
    bool position_empty(double x, double y) const;
    // Every live instance of the kind whose mask overlaps the rectangle [x1, x2] × [y1, y2]
    // (inclusive edges as the runtime's rectangles are), appended to out.
    void collision_rectangle_list(double x1, double y1, double x2, double y2, KindIndex kind, bool notme,
                                  const Instance* self, std::vector<Instance*>& out) const;

    // The event being run, and a scope that marks one for its length (events run inside
    // other events; the outer one is put back at the end).
    const EventInfo& current_event() const;
    class EventScope {
    public:
        EventScope(Game& g, int type, int number);
        ~EventScope();
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;

    private:
        friend class Game;
        EventScope(EventInfo& slot, int type, int number);
        EventInfo& slot_;
        EventInfo saved_;
    };

private:
    EventInfo& event_slot();
    // Visits live instances of the kind (and its children; kind_all: every one) until fn
    // returns false. Used by the collision queries.
    void visit_kind(KindIndex kind, const std::function<bool(Instance&)>& fn) const;

    struct Impl;
    // Declared before impl_ so it ends after the instances and the platform, as they may reach it.
    std::unique_ptr<GameExtension> extension_;
    std::unique_ptr<Impl> impl_;
    Canvas* canvas_ = nullptr;
    const TextMetrics* metrics_ = nullptr;
    int room_ = -1;
    int64_t frames_ = 0;
    bool ended_ = false;
};

} // namespace rt
