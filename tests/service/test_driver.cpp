// The per-frame driver: action dispatch, callback slots, result receivers, toasts.
#include "orb_fixture.h"
#include "service/orb_actions.h"
#include "service/orb_errors.h"
#include "wire/message_ids.h"

#include <gtest/gtest.h>

#include <map>

using namespace orbtest;
using namespace service;

namespace {
// Queues actions on an Orb, runs the per-frame step and checks which callbacks, hooks, sounds,
// avatars or messages result. Script slots are filled with recorders that store their arguments in
// a Calls object, and hooks are replaced by lambdas that count or log. Several tests also feed
// message 1 first, because some results depend on being connected. Actions stay in the Orb's queue
// until a step dispatches them, so a test queues first, steps once and then reads what was
// recorded.
struct Calls {
    std::vector<std::vector<rt::Value>> args;
    std::vector<std::vector<rt::Value>> lists;
};
// The script keeps a reference to calls, so that object must outlive any step that can still run
// the script.
ScriptRef recorder(Orb& o, const std::string& name, Calls& calls) {
    return o.scripts.add(name, [&calls](const ScriptCall& c) {
        calls.args.push_back(c.args);
        // The list is copied because it exists only during the call. A call without one stores an
        // empty list, which keeps args and lists aligned by index.
        calls.lists.push_back(c.list ? *c.list : std::vector<rt::Value>{});
        return rt::Value(0.0);
    });
}
// A sound table of two sounds that records what the client asks of it.
class RecordingSound final : public rt::Sound {
public:
    // The order of the two adds sets the indexes the sound test relies on: snd_jump is 0 and
    // snd_coin is 1.
    RecordingSound() {
        add("snd_jump");
        add("snd_coin");
    }
    void play(std::string_view name, bool loop) override { calls.push_back((loop ? "loop " : "play ") + std::string(name)); }
    void stop(std::string_view name) override { calls.push_back("stop " + std::string(name)); }
    void stop_all() override { calls.push_back("stop all"); }
    std::vector<std::string> calls;
};
RecordingSound& use_recording_sound(OrbFixture& f) {
    auto s = std::make_unique<RecordingSound>();
    // Taken before the move. Moving the pointer does not move the object, so the reference stays
    // valid for as long as the platform keeps this sound table.
    RecordingSound& r = *s;
    f.game.platform().sound = std::move(s);
    return r;
}
} // namespace

// configure is left out on purpose. A received frame and a queued action both wait, so a step that
// parsed or dispatched too early would be noticed.
TEST(OrbDriver, BeforeSettingsOnlyTheWindowsTick) {
    OrbFixture f;
    int ticks = 0;
    f.orb->hooks.XWindow_totalstep = [&](Orb&) { ++ticks; };
    f.receive(frame(1));
    XAction(*f.orb, action_vs_begin, 0.0);
    EXPECT_EQ(orb_step(*f.orb), 0);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(f.orb->__connection_accepted, 0) << "nothing is parsed";
    EXPECT_EQ(f.orb->__actions.size(), 1u) << "nothing is dispatched";
}

TEST(OrbDriver, TenThousandPassesPerFrame) {
    OrbFixture f;
    f.configure();
    Calls calls;
    orb_script_set_vs_end(*f.orb, recorder(*f.orb, "vs_end", calls));
    // One more than the step handles in a frame: 10000 run, one stays queued and the error is
    // reported. The next step takes the remaining one, so nothing is lost.
    for (int i = 0; i < 10001; ++i) XAction(*f.orb, action_vs_end, 0.0);
    f.step();
    EXPECT_EQ(calls.args.size(), 10000u);
    EXPECT_EQ(f.orb->__actions.size(), 1u);
    ASSERT_FALSE(f.errors().empty());
    EXPECT_EQ(f.errors().back(), "Aplication hung on retrieving DLL action-info.");
    f.step();
    EXPECT_EQ(calls.args.size(), 10001u);
}

TEST(OrbDriver, SlotsAreCalledWithTheirArguments) {
    OrbFixture f;
    f.configure();
    Orb& o = *f.orb;
    Calls lost, session, token, update, chat;
    orb_script_set_connection_lost(o, recorder(o, "lost", lost));
    orb_script_set_session_change(o, recorder(o, "session", session));
    orb_script_set_authentication_token_received(o, recorder(o, "token", token));
    orb_script_set_data_update_result(o, recorder(o, "update", update));
    orb_script_set_chat_receive(o, recorder(o, "chat", chat));
    XAction(o, action_disconnect, 0.0);
    // The session id travels as the action's from value and reaches the script as its first
    // argument; the token, by contrast, is an added argument.
    XAction(o, action_session_change, 12.0);
    XAction1(o, action_auth_token, 0.0, "tok");
    XAction(o, action_data_update_result, 9.0);
    XAction(o, action_chat, 65535.0);
    // No action is named here: the argument goes to the one queued last, so these three calls must
    // directly follow the chat action.
    orb_action_add_argument(o, 255.0);
    orb_action_add_argument(o, "hello");
    orb_action_add_argument(o, 5.0);
    // A single step dispatches all five queued actions.
    f.step();
    ASSERT_EQ(lost.args.size(), 1u);
    EXPECT_EQ(lost.args[0].at(0).text(), "Disconnect");
    EXPECT_EQ(session.args.at(0).at(0).number(), 12);
    EXPECT_EQ(token.args.at(0).at(0).text(), "tok");
    EXPECT_EQ(update.args.at(0).at(0).number(), 9);
    ASSERT_EQ(chat.args.size(), 1u);
    EXPECT_EQ(chat.args[0].at(1).text(), "hello");
    EXPECT_EQ(o.__chatsendername.back(), "SERVER");
    EXPECT_EQ(o.__chat_highl, 1);
}

TEST(OrbDriver, PeerMessageHandsOverAListThatIsGoneAfterwards) {
    OrbFixture f;
    f.configure();
    Orb& o = *f.orb;
    // The from value 7 is the sender. The arguments are the message id 3, the count 2 and then the
    // two values, so the script gets 3 and 7 as arguments and 5 and abc as its list.
    XAction(o, action_p2p, 7.0);
    orb_action_add_argument(o, 3.0);
    orb_action_add_argument(o, 2.0);
    orb_action_add_argument(o, 5.0);
    orb_action_add_argument(o, "abc");
    f.step();
    ASSERT_FALSE(f.errors().empty()) << "no p2p script: reported";
    EXPECT_EQ(f.errors().back(),
              "Received a P2P message, but no script is set to handle P2P messages. orb_script_set_p2p(script) "
              "should be called before any P2P messages are received.");
    Calls p2p;
    orb_script_set_p2p(o, recorder(o, "p2p", p2p));
    // Has to be queued again, because the first message was reported and dropped. The single
    // recorded call below confirms that it was not kept for a later script.
    XAction(o, action_p2p, 7.0);
    orb_action_add_argument(o, 3.0);
    orb_action_add_argument(o, 2.0);
    orb_action_add_argument(o, 5.0);
    orb_action_add_argument(o, "abc");
    f.step();
    ASSERT_EQ(p2p.args.size(), 1u);
    EXPECT_EQ(p2p.args[0].at(0).number(), 3);
    EXPECT_EQ(p2p.args[0].at(1).number(), 7);
    EXPECT_EQ(p2p.lists[0], (std::vector<rt::Value>{5.0, "abc"}));
}

TEST(OrbDriver, LoginResultForTheLoginWindowGoesToItsHandler) {
    OrbFixture f;
    f.configure();
    Orb& o = *f.orb;
    std::vector<int> window;
    o.hooks.XHandler_login_callback = [&](Orb&, int code) { window.push_back(code); };
    Calls script;
    // Registers the script by name without putting it in the login slot, so it must stay silent
    // while the window's callback is selected.
    recorder(o, "on_login", script);
    o.__login_finish_script = builtin_window_callback;
    XAction(o, action_login_result, 0.0);
    f.step();
    EXPECT_EQ(window, std::vector<int>{24}) << "not connected: 24";
    EXPECT_TRUE(script.args.empty());
    o.__login_finish_script = o.scripts.find("on_login");
    // The step parses this before it dispatches, so the client is already connected when the login
    // result is handled, and __login_error is passed on in place of 24.
    f.receive(frame(1));
    o.__login_error = 3;
    XAction(o, action_login_result, 0.0);
    f.step();
    ASSERT_EQ(script.args.size(), 1u);
    EXPECT_EQ(script.args[0].at(0).number(), 3);
}

TEST(OrbDriver, UnknownActionIsReported) {
    OrbFixture f;
    f.configure();
    XAction(*f.orb, 77, 0.0);
    f.step();
    EXPECT_EQ(f.errors().back(), "Unknown action ID: 77");
}

TEST(OrbDriver, AvatarsComeAndGoWithPresence) {
    OrbFixture f;
    rt::KindInfo other;
    // The indexes 20 and 21 must match the last two arguments of orb_settings below, where the
    // player's kind comes before the other players' kind.
    other.index = 20;
    other.name = "obj_other_player";
    other.make = [] { return std::make_unique<Driver>(); };
    f.game.kinds.add(std::move(other));
    rt::KindInfo player;
    player.index = 21;
    player.name = "obj_player";
    player.make = [] { return std::make_unique<Driver>(); };
    f.game.kinds.add(std::move(player));
    // Stands in for the fixture's configure, since this test needs its own two kinds for the
    // avatars.
    orb_settings(*f.orb, 1.0, 1.0, 21, 20);
    Orb& o = *f.orb;
    std::vector<std::string> toasts;
    o.hooks.orb_show_message = [&](Orb&, const std::string& t) { toasts.push_back(t); };
    Calls login, logout;
    orb_script_set_login(o, recorder(o, "login", login));
    orb_script_set_logout(o, recorder(o, "logout", logout));
    // The record has to exist before the login is dispatched, as the avatar's name is checked
    // against it.
    o.__player.add(7).publish("name", "Alice");
    XAction1(o, action_player_login, 7.0, "Alice");
    f.step();
    ASSERT_EQ(f.game.instance_number(20), 1);
    rt::Instance* a = f.game.instance_first(20);
    EXPECT_EQ(a->get("name").to_string(), "Alice");
    // The login script receives the id of the new avatar instance, not the player id 7.
    EXPECT_EQ(login.args.at(0).at(0).number(), static_cast<double>(a->id));
    EXPECT_EQ(toasts, std::vector<std::string>{"Alice logged in"});
    XAction(o, action_player_logout, 7.0);
    f.step();
    // The instance count is read after a whole game frame, not straight after the step that
    // handled the logout.
    f.game.frame();
    EXPECT_EQ(f.game.instance_number(20), 0);
    EXPECT_EQ(logout.args.size(), 1u);
    orb_message_reporting(o, 0.0);
    XAction1(o, action_player_login, 8.0, "Bea");
    f.step();
    // The two are Alice's login and logout, so this count also covers the logout toast.
    EXPECT_EQ(toasts.size(), 2u) << "reporting off: no toast";
}

TEST(OrbDriver, NestedStepDoesNotDispatch) {
    OrbFixture f;
    f.configure();
    Orb& o = *f.orb;
    // Starts at -1, so a callback that never ran cannot be taken for a queue length.
    int nested_left = -1;
    const ScriptRef s = o.scripts.add("vs", [&](const ScriptCall&) {
        orb_step(o);
        nested_left = static_cast<int>(o.__actions.size());
        return rt::Value(0.0);
    });
    orb_script_set_vs_begin(o, s);
    XAction(o, action_vs_begin, 0.0);
    XAction(o, action_vs_end, 0.0);
    f.step();
    // The action being dispatched stays in the queue until its callback returns. With vs_end
    // behind it that makes 2, and the outer step then empties the queue.
    EXPECT_EQ(nested_left, 2) << "the nested step left the queue alone";
    EXPECT_TRUE(o.__actions.empty());
}

TEST(OrbDriver, InitStartsTheLayoutEngineFirstAndDrawRestoresTheDrawState) {
    OrbFixture f;
    Orb& o = *f.orb;
    std::vector<std::string> calls;
    o.hooks.wle_init = [&](Orb& orb) {
        // Logs the setting as the hook finds it. It reads 0 here and 1 after orb_init, which
        // proves that the hook runs before the defaults are set.
        calls.push_back("wle_init ls_allow_guest=" + std::to_string(orb.__ls_allow_guest));
    };
    o.hooks.orb_show_set_position = [&](Orb&, double x1, double y1, double x2, double y2) {
        calls.push_back("position " + rt::format_number(x1) + " " + rt::format_number(y1) + " " +
                        rt::format_number(x2) + " " + rt::format_number(y2));
    };
    // Set to the opposite of the default, as otherwise the order could not be seen from the logged
    // value.
    o.__ls_allow_guest = 0;
    orb_init(o, f.driver_kind);
    EXPECT_EQ(calls, (std::vector<std::string>{"wle_init ls_allow_guest=0", "position 0 0 -1 -1"}));
    EXPECT_EQ(o.__ls_allow_guest, 1);
    std::vector<std::string> draws;
    o.hooks.orb_chat_draw = [&](Orb&) { draws.push_back("chat"); };
    o.hooks.XWindow_totaldraw = [&](Orb&) { draws.push_back("windows"); };
    orb_draw(o);
    EXPECT_EQ(draws, (std::vector<std::string>{"chat", "windows"}));
    // Bound to view 1, which the one draw pass (view 0) is not: the box waits for its view.
    struct Bind { int binding; bool drawn; };
    for (const Bind b : {Bind{0, true}, Bind{1, true}, Bind{2, true}, Bind{3, false}, Bind{9, false}}) {
        draws.clear();
        o.__chat_bind = b.binding;
        orb_draw(o);
        // The windows are drawn under each of these bindings, so two entries mean that the chat
        // box was drawn too and one means that it was not.
        EXPECT_EQ(draws.size(), b.drawn ? 2u : 1u) << "binding " << b.binding;
    }
}

TEST(OrbDriver, ResourceListsAnswerWithTheGamesResources) {
    OrbFixture f;
    f.configure();
    // Message 1 connects the client before the first list is requested, so that the answers can be
    // sent.
    f.receive(frame(1));
    f.step();
    rt::SpriteInfo spr;
    spr.name = "spr_block";
    spr.width = 32;
    spr.height = 16;
    f.game.sprites.add(spr, 0);
    struct Row { int kind; int id; size_t messages; };
    use_recording_sound(f);
    const Row rows[] = {{1, 20, 1}, {2, 20, 2}, {4, 31, 1}, {0, 20, 2}, {9, 0, 0}};
    for (const Row& row : rows) {
        // All rows share one fixture, so the bytes of the previous answer must go before the next
        // is counted.
        f.sockets->sent.clear();
        XAction(*f.orb, action_resource_list, static_cast<double>(row.kind));
        f.step();   // the answer is written during the dispatch
        f.step();   // and leaves with the next step's flush
        size_t count = 0;
        // The loop header has no increment because frames differ in length; pos moves on by the
        // total size of each.
        for (size_t pos = 0; pos < f.sockets->sent.size();) {
            wire::FrameView fv;
            ASSERT_EQ(wire::peek_frame(std::span(f.sockets->sent).subspan(pos), 1u << 21, fv),
                      wire::FrameStatus::complete);
            if (fv.id == row.id) ++count;
            pos += fv.total;
        }
        EXPECT_EQ(count, row.messages) << "kind " << row.kind;
    }
}

// Scripts are listed by their index and name; an index whose script is gone is left out.
TEST(OrbDriver, ResourceListOfScriptsNamesEachScriptAtItsIndex) {
    OrbFixture f;
    f.configure();
    f.receive(frame(1));
    f.step();
    const auto script = [](const ScriptCall&) { return rt::Value(0.0); };
    const ScriptRef first = f.orb->scripts.add("scr_first", script);
    // Registered without a function, it still takes an index between the other two. The list must
    // leave that gap and not close it by renumbering.
    const ScriptRef gone = f.orb->scripts.add("scr_gone", nullptr);
    const ScriptRef last = f.orb->scripts.add("scr_last", script);
    f.sockets->sent.clear();
    XAction(*f.orb, action_resource_list, 3.0);
    f.step();
    f.step();
    std::map<int, std::string> listed;
    for (size_t pos = 0; pos < f.sockets->sent.size();) {
        wire::FrameView fv;
        ASSERT_EQ(wire::peek_frame(std::span(f.sockets->sent).subspan(pos), 1u << 21, fv),
                  wire::FrameStatus::complete);
        // Advances before the continue below, as a frame of another kind would otherwise be read
        // forever.
        pos += fv.total;
        if (fv.id != wire::msg_resource) continue;
        wire::Reader r(fv.payload.data(), fv.payload.size());
        // The fields must be read in wire order: kind, index, name. One ok check after all three
        // is enough, because a failed read leaves the reader not ok.
        const int kind = r.u8();
        const int index = r.s32();
        const std::string name = r.string();
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(kind, 3) << name;
        // emplace refuses an index that is already present, so its second member reveals a
        // duplicate that listed[index] = name would hide.
        EXPECT_TRUE(listed.emplace(index, name).second) << "index " << index << " listed twice";
    }
    EXPECT_EQ(listed[first], "scr_first");
    EXPECT_EQ(listed[last], "scr_last");
    EXPECT_FALSE(listed.contains(gone));
    // Covers any scripts the fixture registers itself: each listed name must lead back to the
    // index it was sent with.
    for (const auto& [index, name] : listed) EXPECT_EQ(f.orb->scripts.find(name), index) << name;
}

TEST(OrbDriver, SoundCommandsReachTheRuntimesSoundsByIndex) {
    struct Row {
        int action;
        double from;                  // the sound for 7, 8 and 9
        std::vector<rt::Value> args;  // the sound for 25
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        {action_sound_play, 1, {}, {"play snd_coin"}},
        {action_sound_loop, 0, {}, {"loop snd_jump"}},
        {action_sound_stop, 1, {}, {"stop snd_coin"}},
        {action_sound_stop_index, 0, {0.0}, {"stop snd_jump"}},
        {action_sound_stop_all, 0, {}, {"stop all"}},
        // Numbers the table does not hold are no sounds.
        {action_sound_play, 2, {}, {}},
        {action_sound_play, -1, {}, {}},
        {action_sound_stop_index, 0, {0.5}, {}},
        {action_sound_stop_index, 0, {7.0}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("action " + std::to_string(row.action) + " sound " + rt::format_number(row.from));
        OrbFixture f;
        f.configure();
        RecordingSound& sound = use_recording_sound(f);
        // Rows without arguments pass the sound in from; the others pass it as the first argument
        // with from set to 0.
        if (row.args.empty()) XAction(*f.orb, row.action, row.from);
        else XAction1(*f.orb, row.action, 0.0, row.args[0]);
        f.step();
        // Compares the full log, so an additional call fails as well, and an empty expectation
        // means that nothing reached the sound table.
        EXPECT_EQ(sound.calls, row.calls);
    }
}
