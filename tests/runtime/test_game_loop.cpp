// The frame loop: event order within a frame, alarms in frames, room changes with
// persistent instances, restart, game end, destruction during a phase, motion.
#include "runtime/game.h"
#include "runtime/platform.h"
#include "runtime/recording_canvas.h"
#include "tests/support/one_instance_room.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using rt::Game;
using rt::Instance;

// Every event appends "<tag>:<event>" to one shared log.
struct Log {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
};

// Logs the name of each event it receives and does nothing else, so tests can compare the order of
// calls as plain strings.
class Probe : public Instance {
public:
    // Shared by all probes and used as early as on_create, so it must point at a live log before
    // the first probe is made.
    static inline Log* log = nullptr;
    // Tests change the tag after creation, so the create event of every probe is still logged
    // under "p".
    std::string tag = "p";
    void note(const char* ev) { log->add(tag + ":" + ev); }
    void on_create() override { note("create"); }
    void on_destroy() override { note("destroy"); }
    void on_begin_step() override { note("begin_step"); }
    void on_step() override { note("step"); }
    void on_end_step() override { note("end_step"); }
    void on_alarm(int i) override { log->add(tag + ":alarm" + std::to_string(i)); }
    void on_draw(rt::Canvas&) override { note("draw"); }
    void on_draw_labels(rt::Canvas&) override { note("draw_labels"); }
    void on_draw_gui(rt::Canvas&) override { note("draw_gui"); }
    void on_room_start() override { note("room_start"); }
    void on_room_end() override { note("room_end"); }
    void on_game_start() override { note("game_start"); }
    void on_game_end() override { note("game_end"); }
    void on_animation_end() override { note("animation_end"); }
    void on_collision(Instance&) override { note("collision"); }
    void on_async_networking(const rt::NetworkEvent&) override { note("async_network"); }
    void on_async_http(const rt::HttpEvent&) override { note("async_http"); }
    void on_async_dialog(const rt::DialogEvent&) override { note("async_dialog"); }
    void on_key_pressed(int) override { note("key_pressed"); }
    void on_mouse_pressed(rt::MouseButton) override { note("mouse_pressed"); }
};

class GameLoop : public ::testing::Test {
protected:
    // Builds two rooms, the first holding one probe at (0, 0) and the second empty, but leaves
    // starting the game to each test so that it can register more kinds or change the probe's kind
    // first.
    void SetUp() override {
        Probe::log = &log;
        rt::SpriteInfo s;
        s.name = "spr_box";
        s.width = s.height = 32;
        s.frames = 2;
        box = g.sprites.add(s);
        probe = g.kinds.add<Probe>("obj_probe");
        rt::RoomInfo a;
        a.name = "rm_a";
        a.instances = {{probe, 0, 0}};
        room_a = g.rooms.add(a);
        rt::RoomInfo b;
        b.name = "rm_b";
        room_b = g.rooms.add(b);
        g.set_canvas(&canvas);
    }
    Probe* first_probe() { return dynamic_cast<Probe*>(g.instance_first(probe)); }
    // Returns the lines and empties the log. Called as a bare statement it throws away what setup
    // has logged, so the next call sees only what came after.
    std::vector<std::string> take() {
        auto out = log.lines;
        log.lines.clear();
        return out;
    }
    // Declared before the game and therefore destroyed after it, so the log outlives the probes
    // that write to it.
    Log log;
    Game g;
    rt::RecordingCanvas canvas;
    rt::SpriteId box = -1;
    rt::KindIndex probe = -1;
    int room_a = -1, room_b = -1;
};

TEST_F(GameLoop, StartRunsCreateThenGameStartThenRoomStart) {
    g.start();
    EXPECT_EQ(take(), (std::vector<std::string>{"p:create", "p:game_start", "p:room_start"}));
}

TEST_F(GameLoop, OneFrameRunsTheEventsInTheDocumentedOrder) {
    // The kind collides with itself, has a two-frame sprite that ends its animation
    // this frame, an alarm due now, a key press, a mouse press over it, and one
    // asynchronous event of each type.
    g.kinds.get_mut(probe)->collides_with = {probe};
    g.start();
    Probe* p = first_probe();
    p->sprite_index = box;
    // Image 1 is the last of the sprite's two, so advancing it in this frame reaches the end of
    // the animation.
    p->image_index = 1;
    p->alarm[3] = 1;
    // The sprite is 32 pixels square, so this probe covers 8 to 40 and overlaps the first, which
    // covers 0 to 32. That gives both a collision, and a mouse at (20, 20) is over both.
    Probe* other = dynamic_cast<Probe*>(g.instance_create(8, 8, probe));
    other->tag = "q";
    other->sprite_index = box;
    // Standing still keeps this probe from ending its animation, so only "p" may log
    // animation_end.
    other->image_speed = 0;
    g.post_http({});
    g.post_network({});
    g.post_dialog({});
    g.input.key_down(65);
    g.input.mouse_move(40, 40);   // over `other` only (8..40 is half-open, so 40 is outside)
    g.input.mouse_move(20, 20);   // over both
    g.input.mouse_down(rt::MouseButton::left);
    // Drops the create and start events, leaving the log to the single frame below.
    take();
    g.frame();
    // Within one event "p" comes before "q" because it was created first and their depths are
    // equal. Across events, asynchronous ones lead, alarms come before input, input before the
    // steps, and collisions only after every end step.
    const std::vector<std::string> want = {
        "p:async_http", "q:async_http", "p:async_network", "q:async_network", "p:async_dialog", "q:async_dialog",
        "p:alarm3",
        "p:mouse_pressed", "q:mouse_pressed", "p:key_pressed", "q:key_pressed",
        "p:begin_step", "q:begin_step", "p:step", "q:step", "p:end_step", "q:end_step",
        "p:collision", "q:collision",
        "p:animation_end",
        "p:draw", "q:draw", "p:draw_labels", "q:draw_labels", "p:draw_gui", "q:draw_gui",
    };
    EXPECT_EQ(take(), want);
}

TEST_F(GameLoop, DrawGoesByDepthGreatestFirstThenCreationOrder) {
    g.start();
    first_probe()->depth = 0;
    auto* deep = dynamic_cast<Probe*>(g.instance_create(0, 0, probe));
    deep->tag = "deep";
    deep->depth = 100;
    auto* front = dynamic_cast<Probe*>(g.instance_create(0, 0, probe));
    front->tag = "front";
    front->depth = -5;
    // Keeps its default depth. It was made after "front" yet must be drawn before it, and it must
    // follow "p", which shows creation order deciding a tie with depth 0.
    auto* same = dynamic_cast<Probe*>(g.instance_create(0, 0, probe));
    same->tag = "same";
    take();
    g.frame();
    std::vector<std::string> draws;
    // Only lines ending in exactly ":draw" are kept, so draw_labels and draw_gui do not count.
    for (const auto& l : take())
        if (l.size() > 5 && l.substr(l.size() - 5) == ":draw") draws.push_back(l);
    EXPECT_EQ(draws, (std::vector<std::string>{"deep:draw", "p:draw", "same:draw", "front:draw"}));
}

TEST_F(GameLoop, AlarmsCountFramesAndFireOnce) {
    struct Row { int set; int fires_in_frame; };
    for (const Row row : {Row{1, 1}, Row{3, 3}, Row{30, 30}}) {
        // Each row runs in a game of its own, so frame 1 is the first frame after the alarm was
        // set and no state carries over from the previous row.
        Game game;
        Probe::log = &log;
        const auto k = test_support::add_one_instance_room<Probe>(game, "obj_probe");
        game.start();
        game.instance_first(k)->alarm[0] = row.set;
        take();
        std::vector<int> fired;
        // Runs five frames past the due one so that a second firing would be recorded as well.
        for (int f = 1; f <= row.set + 5; ++f) {
            game.frame();
            for (const auto& l : take())
                if (l == "p:alarm0") fired.push_back(f);
        }
        EXPECT_EQ(fired, std::vector<int>{row.fires_in_frame}) << "alarm set to " << row.set;
        // A spent alarm reads -1, not 0.
        EXPECT_EQ(game.instance_first(k)->alarm[0], -1);
    }
}

class Rearm : public Instance {
public:
    int fired = 0;
    void on_create() override { alarm[2] = 2; }
    void on_alarm(int) override {
        ++fired;
        alarm[2] = 2;   // an alarm that sets itself again keeps its rhythm
    }
};

TEST_F(GameLoop, AnAlarmSetInItsOwnEventRunsAgain) {
    const auto k = g.kinds.add<Rearm>("obj_rearm");
    g.start();
    auto* r = dynamic_cast<Rearm*>(g.instance_create(0, 0, k));
    for (int i = 0; i < 10; ++i) g.frame();
    // Set to 2 at creation and again on each firing, the alarm goes off in frames 2, 4, 6, 8 and
    // 10. Clearing the alarm after the event instead of before it would wipe the new value and
    // leave the count at 1.
    EXPECT_EQ(r->fired, 5);
}

TEST_F(GameLoop, RoomChangeKeepsPersistentAndDestroysOthersAfterRoomEnd) {
    g.start();
    Probe* keeper = first_probe();
    keeper->tag = "keep";
    keeper->persistent = true;
    const rt::InstanceId keep_id = keeper->id;
    auto* gone = dynamic_cast<Probe*>(g.instance_create(0, 0, probe));
    gone->tag = "gone";
    // The ids are kept because the room change removes this instance; asking the game by id avoids
    // touching the pointer afterwards.
    const rt::InstanceId gone_id = gone->id;
    take();
    g.room_goto(room_b);
    EXPECT_EQ(g.room(), room_a) << "the change waits for the end of the frame";
    g.frame();
    EXPECT_EQ(g.room(), room_b);
    EXPECT_TRUE(g.instance_exists(keep_id));
    EXPECT_FALSE(g.instance_exists(gone_id));
    EXPECT_EQ(g.instance_number(probe), 1);
    // The frame also logs steps and draws, so only room and destroy events are picked out for
    // comparison.
    std::vector<std::string> tail;
    for (const auto& l : take())
        if (l.find("room_") != std::string::npos || l.find("destroy") != std::string::npos) tail.push_back(l);
    // Room end for everyone, no destroy event for the removed one, room start for the survivor.
    EXPECT_EQ(tail, (std::vector<std::string>{"keep:room_end", "gone:room_end", "keep:room_start"}));
    // Going back creates room a's instance again next to the persistent one.
    g.room_goto(room_a);
    g.frame();
    EXPECT_EQ(g.instance_number(probe), 2);
}

TEST_F(GameLoop, RestartRebuildsEverything) {
    int restarts = 0;
    g.on_restart = [&](Game&) { ++restarts; };
    g.start();
    // The next lines move the game away from its starting state in several ways: a persistent
    // probe, an extra one, another room and some typed text. The restart has to undo each of them.
    first_probe()->persistent = true;
    g.instance_create(0, 0, probe);
    g.room_goto(room_b);
    g.frame();
    g.input.type_text("abc");
    g.game_restart();
    // Cleared after the request and before the frame, so the create and start events checked below
    // must come from the frame itself, which is when the restart is carried out.
    take();
    g.frame();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(g.room(), room_a);
    EXPECT_EQ(g.instance_number(probe), 1) << "even persistent instances are rebuilt";
    EXPECT_FALSE(first_probe()->persistent);
    EXPECT_EQ(g.input.keyboard_string, "");
    const auto l = take();
    // Guards the iterator arithmetic below, which needs at least three lines. Only the last three
    // are compared because the frame may log events of its own before the restart.
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(l.end() - 3, l.end()),
              (std::vector<std::string>{"p:create", "p:game_start", "p:room_start"}));
}

TEST_F(GameLoop, GameEndRunsGameEndAndStopsFrames) {
    g.start();
    g.game_end();
    take();
    g.frame();
    EXPECT_TRUE(g.ended());
    // The request was made outside a frame, so the next one still runs and logs game_end as its
    // last event. A further call to frame() must then leave the frame counter alone.
    EXPECT_EQ(take().back(), "p:game_end");
    const auto frames = g.frame_count();
    g.frame();
    EXPECT_EQ(g.frame_count(), frames);
}

class Killer : public Instance {
public:
    rt::InstanceId victim = 0;
    // Destroys by id in the middle of the step phase, while the game is going through its
    // instances.
    void on_step() override { game->instance_destroy(victim); }
};

TEST_F(GameLoop, AnInstanceDestroyedInAPhaseGetsNoFurtherEvents) {
    const auto k = g.kinds.add<Killer>("obj_killer");
    g.start();
    auto* killer = dynamic_cast<Killer*>(g.instance_create(0, 0, k));
    killer->victim = first_probe()->id;
    // The probe was created before the killer, so it has stepped already; it must
    // still miss its end step and draw.
    take();
    g.frame();
    // The destroy event comes at once, right after the probe's own step, and nothing follows it.
    // The killer is not a Probe and so leaves no lines.
    EXPECT_EQ(take(), (std::vector<std::string>{"p:begin_step", "p:step", "p:destroy"}));
    EXPECT_EQ(g.instance_number(probe), 0);
}

class Spawner : public Instance {
public:
    int steps = 0;
    void on_step() override {
        ++steps;
        // Without this condition every later step would make another instance. The new one has a
        // step count of its own and would spawn once too, but the test stops after one frame.
        if (steps == 1) game->instance_create(0, 0, kind);
    }
};

TEST_F(GameLoop, InstancesCreatedDuringAPhaseWaitForTheNextOne) {
    const auto k = g.kinds.add<Spawner>("obj_spawner");
    g.start();
    auto* s = dynamic_cast<Spawner*>(g.instance_create(0, 0, k));
    g.frame();
    EXPECT_EQ(g.instance_number(k), 2);
    int total = 0;
    g.with(k, [&](Instance& i) { total += dynamic_cast<Spawner&>(i).steps; });
    // The sum covers both instances: 1 from the first and 0 from the new one. A total of 2 would
    // mean the new one joined the phase that created it.
    EXPECT_EQ(total, 1) << "the new one did not step in the frame it was made";
    EXPECT_EQ(s->steps, 1);
}

TEST_F(GameLoop, KindQueriesIncludeChildren) {
    const auto parent = g.kinds.add<Probe>("obj_parent");
    // Passing kind_none as the index lets the registry choose one; the last argument names the
    // parent.
    const auto child = g.kinds.add<Probe>("obj_child", rt::kind_none, parent);
    const auto grandchild = g.kinds.add<Probe>("obj_grandchild", rt::kind_none, child);
    g.start();
    // The grandchild is made first so that looking up the parent kind has to return an instance
    // two levels down, not one of the parent's own.
    g.instance_create(0, 0, grandchild);
    g.instance_create(0, 0, parent);
    g.instance_create(0, 0, child);
    EXPECT_EQ(g.instance_number(parent), 3);
    EXPECT_EQ(g.instance_number(child), 2);
    EXPECT_EQ(g.instance_number(grandchild), 1);
    EXPECT_EQ(g.instance_first(parent)->kind, grandchild) << "first in creation order";
    // The fourth is the probe that room_a creates at the start.
    EXPECT_EQ(g.instance_number(rt::kind_all), 4);
    EXPECT_EQ(g.kinds.find("obj_child"), child);
    EXPECT_EQ(g.instance_create(0, 0, "obj_child")->kind, child);
    EXPECT_EQ(g.instance_create(0, 0, "obj_missing"), nullptr);
}

TEST_F(GameLoop, FixedKindIndexesHold) {
    rt::KindInfo k;
    // Asks for a particular index instead of the next free one. Skipped indexes such as 5 stay
    // empty, and automatic numbering carries on after the highest, here at 7.
    k.index = 6;
    k.name = "obj_server";
    k.make = [] { return std::make_unique<Probe>(); };
    EXPECT_EQ(g.kinds.add(k), 6);
    EXPECT_EQ(g.kinds.find("obj_server"), 6);
    EXPECT_FALSE(g.kinds.exists(5));
    EXPECT_EQ(g.kinds.add<Probe>("obj_next"), 7);
    EXPECT_EQ(g.kinds.add<Probe>("obj_intruder", 6), rt::kind_none) << "a taken index is refused";
    EXPECT_EQ(g.kinds.find("obj_server"), 6);
    EXPECT_EQ(g.kinds.add<Probe>("obj_server", 6), 6) << "the same kind again replaces itself";
}

TEST_F(GameLoop, BuiltInMotionFollowsWhicheverPairChanged) {
    g.start();
    Probe* p = first_probe();
    p->speed = 2;
    p->direction = 90;   // up
    g.frame();
    EXPECT_NEAR(p->x, 0, 1e-9);
    // Direction 90 points up and y grows downwards, so a speed of 2 moves the probe to -2 and sets
    // vspeed to match.
    EXPECT_NEAR(p->y, -2, 1e-9);
    EXPECT_NEAR(p->vspeed, -2, 1e-9);
    EXPECT_EQ(p->xprevious, 0);
    // Now the components are written and the polar pair is left at its old values. The game has to
    // notice which pair changed, or speed 2 and direction 90 would overwrite these.
    p->hspeed = 3;
    p->vspeed = 0;
    g.frame();
    EXPECT_NEAR(p->x, 3, 1e-9);
    EXPECT_NEAR(p->speed, 3, 1e-9);
    EXPECT_NEAR(p->direction, 0, 1e-9);
    EXPECT_NEAR(p->yprevious, -2, 1e-9);
    p->friction = 1;
    g.frame();
    // Friction takes the speed from 3 to 2 before the move, so x goes from 3 to 5; moving first
    // would give 6.
    EXPECT_NEAR(p->x, 5, 1e-9) << "friction slows before the move";
}

TEST_F(GameLoop, VariablesByName) {
    g.start();
    Probe* p = first_probe();
    // Names of built-in variables reach the fields themselves, while an unknown one such as
    // chat_text is stored on the instance. Reading a name that was never set gives 0, so has() is
    // needed to tell it from a real zero.
    p->set("x", 12);
    p->set("image_blend", rt::color_to_number(rt::c_red));
    p->set("visible", 0);
    p->set("chat_text", "hello");
    EXPECT_EQ(p->x, 12);
    EXPECT_EQ(p->image_blend, rt::c_red);
    EXPECT_FALSE(p->visible);
    EXPECT_EQ(p->get("chat_text").to_string(), "hello");
    EXPECT_EQ(p->get("object_index").number(), probe);
    EXPECT_EQ(p->get("id").number(), static_cast<double>(p->id));
    EXPECT_TRUE(p->has("chat_text"));
    EXPECT_FALSE(p->has("nothing"));
    EXPECT_EQ(p->get("nothing").number(), 0);
}

TEST_F(GameLoop, AsyncEventsPostedFromAnotherThreadArriveInTheNextFrame) {
    g.start();
    std::thread t([this] {
        rt::NetworkEvent e;
        e.data = "xyz";
        g.post_network(e);
    });
    // Joining first guarantees that the event is queued before the frame starts, so the result
    // does not depend on thread timing.
    t.join();
    take();
    g.frame();
    EXPECT_EQ(take().front(), "p:async_network");
}

TEST_F(GameLoop, ViewZeroOffsetsTheRoomButNotTheGui) {
    class Drawer : public Instance {
        void on_draw(rt::Canvas& c) override { c.draw_rectangle(100, 100, 110, 110, false); }
        void on_draw_gui(rt::Canvas& c) override { c.draw_rectangle(1, 1, 2, 2, false); }
    };
    rt::RoomInfo r;
    r.name = "rm_view";
    r.width = 3000;
    r.view0.enabled = true;
    r.view0.x = 64;
    r.view0.y = 32;
    // A game of its own, so the only room is the one with the view and the only rectangles are the
    // two from its single instance.
    rt::Game game;
    const auto k = game.kinds.add<Drawer>("obj_drawer");
    r.instances = {{k, 0, 0}};
    game.rooms.add(r);
    rt::RecordingCanvas c;
    game.set_canvas(&c);
    game.start();
    game.input.mouse_move(10, 10);
    game.frame();
    const auto rects = c.of(rt::DrawCall::Op::rectangle);
    // The room drawing comes first and the GUI drawing second, which is what the indexes below
    // rely on. The view's position is subtracted from the first, giving -64 and -32.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->offset_x, -64);
    EXPECT_EQ(rects[0]->offset_y, -32);
    EXPECT_EQ(rects[1]->offset_x, 0);
    // The mouse goes the other way: window position 10 plus the view's 64 gives 74 in the room,
    // while the GUI position stays 10.
    EXPECT_EQ(game.input.mouse_x, 74);
    EXPECT_EQ(game.input.gui_mouse_x, 10);
    EXPECT_EQ(c.of(rt::DrawCall::Op::clear).size(), 1u);
    EXPECT_EQ(c.calls().back().op, rt::DrawCall::Op::present);
}

class Counter : public Instance {
public:
    int steps = 0;
    void on_step() override { ++steps; }
};

// Both games are set up in the same steps, so any state they shared would show as differing ids,
// extra steps, leaked text or diverging random numbers.
TEST(SeveralGames, RunSideBySideWithTheirOwnState) {
    Game a, b;
    const auto ka = a.kinds.add<Counter>("obj_counter");
    const auto kb = b.kinds.add<Counter>("obj_counter");
    a.rooms.add(rt::RoomInfo{});
    b.rooms.add(rt::RoomInfo{});
    a.start();
    b.start();
    Instance* ia = a.instance_create(0, 0, ka);
    Instance* ib = b.instance_create(0, 0, kb);
    EXPECT_EQ(ia->id, ib->id) << "ids are per game";
    for (int i = 0; i < 3; ++i) a.frame();
    b.frame();
    EXPECT_EQ(dynamic_cast<Counter*>(ia)->steps, 3);
    EXPECT_EQ(dynamic_cast<Counter*>(ib)->steps, 1);
    a.input.type_text("only a");
    EXPECT_EQ(b.input.keyboard_string, "");
    a.platform().random.seed(9);
    b.platform().random.seed(9);
    // Equal seeds must give equal numbers even though one game has run three frames and the other
    // one.
    EXPECT_EQ(a.platform().random.irandom(1000), b.platform().random.irandom(1000));
    EXPECT_NE(&a.platform(), &b.platform());
    a.game_restart();
    a.frame();
    // The counter was created by hand and is not part of the room, so rebuilding the room does not
    // bring it back. ia must not be used after this point.
    EXPECT_EQ(a.instance_number(ka), 0);
    EXPECT_TRUE(b.instance_exists(ib->id)) << "a restart of one game leaves the other alone";
}

} // namespace
