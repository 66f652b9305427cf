// service/orb_actions.cpp
// The action queue and the callback slots.
#include "service/orb_actions.h"

#include "service/orb_errors.h"
#include "service/xrelay_framing.h"

namespace service {

namespace {
// Most arguments have no name: clearing a slot's name is inline, assigning one is a call.
void set_name(OrbActionArg& arg, std::string_view name) {
    if (name.empty()) arg.name.clear();
    else arg.name.assign(name);
}
} // namespace

// The push's result is not passed on, and callers need not test for it: after a refusal the queue
// sends the arguments that follow to its scratch slot, so a refused action cannot add its
// arguments to the one queued before it.
void XAction(Orb& o, int id, int64_t from) { o.__actions.push_back(id, from); }

void XAction1(Orb& o, int id, int64_t from, const rt::Value& arg0) {
    XAction(o, id, from);
    orb_action_add_argument(o, arg0);
}

void orb_action_add_argument(Orb& o, const rt::Value& v, std::string_view name) {
    // The queue's add_argument counts the argument on the entry before tail_, so an action must be
    // queued. A refusal does not end here: a full queue is not empty, and the call goes on to the
    // scratch slot.
    if (o.__actions.empty()) return;
    // The reference points into the queue's growable array and is good until the next argument is
    // added, so the slot is filled at once.
    OrbActionArg& arg = o.__actions.add_argument();
    arg.value = v;
    set_name(arg, name);
    // Counted after the slot is filled, on the same last action: the text "hello" adds 5, a number
    // adds 0. Names are not counted. Popping the action subtracts its total again.
    o.__actions.count_text(arg.value.is_string() ? arg.value.text().size() : 0);
}

void orb_action_add_argument(Orb& o, rt::Value&& v, std::string_view name) {
    if (o.__actions.empty()) return;
    OrbActionArg& arg = o.__actions.add_argument();
    arg.value = std::move(v);
    set_name(arg, name);
    // The size is read from the slot because v has been moved from by now.
    o.__actions.count_text(arg.value.is_string() ? arg.value.text().size() : 0);
}

void orb_action_add_argument(Orb& o, const wire::CompactView& v, std::string_view name) {
    if (o.__actions.empty()) return;
    OrbActionArg& arg = o.__actions.add_argument();
    store_compact(arg.value, v);
    set_name(arg, name);
    // Here the size comes from the received view, whose text length is at hand without asking the
    // slot.
    o.__actions.count_text(v.is_text ? v.text.size() : 0);
}

namespace {
// Answers null both for an empty queue and for an index outside the head's arguments, so each
// getter picks its own default. The pointer leads to the queue's slot, not to the local view, and
// holds until the queue changes.
const rt::Value* arg(const Orb& o, int i) {
    if (o.__actions.empty()) return nullptr;
    const OrbActionView a = o.__actions.front();
    if (i < 0 || static_cast<size_t>(i) >= a.args.size()) return nullptr;
    return &a.args[static_cast<size_t>(i)].value;
}
} // namespace

int orb_action_get_id(const Orb& o) { return o.__actions.empty() ? action_none : o.__actions.front().type; }
rt::Value orb_action_get_sender(const Orb& o) { return rt::Value(orb_action_get_sender_id(o)); }
int64_t orb_action_get_sender_id(const Orb& o) { return o.__actions.empty() ? 0 : o.__actions.front().from; }
// Despite the name, a text argument comes back as the text it is; 0.0 stands in just for a missing
// one.
rt::Value orb_action_get_argument_real(const Orb& o, int i) {
    const rt::Value* v = arg(o, i);
    return v ? *v : rt::Value(0.0);
}
std::string orb_action_get_argument_string(const Orb& o, int i) {
    const rt::Value* v = arg(o, i);
    return v ? v->to_string() : std::string();
}
int XRelay_action_get_argument_isreal(const Orb& o, int i) {
    const rt::Value* v = arg(o, i);
    // A missing argument counts as a number, in line with the 0.0 that
    // orb_action_get_argument_real gives for it.
    return !v || v->is_number() ? 1 : 0;
}
rt::Value orb_action_get_argument(Orb& o, int i) {
    XRelay_verify(o);
    return orb_action_get_argument_real(o, i);
}
std::string orb_action_get_argument_name(const Orb& o, int i) {
    if (o.__actions.empty()) return {};
    const OrbActionView a = o.__actions.front();
    if (i < 0 || static_cast<size_t>(i) >= a.args.size()) return {};
    return a.args[static_cast<size_t>(i)].name;
}
// Drops the current action and returns how many remain, the new head included: with 3 queued it
// answers 2, and on an empty queue 0. Views and argument pointers taken before the call no longer
// hold.
int orb_action_goto_next(Orb& o) {
    if (!o.__actions.empty()) o.__actions.pop_front();
    return static_cast<int>(o.__actions.size());
}

void XRelay_script_push(Orb& o, ScriptRef script) { o.__socket_script_queue.push_back(script); }

namespace {
// Both refusals return before the assignment, so a slot keeps its earlier script when the new one
// is not accepted.
void set_slot(Orb& o, ScriptRef& slot, const rt::Value& script) {
    if (!script.is_number()) {
        XRelay_error(o, "When calling a orb_script_* funcion, a real value is required. Please note that the "
                        "script name should not be between quotes");
        return;
    }
    if (!o.scripts.exists(script.number())) {
        XRelay_error(o, "server_script_*: The script provided does not exist. Please make sure you haven't got "
                        "a resource with the same name as the script");
        return;
    }
    slot = static_cast<ScriptRef>(script.number());
}
} // namespace

void orb_script_set_chat_receive(Orb& o, const rt::Value& s) { set_slot(o, o.__script_chat_recv, s); }
void orb_script_set_chat_verify(Orb& o, const rt::Value& s) {
    XRelay_verify(o);
    set_slot(o, o.__chat_verify_script, s);
}
void orb_script_set_kick(Orb& o, const rt::Value& s) { set_slot(o, o.__script_kick, s); }
void orb_script_set_connection_lost(Orb& o, const rt::Value& s) { set_slot(o, o.__script_noconnection, s); }
void orb_script_set_drawchat(Orb& o, const rt::Value& s) { set_slot(o, o.__chat_colorscript, s); }
void orb_script_set_login(Orb& o, const rt::Value& s) { set_slot(o, o.__script_login, s); }
void orb_script_set_logout(Orb& o, const rt::Value& s) { set_slot(o, o.__script_logout, s); }
void orb_script_set_p2p(Orb& o, const rt::Value& s) { set_slot(o, o.__script_p2p, s); }
void orb_script_set_roomid(Orb& o, const rt::Value& s) { set_slot(o, o.__script_room, s); }
void orb_script_set_session_change(Orb& o, const rt::Value& s) { set_slot(o, o.__script_session, s); }
void orb_script_set_vs_end(Orb& o, const rt::Value& s) { set_slot(o, o.__script_vs_end, s); }
void orb_script_set_vs_begin(Orb& o, const rt::Value& s) { set_slot(o, o.__script_vs_begin, s); }
void orb_script_set_data_update_result(Orb& o, const rt::Value& s) {
    set_slot(o, o.__script_data_update_result, s);
}
void orb_script_set_authentication_token_received(Orb& o, const rt::Value& s) {
    set_slot(o, o.__script_auth_token, s);
}

// An unset slot is passed over quietly with 0.0. Existence is tested again here, as ref may come
// from somewhere other than set_slot, or the script may have gone since it was set.
rt::Value XRelay_call_script(Orb& o, ScriptRef ref, ScriptCall call) {
    if (ref == script_none) return rt::Value(0.0);
    if (!o.scripts.exists(ref)) {
        XRelay_error(o, "The script " + std::to_string(ref) + " does not exist.");
        return rt::Value(0.0);
    }
    return o.scripts.call(ref, call);
}

} // namespace service
