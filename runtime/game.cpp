// runtime/game.cpp: the instance registry, the frame loop and room changes.
#include "runtime/game.h"
#include "runtime/platform.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <variant>

namespace rt {

using AsyncEvent = std::variant<NetworkEvent, HttpEvent, DialogEvent>;

// Holds the instance registry and the state of the frame loop. The vector all owns the instances,
// while by_kind, by_id and draw_order point into it. Destroying an instance marks it dead and
// drops its id but frees nothing, so pointers held by a running visit stay good until sweep, which
// therefore runs between phases and not within one. Asynchronous events collect in a locked queue
// that the frame empties. Requests to end, restart or change room are only noted when made and
// carried out after the frame.
struct Game::Impl {
    std::unique_ptr<Platform> platform;
    // Every instance in creation order; destroyed ones stay (marked) until the next sweep.
    std::vector<std::unique_ptr<Instance>> all;
    // Indexed by an instance's exact kind, in creation order. It grows when an instance is made,
    // so a kind without instances may lie past its end; readers check the size first.
    std::vector<std::vector<Instance*>> by_kind;
    // Holds live instances only: ids are dropped at once, before the sweep frees the object.
    std::unordered_map<InstanceId, Instance*> by_id;
    // Neither counter goes back on a restart, so an old id never comes to mean a newer instance.
    InstanceId next_id = 100001;
    int64_t next_order = 0;
    bool need_sweep = false;
    int64_t draw_passes = 0;

    // Guards async_in alone; async_now belongs to the frame and is read without the lock.
    std::mutex async_mu;
    std::vector<AsyncEvent> async_in, async_now;

    int pending_room = -1;
    bool pending_restart = false, pending_end = false, in_frame = false, started = false;
    bool drawing = false;   // inside the draw phases (a dialog's picture is not drawn again)

    // Every live instance sorted for drawing; rebuilt when instances come or go, and
    // re-sorted only when a depth changed, so a steady frame costs one pass.
    std::vector<Instance*> draw_order;
    // Must be set before instances are freed, as draw_order keeps plain pointers from frame to
    // frame.
    bool draw_order_stale = true;
    std::vector<const ParticleSystem*> systems_by_depth;   // reused every frame
    SurfaceId view_surface = -1;   // the room's picture while view 0 is zoomed (see draw)
    // Kinds that count as each kind (itself and its descendants), rebuilt when kinds are added.
    std::vector<std::vector<KindIndex>> family;
    // The number of kinds the table was built for; a different count triggers the rebuild.
    KindIndex family_for = -1;

    // If kind 1 descends from kind 0, the entry for 0 is {0, 1} and for 1 it is {1}. A kind
    // outside the table, negative ones included, gets an empty list.
    const std::vector<KindIndex>& family_of(const KindTable& kinds, KindIndex k) {
        if (family_for != kinds.size()) {
            family.assign(static_cast<size_t>(kinds.size()), {});
            for (KindIndex a = 0; a < kinds.size(); ++a)
                for (KindIndex j = 0; j < kinds.size(); ++j)
                    if (kinds.exists(j) && kinds.is_a(j, a)) family[static_cast<size_t>(a)].push_back(j);
            family_for = kinds.size();
        }
        static const std::vector<KindIndex> none;
        if (k < 0 || k >= static_cast<KindIndex>(family.size())) return none;
        return family[static_cast<size_t>(k)];
    }

    void sweep() {
        if (!need_sweep) return;
        need_sweep = false;
        draw_order_stale = true;
        // The kind lists are purged before all, because the test reads the instances that the
        // erase below frees.
        for (auto& list : by_kind)
            list.erase(std::remove_if(list.begin(), list.end(), [](Instance* i) { return !i->alive(); }), list.end());
        all.erase(std::remove_if(all.begin(), all.end(), [](const std::unique_ptr<Instance>& i) { return !i->alive(); }),
                  all.end());
    }

    // Visits the instances in the registry when the visit began that are still alive;
    // ones created during the visit wait for the next phase.
    template <class Fn>
    void each_live(Fn&& fn) {
        // Visits by index and a fixed count, since a handler may create instances and make the
        // vector move its storage. The instances themselves do not move.
        const size_t n = all.size();
        for (size_t i = 0; i < n; ++i) {
            Instance* p = all[i].get();
            if (p->alive()) fn(*p);
        }
    }

    // The event being run (Game::current_event).
    EventInfo event;

    // The frame's phases, in the order Game::frame runs them (game.h).
    void deliver_async_events(Game& g);
    void run_alarms();
    void sample_input(Game& g);
    void run_steps(ParticleSystems& particles);
    void run_collisions(const KindTable& kinds);
    void run_animation(const SpriteTable& sprites);
    void draw(Game& g, Canvas& c);
    // What a frame asked for, done after it.
    void end_game(Game& g);
    void restart_game(Game& g);
    void change_room(Game& g);
};

Game::Game() : impl_(std::make_unique<Impl>()) {}

const EventInfo& Game::current_event() const { return impl_->event; }
int64_t Game::draw_passes() const { return impl_->draw_passes; }
EventInfo& Game::event_slot() { return impl_->event; }
Game::EventScope::EventScope(Game& g, int type, int number) : EventScope(g.event_slot(), type, number) {}
// Events nest: a step handler that creates an instance runs the create event inside its own.
// Saving the outer event here and restoring it in the destructor lets current_event be right again
// afterwards.
Game::EventScope::EventScope(EventInfo& slot, int type, int number) : slot_(slot), saved_(slot) {
    slot_ = {type, number};
}
Game::EventScope::~EventScope() { slot_ = saved_; }

// The indexes are emptied before the instances they point to, and the instances go while the rest
// of the Game still exists.
Game::~Game() {
    impl_->by_id.clear();
    impl_->by_kind.clear();
    impl_->all.clear();
}

// Makes the headless platform on first need if none was set. A later set_platform destroys it, so
// do not keep the reference across that call.
Platform& Game::platform() {
    if (!impl_->platform) impl_->platform = make_headless_platform();
    return *impl_->platform;
}

void Game::set_platform(std::unique_ptr<Platform> p) { impl_->platform = std::move(p); }

const TextMetrics& Game::text_metrics() const { return metrics_ ? *metrics_ : static_cast<const TextMetrics&>(fonts); }

// ---- instances ----

Instance* Game::instance_create(double x, double y, KindIndex kind) {
    // An unknown kind, or one without a make function, gives null and leaves the registry
    // unchanged.
    const KindInfo* info = kinds.get(kind);
    if (!info || !info->make) return nullptr;
    std::unique_ptr<Instance> inst = info->make();
    if (!inst) return nullptr;
    Instance* p = inst.get();
    p->id = impl_->next_id++;
    p->kind = kind;
    p->game = this;
    // Filled in before on_create, so the handler sees a complete instance and its own changes to
    // these values last.
    p->x = p->xstart = p->xprevious = x;
    p->y = p->ystart = p->yprevious = y;
    p->sprite_index = info->sprite;
    p->mask_index = info->mask;
    p->persistent = info->persistent;
    p->visible = info->visible;
    p->depth = info->depth;
    p->order_ = impl_->next_order++;
    // Registered before on_create runs, so the handler can already find the instance by id or
    // kind, and can destroy it.
    impl_->all.push_back(std::move(inst));
    if (static_cast<size_t>(kind) >= impl_->by_kind.size()) impl_->by_kind.resize(static_cast<size_t>(kind) + 1);
    impl_->by_kind[static_cast<size_t>(kind)].push_back(p);
    impl_->by_id.emplace(p->id, p);
    impl_->draw_order_stale = true;
    {
        const EventScope m(impl_->event, 0, 0);
        p->on_create();
    }
    // An instance that destroyed itself in on_create is reported as null, though its memory lasts
    // until the sweep.
    return p->alive() ? p : nullptr;
}

void Game::instance_destroy(InstanceId id) {
    auto it = impl_->by_id.find(id);
    if (it == impl_->by_id.end()) return;
    Instance* p = it->second;
    // The id goes before on_destroy runs, so a second destroy from inside the handler finds
    // nothing and the event runs once.
    impl_->by_id.erase(it);
    p->dead_ = true;
    impl_->need_sweep = true;
    const EventScope m(impl_->event, 1, 0);
    p->on_destroy();
}

bool Game::instance_exists(InstanceId id) const { return impl_->by_id.count(id) != 0; }

// The pointer is good until the sweep that follows the instance's destruction; keep the id to
// refer to it over several frames.
Instance* Game::instance_find(InstanceId id) const {
    auto it = impl_->by_id.find(id);
    return it == impl_->by_id.end() ? nullptr : it->second;
}

int Game::instance_number(KindIndex kind) const {
    int n = 0;
    // Destroyed instances stay in the lists until the sweep, so they are skipped here by adding
    // alive() as 0 or 1.
    if (kind == kind_all) {
        for (const auto& i : impl_->all) n += i->alive();
        return n;
    }
    for (KindIndex k : impl_->family_of(kinds, kind)) {
        if (static_cast<size_t>(k) >= impl_->by_kind.size()) continue;
        for (Instance* i : impl_->by_kind[static_cast<size_t>(k)]) n += i->alive();
    }
    return n;
}

Instance* Game::instance_first(KindIndex kind) const {
    if (kind == kind_all) {
        for (const auto& i : impl_->all)
            if (i->alive()) return i.get();
        return nullptr;
    }
    // The oldest live instance of the family. Each kind's list is in creation order, so its first
    // live entry is enough: with orders 5 and 9 in one list and 3 in another, only 5 and 3 are
    // compared, and 3 wins.
    Instance* best = nullptr;
    for (KindIndex k : impl_->family_of(kinds, kind)) {
        if (static_cast<size_t>(k) >= impl_->by_kind.size()) continue;
        for (Instance* i : impl_->by_kind[static_cast<size_t>(k)])
            if (i->alive()) {
                if (!best || i->order_ < best->order_) best = i;
                break;
            }
    }
    return best;
}

void Game::with(KindIndex kind, const std::function<void(Instance&)>& fn) {
    if (kind == kind_all) return with_all(fn);
    const auto& fam = impl_->family_of(kinds, kind);
    // A kind without descendants needs only its own list. The list is looked up afresh at each
    // step because fn may create instances and so resize by_kind.
    if (fam.size() == 1) {
        const size_t k = static_cast<size_t>(fam[0]);
        if (k >= impl_->by_kind.size()) return;
        const size_t n = impl_->by_kind[k].size();
        for (size_t i = 0; i < n; ++i) {
            Instance* p = impl_->by_kind[k][i];
            if (p->alive()) fn(*p);
        }
        return;
    }
    // With several kinds the whole registry is walked, which keeps creation order across them;
    // going list by list would group instances by kind.
    const size_t n = impl_->all.size();
    for (size_t i = 0; i < n; ++i) {
        Instance* p = impl_->all[i].get();
        if (p->alive() && std::find(fam.begin(), fam.end(), p->kind) != fam.end()) fn(*p);
    }
}

void Game::with_all(const std::function<void(Instance&)>& fn) {
    const size_t n = impl_->all.size();
    for (size_t i = 0; i < n; ++i) {
        Instance* p = impl_->all[i].get();
        if (p->alive()) fn(*p);
    }
}

// ---- asynchronous events ----

void Game::post_network(NetworkEvent e) {
    // The lock lets events be posted from another thread. They wait in async_in until the next
    // delivery phase.
    std::lock_guard<std::mutex> lock(impl_->async_mu);
    impl_->async_in.emplace_back(std::move(e));
}
void Game::post_http(HttpEvent e) {
    std::lock_guard<std::mutex> lock(impl_->async_mu);
    impl_->async_in.emplace_back(std::move(e));
}
void Game::post_dialog(DialogEvent e) {
    std::lock_guard<std::mutex> lock(impl_->async_mu);
    impl_->async_in.emplace_back(std::move(e));
}

// ---- rooms ----

int Game::room_width() const {
    const RoomInfo* r = rooms.get(room_);
    return r ? r->width : 0;
}
int Game::room_height() const {
    const RoomInfo* r = rooms.get(room_);
    return r ? r->height : 0;
}
int Game::room_speed() const {
    const RoomInfo* r = rooms.get(room_);
    return r ? r->speed : 30;
}
void Game::room_goto(int room) {
    // An unknown room is ignored. The change waits until the frame is over, and of several
    // requests in one frame the last one counts.
    if (rooms.get(room)) impl_->pending_room = room;
}
void Game::room_goto_next() { room_goto(rooms.next(room_)); }
// change_room does not compare the target with the current room, so going to the same one rebuilds
// it; persistent instances stay.
void Game::room_restart() { room_goto(room_); }
void Game::game_restart() { impl_->pending_restart = true; }
void Game::game_end() { impl_->pending_end = true; }
bool Game::ending() const { return ended_ || impl_->pending_end; }

namespace {

// View and background are set before the instances are made, so create handlers see the new room's
// values; the creation code runs last and can find the instances.
void enter_room_instances(Game& g, const RoomInfo& r) {
    g.views[0] = r.view0;
    g.background_colour = r.background;
    g.background_showcolour = r.draw_background;
    for (const auto& p : r.instances) g.instance_create(p.x, p.y, p.kind);
    if (r.creation_code) r.creation_code(g);
}

} // namespace

void Game::start() {
    // Called for its side effect: it makes sure a platform exists before handlers run.
    platform();
    ended_ = false;
    impl_->started = true;
    room_ = rooms.first();
    const RoomInfo* r = rooms.get(room_);
    if (!r) return;
    // All create events come before the first game start event, and all game start events before
    // the first room start, so these handlers can rely on the room's instances being there.
    enter_room_instances(*this, *r);
    {
        const EventScope m(impl_->event, 7, 2);
        with_all([](Instance& i) { i.on_game_start(); });
    }
    {
        const EventScope m(impl_->event, 7, 4);
        with_all([](Instance& i) { i.on_room_start(); });
    }
    impl_->sweep();
}

// ---- the frame ----

namespace {

bool boxes_overlap(const Instance& a, const Instance& b) {
    double al, at, ar, ab, bl, bt, br, bb;
    // An instance without a box never overlaps. The comparisons are strict, so boxes spanning 0 to
    // 10 and 10 to 20 only touch and do not count.
    if (!a.bbox(al, at, ar, ab) || !b.bbox(bl, bt, br, bb)) return false;
    return al < br && bl < ar && at < bb && bt < ab;
}

} // namespace

// ---- the frame's phases ----

void Game::Impl::deliver_async_events(Game& g) {
    Platform& plat = g.platform();
    // Polled before the queue is taken, so what these post right now is delivered in this same
    // frame.
    if (plat.sockets) plat.sockets->poll(g);
    if (plat.http) plat.http->poll(g);
    if (plat.dialogs) plat.dialogs->poll(g);
    {
        std::lock_guard<std::mutex> lock(async_mu);
        // Only the swap happens under the lock. Handlers run without it and may post events of
        // their own, which land in async_in and wait for the next frame.
        async_now.swap(async_in);
    }
    for (const AsyncEvent& e : async_now) {
        const EventScope m(event, 7, std::holds_alternative<NetworkEvent>(e) ? 68 : std::holds_alternative<HttpEvent>(e) ? 62 : 63);
        // One event reaches all live instances before the next begins, so an instance made by the
        // first event's handlers does receive the second.
        each_live([&e](Instance& p) {
            if (auto* ne = std::get_if<NetworkEvent>(&e)) p.on_async_networking(*ne);
            else if (auto* he = std::get_if<HttpEvent>(&e)) p.on_async_http(*he);
            else if (auto* de = std::get_if<DialogEvent>(&e)) p.on_async_dialog(*de);
        });
    }
    async_now.clear();
}

void Game::Impl::run_alarms() {
    each_live([this](Instance& p) {
        // An alarm may destroy its instance, and the remaining alarms must then not run.
        for (int a = 0; a < 12 && p.alive(); ++a) {
            int& al = p.alarm[static_cast<size_t>(a)];
            // An alarm of 3 fires on the third pass: 2, 1, 0. It is set to -1 before the handler,
            // so a new value the handler sets is kept.
            if (al > 0 && --al == 0) {
                al = -1;
                const EventScope m(event, 2, a);
                p.on_alarm(a);
            } else if (al == 0) {
                // An alarm set to 0 is switched off without running its event.
                al = -1;
            }
        }
    });
}

void Game::Impl::sample_input(Game& g) {
    Input& input = g.input;
    input.gather();
    const double wx = input.window_mouse_x, wy = input.window_mouse_y;
    // Scales window pixels to GUI units: with a GUI 960 wide in a window of 1920, a pointer at 400
    // becomes 200. A window without size keeps the factor 1.
    const double sx = g.window_width > 0 ? static_cast<double>(g.gui_width) / g.window_width : 1;
    const double sy = g.window_height > 0 ? static_cast<double>(g.gui_height) / g.window_height : 1;
    input.gui_mouse_x = wx * sx;
    input.gui_mouse_y = wy * sy;
    const View& v = g.views[0];
    if (v.enabled && g.window_width > 0 && g.window_height > 0) {
        // A view at x 100 and 640 wide in a 1280 window puts a pointer at 640 on room position 100
        // + 640 * 640 / 1280 = 420.
        input.mouse_x = v.x + wx * v.w / g.window_width;
        input.mouse_y = v.y + wy * v.h / g.window_height;
    } else {
        input.mouse_x = wx;
        input.mouse_y = wy;
    }
    input.begin_frame();
    for (MouseButton b : {MouseButton::left, MouseButton::right, MouseButton::middle}) {
        if (!input.mouse_check_button_pressed(b)) continue;
        const EventScope m(event, 6, b == MouseButton::left ? 4 : b == MouseButton::right ? 5 : 6);
        // The press goes to every live instance whose mask holds the point, not just the one drawn
        // on top.
        each_live([&input, b](Instance& p) {
            if (p.mask_contains(input.mouse_x, input.mouse_y)) p.on_mouse_pressed(b);
        });
    }
    if (input.keyboard_check_pressed(vk::anykey)) {
        for (int k = 2; k < 256; ++k)
            if (input.keyboard_check_pressed(k)) {
                const EventScope m(event, 9, k);
                each_live([k](Instance& i) { i.on_key_pressed(k); });
            }
    }
}

void Game::Impl::run_steps(ParticleSystems& particles) {
    // Old positions are stored for all instances before the first step handler runs, so a handler
    // that looks at another instance finds this frame's starting point there.
    each_live([](Instance& p) {
        p.xprevious = p.x;
        p.yprevious = p.y;
    });
    {
        const EventScope m(event, 3, 1);
        each_live([](Instance& p) { p.on_begin_step(); });
    }
    {
        const EventScope m(event, 3, 0);
        each_live([](Instance& p) { p.on_step(); });
    }
    // Motion comes between step and end step: a speed set in on_step acts in this frame, and
    // on_end_step sees the moved position.
    each_live([](Instance& p) {
        if (p.moving()) p.apply_motion();
    });
    const EventScope m(event, 3, 2);
    each_live([](Instance& p) { p.on_end_step(); });
    particles.step_all();
}

void Game::Impl::run_collisions(const KindTable& kinds) {
    each_live([this, &kinds](Instance& p) {
        const KindInfo* info = kinds.get(p.kind);
        if (!info) return;
        for (KindIndex other_kind : info->collides_with) {
            // Naming a kind covers its descendants. The event goes to p alone; the other instance
            // gets one only if its own kind lists p's kind or an ancestor of it.
            for (KindIndex k : family_of(kinds, other_kind)) {
                if (static_cast<size_t>(k) >= by_kind.size()) continue;
                auto& list = by_kind[static_cast<size_t>(k)];
                const size_t ln = list.size();
                for (size_t j = 0; j < ln && p.alive(); ++j) {
                    Instance* o = list[j];
                    // Boxes are read at this moment, so a move made by an earlier collision
                    // handler counts for the pairs still to come.
                    if (o != &p && o->alive() && boxes_overlap(p, *o)) {
                        // The event number is the other's exact kind, not the ancestor named in
                        // collides_with.
                        const EventScope m(event, 4, o->kind);
                        p.on_collision(*o);
                    }
                }
            }
        }
    });
}

void Game::Impl::run_animation(const SpriteTable& sprites) {
    each_live([this, &sprites](Instance& p) {
        if (p.image_speed == 0) return;
        const int frames = sprites.frame_count(p.sprite_index);
        if (frames <= 0) return;
        p.image_index += p.image_speed;
        bool ended = false;
        // With 4 frames, 3.5 plus a speed of 1 makes 4.5, which wraps to 0.5; the fraction is kept
        // so the pace stays even.
        if (p.image_index >= frames) {
            p.image_index = std::fmod(p.image_index, frames);
            ended = true;
        } else if (p.image_index < 0) {
            // Backwards, 0.2 minus 0.5 is -0.3 and becomes 3.7. Exactly -4 would give 4, one past
            // the last frame, so the next line turns that into 0.
            p.image_index = std::fmod(p.image_index, frames) + frames;
            if (p.image_index >= frames) p.image_index = 0;
            ended = true;
        }
        // Reported after wrapping, so a handler can choose another image_index and it stays.
        if (ended) {
            const EventScope m(event, 7, 7);
            p.on_animation_end();
        }
    });
}

void Game::Impl::draw(Game& g, Canvas& c) {
    ++draw_passes;
    auto& order = draw_order;
    if (draw_order_stale) {
        order.clear();
        for (const auto& p : all)
            if (p->alive()) order.push_back(p.get());
        draw_order_stale = false;
    }
    // Greater depth is drawn first and so lies behind; at equal depth the older instance comes
    // first. The creation order is unique, so there are no ties for the sort to settle by chance.
    const auto before = [](const Instance* a, const Instance* b) {
        return a->depth != b->depth ? a->depth > b->depth : a->order_ < b->order_;
    };
    if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
    if (g.rooms.get(g.room_) && g.background_showcolour) c.clear(g.background_colour);
    const View& v = g.views[0];
    // A view of another size than the canvas is drawn on a surface and stretched over the
    // canvas, so that zooming the view zooms the picture (mouse positions map through the
    // view the same way). One surface serves every size: it grows to the largest view
    // asked for and each frame uses its top-left part, so zooming allocates nothing.
    const int canvas_w = c.width(), canvas_h = c.height();
    const int view_w = static_cast<int>(std::lround(v.w)), view_h = static_cast<int>(std::lround(v.h));
    const bool zoomed = v.enabled && view_w >= 1 && view_h >= 1 && (view_w != canvas_w || view_h != canvas_h);
    if (zoomed) {
        const int have_w = c.surface_exists(view_surface) ? c.surface_get_width(view_surface) : 0;
        const int have_h = c.surface_exists(view_surface) ? c.surface_get_height(view_surface) : 0;
        if (view_w > have_w || view_h > have_h) {
            if (c.surface_exists(view_surface)) c.surface_free(view_surface);
            // Takes the largest of view, old surface and canvas on each side: a 700 by 700 view
            // with an 800 by 600 surface and a 640 by 480 canvas gives 800 by 700.
            view_surface = c.surface_create(std::max({view_w, have_w, canvas_w}), std::max({view_h, have_h, canvas_h}));
        }
        // The clear uses alpha 0 when the room shows no background, so the canvas shows through.
        // If the surface cannot be drawn on, the picture goes straight to the canvas at its plain
        // size.
        if (c.surface_set_target(view_surface)) {
            c.clear(g.background_colour, g.background_showcolour ? 1 : 0);
            c.push_clip(0, 0, view_w, view_h);
        } else {
            view_surface = -1;
        }
    }
    const bool on_surface = zoomed && view_surface >= 0;
    // Lets handlers draw in room coordinates: with the view at x 100, room position 130 lands at
    // 30.
    c.set_offset(v.enabled ? -v.x : 0, v.enabled ? -v.y : 0);
    // Instances made during drawing wait for the next frame (the list is rebuilt then);
    // ones destroyed during drawing stay allocated until the sweep after this phase.
    const size_t n = order.size();
    // Particle systems go in among the instances by depth (a system drawn before
    // instances of equal depth).
    auto& systems = systems_by_depth;
    systems.clear();
    g.particles.for_each([&systems](const ParticleSystem& s) {
        if (s.automatic_draw) systems.push_back(&s);
    });
    std::stable_sort(systems.begin(), systems.end(),
                     [](const ParticleSystem* a, const ParticleSystem* b) { return a->depth > b->depth; });
    size_t next_system = 0;
    for (size_t i = 0; i < n; ++i) {
        // A system of depth 5 among instances of depth 10, 5 and 0 is drawn after the first and
        // before the second. Hidden instances still mark the place, so the test comes before the
        // visibility check.
        while (next_system < systems.size() && systems[next_system]->depth >= order[i]->depth)
            systems[next_system++]->draw(c);
        if (order[i]->alive() && order[i]->visible) {
            const EventScope m(event, 8, 0);
            order[i]->on_draw(c);
        }
    }
    while (next_system < systems.size()) systems[next_system++]->draw(c);
    c.set_offset(0, 0);
    if (on_surface) {
        // Undone in reverse order of the setup, as the clip was pushed while the surface was the
        // target; only then can the surface be stretched onto the canvas.
        c.pop_clip();
        c.surface_reset_target();
        c.draw_surface_part_stretched(view_surface, 0, 0, view_w, view_h, 0, 0, canvas_w, canvas_h);
    }
    const EventScope gui(event, 8, 64);
    // Labels and GUI go on after the stretching, so zooming does not scale them. The two loops
    // stay apart so that GUI drawing covers the labels of all instances.
    for (size_t i = 0; i < n; ++i)
        if (order[i]->alive() && order[i]->visible) order[i]->on_draw_labels(c);
    for (size_t i = 0; i < n; ++i)
        if (order[i]->alive() && order[i]->visible) order[i]->on_draw_gui(c);
}

void Game::draw_picture(Canvas& c) {
    // A pass started inside another would rebuild the lists that the outer one is still walking,
    // so the nested call draws nothing.
    if (!impl_->drawing) {
        impl_->drawing = true;
        impl_->draw(*this, c);
        impl_->drawing = false;
    }
}

void Game::room_to_gui(double x, double y, double& gui_x, double& gui_y) const {
    const View& v = views[0];
    if (!v.enabled || v.w < 1 || v.h < 1) {
        gui_x = x;
        gui_y = y;
        return;
    }
    // The picture's scale is that of the whole pixels the view is drawn in.
    gui_x = (x - v.x) * gui_width / std::max(1.0, std::round(v.w));
    gui_y = (y - v.y) * gui_height / std::max(1.0, std::round(v.h));
}

double Game::view_scale() const {
    // Only the widths are compared: a 320 wide view on a 640 wide GUI gives 2, and a disabled view
    // gives 1.
    const View& v = views[0];
    return v.enabled && v.w >= 1 ? gui_width / std::max(1.0, std::round(v.w)) : 1.0;
}

void Game::Impl::end_game(Game& g) {
    pending_end = false;
    // Instances hear of the end but are not destroyed by it; ended_ then makes later frame calls
    // return at once.
    g.with_all([](Instance& i) { i.on_game_end(); });
    sweep();
    g.ended_ = true;
}

void Game::Impl::restart_game(Game& g) {
    pending_restart = false;
    // A room change asked for in the same frame is dropped, since the restart goes to the first
    // room anyway.
    pending_room = -1;
    g.with_all([](Instance& i) { i.on_room_end(); });
    // Persistent instances die as well, and none of them gets a destroy event.
    for (auto& p : all) p->dead_ = true;
    by_id.clear();
    need_sweep = true;
    sweep();
    {
        std::lock_guard<std::mutex> lock(async_mu);
        // Events still queued belong to the old run, and its instances are gone.
        async_in.clear();
    }
    g.input.clear();
    g.input.keyboard_string.clear();
    for (auto& view : g.views) view = View{};
    g.particles.clear();
    // Runs with the old state wiped and before the first room is built, so what it sets up is
    // there for the new create events.
    if (g.on_restart) g.on_restart(g);
    g.start();
}

void Game::Impl::change_room(Game& g) {
    const int target = pending_room;
    // Cleared before the handlers run, so a room they ask for is kept and taken up after the next
    // frame.
    pending_room = -1;
    const RoomInfo* r = g.rooms.get(target);
    if (!r) return;
    g.with_all([](Instance& i) { i.on_room_end(); });
    // Instances that are not persistent leave without a destroy event; on_room_end was their last
    // one.
    for (auto& p : all)
        if (p->alive() && !p->persistent) {
            p->dead_ = true;
            by_id.erase(p->id);
            need_sweep = true;
        }
    sweep();
    // Set before the new instances are made, so that room_width and the like already describe the
    // new room in their create handlers.
    g.room_ = target;
    enter_room_instances(g, *r);
    const EventScope m(event, 7, 4);
    // Persistent instances carried over from the old room get this event too.
    g.with_all([](Instance& i) { i.on_room_start(); });
    sweep();
}

// Runs the phases in order and then at most one request: ending wins over a restart, and a restart
// over a room change. The first call starts the game if start was not called.
void Game::frame() {
    if (ended_) return;
    if (!impl_->started) start();
    Impl& m = *impl_;
    m.in_frame = true;
    // Each phase visits the instances live when it began; the dead are swept after it.
    m.deliver_async_events(*this);
    m.sweep();
    m.run_alarms();
    m.sweep();
    m.sample_input(*this);
    m.sweep();
    m.run_steps(particles);
    m.sweep();
    m.run_collisions(kinds);
    m.sweep();
    m.run_animation(sprites);
    m.sweep();
    // Without a canvas the game logic runs just the same and only the drawing is left out.
    if (canvas_) {
        m.drawing = true;
        m.draw(*this, *canvas_);
        m.drawing = false;
        canvas_->present();
        m.sweep();
    }
    ++frames_;
    m.in_frame = false;

    // Between frames: game end, restart, room change.
    if (m.pending_end) m.end_game(*this);
    else if (m.pending_restart) m.restart_game(*this);
    else if (m.pending_room >= 0) m.change_room(*this);
}

} // namespace rt

namespace rt {

// Stops as soon as fn returns false. For a family it goes kind by kind, so instances come grouped
// by kind, whereas with() keeps creation order across the family.
void Game::visit_kind(KindIndex kind, const std::function<bool(Instance&)>& fn) const {
    if (kind == kind_all) {
        const size_t n = impl_->all.size();
        for (size_t i = 0; i < n; ++i) {
            Instance* p = impl_->all[i].get();
            if (p->alive() && !fn(*p)) return;
        }
        return;
    }
    for (KindIndex k : impl_->family_of(kinds, kind)) {
        if (static_cast<size_t>(k) >= impl_->by_kind.size()) continue;
        const auto& list = impl_->by_kind[static_cast<size_t>(k)];
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i)
            if (list[i]->alive() && !fn(*list[i])) return;
    }
}

} // namespace rt
