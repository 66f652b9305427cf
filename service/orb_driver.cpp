// service/orb_driver.cpp
// orb_step and orb_draw, and what the driver does with each action.
#include "service/orb_driver.h"

#include "runtime/game.h"
#include "runtime/memory.h"
#include "runtime/platform.h"
#include "service/orb_actions.h"
#include "service/orb_chat.h"
#include "service/orb_connection.h"
#include "service/orb_errors.h"
#include "service/orb_interpolation.h"
#include "service/orb_logout.h"
#include "service/orb_others.h"
#include "service/orb_players.h"
#include "service/orb_self.h"
#include "service/orb_sync.h"
#include "service/xrelay_dispatch.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace service {

namespace {
// Runs one client frame in orb_step: in simple mode it publishes the local player, then the
// protocol step runs, the action queue is drained, and in simple mode the other players' records
// are copied onto their avatars. XRelay_handle_action takes one action at a time and picks a
// helper or a script by its type. Scripts called from there may destroy instances, queue further
// actions or restart the game, so avatar lists hold ids instead of pointers and the loop watches
// the generation counter. orb_draw is the separate drawing entry and leaves the canvas in a known
// state.
constexpr int max_passes = 10000;

// An id carried as a number argument; one that is no whole number in range is no id (0).
int64_t as_id(const rt::Value& v) { return rt::integer_or<int64_t>(v.to_number(), 0); }
// Script values carry numbers as doubles, so an id stays exact up to 2^53.
rt::Value number_of(int64_t id) { return rt::Value(static_cast<double>(id)); }
// An argument the action does not carry reads as the number 0, so handlers need no length check of
// their own. The zero is static because a reference to it is returned.
const rt::Value& arg(const OrbAction& a, size_t i) {
    static const rt::Value zero(0.0);
    return i < a.args.size() ? a.args[i].value : zero;
}

int current_room(Orb& o) { return XRelay_current_room(o); }

// Shown only when the bit is set in __message_reporting, __hide_login has run down to 0 and a hook
// is installed. A mask of 17 lets login (1) and logout (16) through but not friend online (2).
// orb_step lowers __hide_login before it dispatches, so a value of 2 mutes the toasts of the next
// step and no longer those of the one after.
void toast(Orb& o, int bit, const std::string& text) {
    if ((o.__message_reporting & bit) && o.__hide_login == 0 && o.hooks.orb_show_message)
        o.hooks.orb_show_message(o, text);
}

bool other_object_set(const Orb& o) {
    return o.__obj_other_player != object_none && o.game.kinds.exists(o.__obj_other_player);
}

// Returns ids and not pointers, because the callers run scripts and destroy instances while they
// walk the list. It is empty when no object stands for other players.
std::vector<rt::InstanceId> avatars_of(Orb& o, int64_t player) {
    std::vector<rt::InstanceId> ids;
    if (!other_object_set(o)) return ids;
    o.game.with(o.__obj_other_player, [&](rt::Instance& i) {
        if (as_id(i.get("player_id")) == player) ids.push_back(i.id);
    });
    return ids;
}

// The login script receives the new avatar's instance id when an object for other players is set,
// and the player's id otherwise. If the avatar cannot be created the script is not called, but the
// toast still follows.
void player_login(Orb& o, const OrbAction& a, bool show_toast) {
    const int64_t player = a.from;
    const std::string name = arg(a, 0).to_string();
    if (other_object_set(o)) {
        rt::Instance* inst = o.game.instance_create(0, 0, o.__obj_other_player);
        if (inst) {
            // The avatar's variables are filled in before the login script runs, so the script can
            // read them. player_id is also what avatars_of matches on later.
            inst->set("player_id", static_cast<double>(player));
            inst->set("last_chat_message", "");
            inst->set("last_chat_time", 0.0);
            inst->set("last_chat_color", 0.0);
            inst->set("name", name);
            XRelay_call_script(o, o.__script_login, {{static_cast<double>(inst->id)}});
        }
    } else {
        XRelay_call_script(o, o.__script_login, {{static_cast<double>(player)}});
    }
    if (show_toast) toast(o, report_login, name + " logged in");
}

// The player_left hook runs once with the player's id, whether or not an avatar exists. The toast
// and the logout script belong to the avatars: a player without one gets neither, and a player
// with two gets both twice.
void player_logout(Orb& o, const OrbAction& a, bool show_toast) {
    if (o.hooks.player_left) o.hooks.player_left(o, a.from);
    for (rt::InstanceId id : avatars_of(o, a.from)) {
        // Looked up again on each turn, since the logout script for an earlier avatar may have
        // destroyed this one.
        rt::Instance* inst = o.game.instance_find(id);
        if (!inst) continue;
        if (show_toast) toast(o, report_logout, inst->get("name").to_string() + " logged out");
        // The script runs before the destroy, so it can still read the avatar it is given.
        XRelay_call_script(o, o.__script_logout, {{static_cast<double>(id)}});
        o.game.instance_destroy(id);
    }
}

// Argument 0 is the colour and argument 1 the text; the sender is the action's own `from`. The
// line is logged and the avatars updated before the script is called, so the script finds both in
// place.
void chat_line(Orb& o, const OrbAction& a) {
    const int64_t sender = a.from;
    const double colour = arg(a, 0).to_number();
    const std::string text = arg(a, 1).to_string();
    // Microseconds become milliseconds: 2,500,000 gives 2500. The log entry and the avatars'
    // last_chat_time share this one reading.
    const double now_ms = static_cast<double>(o.platform().clock->micros()) / 1000.0;
    XRelay_chat_log_add(o, now_ms, text, colour, sender, XRelay_chat_sender_name(o, sender));
    if (o.__simple_mode) {
        for (rt::InstanceId id : avatars_of(o, sender)) {
            if (rt::Instance* inst = o.game.instance_find(id)) {
                inst->set("last_chat_message", text);
                inst->set("last_chat_color", colour);
                inst->set("last_chat_time", now_ms);
            }
        }
    }
    // Set before the script call, so a script that changes it has the last word.
    o.__chat_highl = 1;
    XRelay_call_script(o, o.__script_chat_recv, {{static_cast<double>(sender), text, colour}});
}

// Argument 0 is passed on to the script as it is, argument 1 announces how many values follow, and
// the values start at argument 2.
void peer_message(Orb& o, const OrbAction& a) {
    if (!o.scripts.exists(o.__script_p2p)) {
        XRelay_error(o, "Received a P2P message, but no script is set to handle P2P messages. "
                        "orb_script_set_p2p(script) should be called before any P2P messages are received.");
        return;
    }
    const double wanted = arg(a, 1).to_number();
    // An announced count outside 1 to 255, or one that is NaN, counts as 0; a fraction is cut off,
    // so 3.7 becomes 3.
    const size_t count = wanted >= 1 && wanted <= 255 ? static_cast<size_t>(wanted) : 0;
    std::vector<rt::Value> list;
    // The arguments really present bound the list as well as the announced count. With 4 arguments
    // and an announced 5, only arguments 2 and 3 are taken.
    for (size_t i = 0; i < count && 2 + i < a.args.size(); ++i) list.push_back(a.args[2 + i].value);
    ScriptCall call;
    // The sender's id and rights are the service's, whatever the message itself says.
    call.args = {arg(a, 0), number_of(a.from), orb_other_admin_rights(o, a.from)};
    call.sender = a.from;
    // The list lives in this function's frame, so the pointer holds only while the call below
    // runs.
    call.list = &list;
    XRelay_call_script(o, o.__script_p2p, std::move(call));
}

// A copy of a synced instance (one-time, extended, full). A copy that destroys itself
// while being made ends its record here only: the owner's instance stays.
void synced_copy(Orb& o, const OrbAction& a) {
    const int kind = rt::integer_or<int>(arg(a, 1).to_number(), -1);
    const rt::KindInfo* info = o.game.kinds.get(kind);
    if (!info || !info->syncable) return;
    // One-time copies are not linked: they get no syncID and no record, and nothing has to be
    // undone when their creation fails.
    const bool linked = a.type != action_sync_once;
    const int64_t sync_id = as_id(arg(a, 0));
    // The record of a live sync id that is already linked keeps its copy.
    if (const OrbInstanceRecord* rec = linked ? XRelay_instance_find(o, SyncKey::sync(sync_id)) : nullptr;
        rec && rec->instance_id != 0 && o.game.instance_exists(rec->instance_id))
        return;
    // Stays 0 while the copy is created and given its variables. The early returns above come
    // before this line, so they cannot leave it at 0; the last line of the function sets it back
    // to 1.
    o.__can_sync = 0;
    rt::Instance* inst = o.game.instance_create(arg(a, 2).to_number(), arg(a, 3).to_number(), kind);
    const rt::InstanceId id = inst ? inst->id : 0;
    // The copy may already have destroyed itself while being created, so it is fetched again by id
    // before it is touched.
    inst = id ? o.game.instance_find(id) : nullptr;
    if (inst && inst->alive()) {
        inst->direction = arg(a, 4).to_number();
        inst->speed = arg(a, 5).to_number();
        inst->set("owner", number_of(a.from));
        if (linked) inst->set("syncID", static_cast<double>(sync_id));
        // Emptied first, so the map holds this copy's variables and no others while its user event
        // runs, and emptied again afterwards.
        o.__variable_map.clear();
        // Arguments 0 to 5 are the sync id, kind, x, y, direction and speed; the named variables
        // start at 7. An action with 9 arguments therefore sets two variables, from 7 and 8.
        // Inside this loop `arg` is the element and hides the helper of that name.
        for (size_t i = 7; i < a.args.size(); ++i) {
            const OrbActionArg& arg = a.args[i];
            o.__variable_map[arg.name] = arg.value;
            XRelay_variable_local_set(*inst, arg.name, arg.value);
        }
        // A one-time copy runs its user event with the flag back at 1, a linked copy with it still
        // at 0.
        if (!linked) o.__can_sync = 1;
        // Linking comes before the user event, so the handler already runs on a linked instance.
        if (linked) XRelay_linksync(o, id, sync_id);
        // The starting position is recorded as the last known one, before the user event has a
        // chance to move the copy.
        inst->set("__iself_last_x", inst->x);
        inst->set("__iself_last_y", inst->y);
        {
            const rt::Game::EventScope event(o.game, 7, 10 + 12);
            inst->on_user_event(12);
        }
        o.__variable_map.clear();
    } else if (linked) {
        orb_instance_sync_destroy_silent(o, SyncKey::sync(sync_id));
    }
    o.__can_sync = 1;
}

// `kind` picks the table: 0 sounds, 1 object kinds, 2 rooms, 3 scripts, 4 sprites; another value
// sends nothing. Each entry goes out as a message of its own under its real index, gaps are
// skipped, and indices from 1000 up are not sent.
void resource_list(Orb& o, int kind) {
    if (kind == 1) {
        for (int i = 0; i < 1000 && i < o.game.kinds.size(); ++i)
            if (const rt::KindInfo* k = o.game.kinds.get(i)) XRelay_set_resource(o, kind, i, k->name);
    } else if (kind == 2) {
        for (int i = 0; i < 1000; ++i)
            if (const rt::RoomInfo* r = o.game.rooms.get(i)) XRelay_set_resource(o, kind, i, r->name);
    } else if (kind == 3) {
        for (int i = 0; i < 1000 && i < o.scripts.size(); ++i)
            if (o.scripts.exists(i)) XRelay_set_resource(o, kind, i, o.scripts.name(i));
    }
    else if (kind == 4) {
        for (int i = 0; i < 1000 && i < o.game.sprites.size(); ++i) {
            const rt::SpriteInfo* s = o.game.sprites.get(i);
            if (!s) continue;
            // The name has to be stored first, because the description sent next takes it from
            // __sprite_resource.
            XRelay_set_resource_spritename(o, s->name);
            XRelay_set_resource_sprite(o, i, s->width, s->height, s->xorigin, s->yorigin, s->bbox.top, s->bbox.left,
                                       s->bbox.right, s->bbox.bottom);
        }
    } else if (kind == 0) {
        if (const auto& sound = o.platform().sound)
            for (int i = 0; i < 1000 && i < sound->count(); ++i) XRelay_set_resource(o, kind, i, sound->name(i));
    }
}

// A sound command for the sound at `index` of the runtime's sound table; an index the
// table does not hold is no sound and does nothing.
void sound_command(Orb& o, int type, double index) {
    const auto& sound = o.platform().sound;
    const int i = rt::integer_or<int>(index, -1);
    // Comparing the converted index with the original number turns away fractions: 2.5 cannot
    // equal any whole number, so no neighbouring sound is played by mistake.
    if (!sound || index != i || !sound->exists(i)) return;
    const std::string name = sound->name(i);
    if (type == action_sound_play) sound->play(name, false);
    else if (type == action_sound_loop) sound->play(name, true);
    else sound->stop(name);
}

// The built-in window callback is no script but a marker that routes the code to a hook, login or
// register. It returns even when that hook is empty, so the marker is not looked up as a script
// reference.
void result_script(Orb& o, ScriptRef ref, int code, bool login) {
    if (ref == builtin_window_callback) {
        auto& hook = login ? o.hooks.XHandler_login_callback : o.hooks.XHandler_register_callback;
        if (hook) hook(o, code);
        return;
    }
    if (o.scripts.exists(ref)) XRelay_call_script(o, ref, {{static_cast<double>(code)}});
}
} // namespace

// The write order is the message layout: kind in one byte, index as a signed 32-bit number, then
// the name. The prepare call has to come before the writes and the send call after them.
void XRelay_set_resource(Orb& o, int kind, int index, const std::string& name) {
    XRelay_preparesend(o);
    o._b.u8(static_cast<uint8_t>(kind));
    o._b.s32(index);
    o._b.string(name);
    XRelay_send(o, wire::msg_resource);
}

void XRelay_set_resource_spritename(Orb& o, const std::string& name) { o.__sprite_resource = name; }

// Uses the name left by the last XRelay_set_resource_spritename call, so the two are called as a
// pair for every sprite.
void XRelay_set_resource_sprite(Orb& o, int index, int width, int height, int xoffset, int yoffset, int top,
                                int left, int right, int bottom) {
    XRelay_preparesend(o);
    o._b.s32(index);
    o._b.string(o.__sprite_resource);
    // The order of this list is the order on the wire, which differs from the usual
    // left-before-top: top comes first, then left, right and bottom.
    for (int v : {width, height, xoffset, yoffset, top, left, right, bottom}) o._b.s32(v);
    XRelay_send(o, wire::msg_resource_sprite);
}

// What `from` means depends on the type: a player id for logins and chat, a table kind for
// resource lists, a sound index for the sound commands. The function does not remove the action
// from the queue; orb_step does that after it returns.
void XRelay_handle_action(Orb& o, const OrbAction& a) {
    switch (a.type) {
    case action_none: break;
    case action_player_login: player_login(o, a, true); break;
    case action_player_present: player_login(o, a, false); break;
    case action_player_logout: player_logout(o, a, true); break;
    case action_player_left: player_logout(o, a, false); break;
    case action_chat: chat_line(o, a); break;
    case action_sync_once:
    case action_sync_extended:
    case action_sync_full: synced_copy(o, a); break;
    case action_resource_list: resource_list(o, static_cast<int>(a.from)); break;
    case action_sound_play:
    case action_sound_loop:
    case action_sound_stop: sound_command(o, a.type, static_cast<double>(a.from)); break;
    // Here the sound index travels in argument 0 instead of in `from`; the command itself is the
    // ordinary stop.
    case action_sound_stop_index: sound_command(o, action_sound_stop, arg(a, 0).to_number()); break;
    case action_sound_stop_all:
        if (o.platform().sound) o.platform().sound->stop_all();
        break;
    case action_p2p: peer_message(o, a); break;
    case action_instance_destroy: {
        // The instance id is argument 1. Anything that does not convert becomes 0, which is
        // treated as no instance.
        const auto id = rt::integer_or<rt::InstanceId>(arg(a, 1).to_number(), 0);
        if (id != 0 && o.game.instance_exists(id)) o.game.instance_destroy(id);
        break;
    }
    case action_friend_online:
    case action_friend_offline: {
        // Looked up with find, so an unknown friend adds no entry to the map; the toast then
        // appears with an empty name.
        auto it = o.__friend.find(static_cast<uint32_t>(a.from));
        const std::string name = it == o.__friend.end() ? "" : it->second["name"].to_string();
        if (a.type == action_friend_online) toast(o, report_friend_online, name + " is online");
        else toast(o, report_friend_offline, name + " is offline");
        break;
    }
    case action_disconnect: XRelay_call_script(o, o.__script_noconnection, {{"Disconnect"}}); break;
    case action_kick: XRelay_call_script(o, o.__script_kick, {{arg(a, 0)}}); break;
    case action_room_goto: {
        const int room = rt::integer_or<int>(arg(a, 0).to_number(), -1);
        // A room index that is not in the table is ignored, including the -1 of a failed
        // conversion.
        if (o.game.rooms.get(room)) o.game.room_goto(room);
        break;
    }
    case action_room_next:
        // In the last room there is no next one and the action does nothing; the previous-room
        // case mirrors this for the first room.
        if (o.game.rooms.next(o.game.room()) >= 0) o.game.room_goto_next();
        break;
    case action_room_previous: {
        const int prev = o.game.rooms.previous(o.game.room());
        if (prev >= 0) o.game.room_goto(prev);
        break;
    }
    case action_room_restart: o.game.room_restart(); break;
    case action_session_change: XRelay_call_script(o, o.__script_session, {{number_of(a.from)}}); break;
    case action_vs_end: XRelay_call_script(o, o.__script_vs_end, {}); break;
    case action_vs_begin: XRelay_call_script(o, o.__script_vs_begin, {}); break;
    // The error code is read now, when the action is handled, and not taken from the action.
    case action_login_result: result_script(o, o.__login_finish_script, orb_login_errorcode(o), true); break;
    case action_register_result:
        result_script(o, o.__register_finish_script, orb_register_errorcode(o), false);
        break;
    case action_friend_request_result:
        if (o.__friendrequest_callb != script_none) XRelay_call_script(o, o.__friendrequest_callb, {{arg(a, 0)}});
        break;
    case action_bdb_opened:
        // The script to call comes with the action in argument 0, and `from` is the number handed
        // to it.
        XRelay_call_script(o, static_cast<ScriptRef>(as_id(arg(a, 0))), {{number_of(a.from)}});
        break;
    case action_guest_highscore_result:
        XRelay_call_script(o, o.__callback_guest_highscore, {{number_of(a.from)}});
        break;
    case action_data_update_result:
        XRelay_call_script(o, o.__script_data_update_result, {{number_of(a.from)}});
        break;
    case action_auth_token: XRelay_call_script(o, o.__script_auth_token, {{arg(a, 0)}}); break;
    // An unknown type is reported and then passed over, so it cannot block the actions behind it.
    default: XRelay_error(o, "Unknown action ID: " + std::to_string(a.type)); break;
    }
}

namespace {
void publish_player(Orb& o, int room) {
    // The room is published even when no player object is set; position and motion need an
    // instance.
    XRelay_variable_player_set_real(o, "room", room);
    if (o.__obj_player == object_none || !o.game.kinds.exists(o.__obj_player)) return;
    o.game.with(o.__obj_player, [&](rt::Instance& p) {
        p.set("player_id", static_cast<double>(o.__player_id));
        XRelay_variable_player_set_real(o, "x", p.x);
        XRelay_variable_player_set_real(o, "y", p.y);
        // Distance and direction since the last publish are worked out before the last position is
        // overwritten; after that they would both come from a zero move.
        const double d = point_distance(o.__self_last_x, o.__self_last_y, p.x, p.y);
        const double a = point_direction(o.__self_last_x, o.__self_last_y, p.x, p.y);
        o.__self_last_x = p.x;
        o.__self_last_y = p.y;
        // An object moved by setting its position has speed 0, so its motion is derived from the
        // displacement. From (100,100) to (103,104) the distance is 5 and a speed of 5 is
        // published. A move of 100 or more counts as a jump and, like standing still, publishes
        // the object's own values.
        if (p.speed == 0 && d > 0 && d < 100 && o.__enable_speed_polyfill) {
            XRelay_variable_player_set_real(o, "direction", a);
            XRelay_variable_player_set_real(o, "speed", d);
        } else {
            XRelay_variable_player_set_real(o, "direction", p.direction);
            XRelay_variable_player_set_real(o, "speed", p.speed);
        }
        if (o.__sync_sprite == 1) {
            // The frame index has a switch of its own within the sprite switch, so the sprite can
            // be synced without it.
            if (o.__sync_imageindex == 1) XRelay_variable_player_set_real(o, "image_index", p.image_index);
            XRelay_variable_player_set_real(o, "sprite_index", p.sprite_index);
            XRelay_variable_player_set_real(o, "image_speed", p.image_speed);
            XRelay_variable_player_set_real(o, "image_xscale", p.image_xscale);
            XRelay_variable_player_set_real(o, "image_yscale", p.image_yscale);
            XRelay_variable_player_set_real(o, "image_alpha", p.image_alpha);
            XRelay_variable_player_set_real(o, "image_angle", p.image_angle);
            XRelay_variable_player_set_real(o, "image_blend", rt::color_to_number(p.image_blend));
        }
    });
}

// The room compared is the one this step published, so a room script that renames rooms
// compares like with like.
// One avatar from its player's record. An avatar whose player has no record reads
// every published value as 0.
void mirror_avatar(Orb& o, rt::Instance& i, double room, OrbOtherPlayer& missing) {
    static const rt::Value no_name{std::string()};
    OrbOtherPlayer* p = o.__player.find(as_id(i.get("player_id")));
    if (!p) p = &missing;
    // An avatar whose player is in another room is hidden and parked off at (-1000,-1000) instead
    // of destroyed. The early return leaves its sprite and name as they were until the rooms match
    // again.
    if (p->slot_number(OtherSlot::room) != room) {
        i.x = -1000;
        i.y = -1000;
        i.visible = false;
        return;
    }
    i.x = p->motion.x;
    i.y = p->motion.y;
    i.direction = p->motion.direction;
    i.speed = p->motion.speed;
    i.visible = true;
    if (o.__sync_sprite == 1) {
        const bool index_changed = p->image_index_changed;
        // The mark is cleared even if the index is not applied below. Without a new index the
        // avatar's own frame is left alone, so its animation runs on at image_speed.
        p->image_index_changed = false;
        if (index_changed && o.__sync_imageindex == 1) i.image_index = p->slot_number(OtherSlot::image_index);
        i.sprite_index = rt::integer_or<rt::SpriteId>(p->slot_number(OtherSlot::sprite_index), -1);
        i.image_speed = p->slot_number(OtherSlot::image_speed);
        const double xs = p->slot_number(OtherSlot::image_xscale);
        const double ys = p->slot_number(OtherSlot::image_yscale);
        // A scale of exactly 0 is replaced by 0.0001, so the avatar never gets a zero scale;
        // negative scales pass through unchanged.
        i.image_xscale = xs == 0 ? 0.0001 : xs;
        i.image_yscale = ys == 0 ? 0.0001 : ys;
        i.image_alpha = p->slot_number(OtherSlot::image_alpha);
        i.image_angle = p->slot_number(OtherSlot::image_angle);
        i.image_blend = rt::color_from_number(p->slot_number(OtherSlot::image_blend));
    }
    // Assigned from the record's own text, so an unchanged name reuses its storage.
    const rt::Value* name = p->slot(OtherSlot::name);
    i.set("name", name && name->is_string() ? *name : no_name);
}

void mirror_players(Orb& o, int published_room) {
    if (!other_object_set(o)) return;
    // The pass keeps one blank record for all avatars without a player, so none has to be built
    // per avatar.
    struct Pass {
        Orb& o;
        double room;
        OrbOtherPlayer missing;
    } pass{o, static_cast<double>(published_room), {}};
    // One captured pointer fits the function wrapper's own storage: the pass allocates nothing.
    o.game.with(o.__obj_other_player, [p = &pass](rt::Instance& i) { mirror_avatar(p->o, i, p->room, p->missing); });
}
} // namespace

// The window hook runs even before the client is set up; everything else waits for __set.
int orb_step(Orb& o) {
    if (o.hooks.XWindow_totalstep) o.hooks.XWindow_totalstep(o);
    if (!o.__set) return 0;
    // Read once and used for publishing, for the protocol step and for mirroring, so all three
    // agree even if an action changes the room meanwhile.
    const int room = current_room(o);
    if (o.__simple_mode) publish_player(o, room);
    XRelay_check_deadlines(o);
    const int result = XRelay_step(o, room);
    if (o.__hide_login > 0) --o.__hide_login;
    // A script that calls orb_step from inside an action does not start a second drain; the outer
    // loop goes on with the queue.
    if (!o.__in_action) {
        o.__in_action = 1;
        int passes = 0;
        // Compared after every action. On a mismatch the step returns at once and leaves
        // __in_action and the queue alone, since both now belong to the new client.
        const uint64_t generation = o.generation;
        OrbAction a;
        do {
            ++passes;
            if (!o.__actions.empty()) {
                // The handler may queue more actions; it works on its own copy.
                o.__actions.copy_front(a);
                XRelay_handle_action(o, a);
            }
            // A callback that restarted the game re-created the client: its queue is new.
            if (o.generation != generation) return result;
            // The head leaves the queue only after its handler is done. Actions queued by the
            // handler are still handled in this same step.
            orb_action_goto_next(o);
        } while (!o.__actions.empty() && passes < max_passes);
        o.__in_action = 0;
        // The cap stops callbacks that keep queueing actions from holding the frame forever. After
        // 10000 passes the loop ends, and what is left stays queued for the next step.
        if (passes >= max_passes) XRelay_error(o, "Aplication hung on retrieving DLL action-info.");
    }
    if (o.__actions.take_flood_notice())
        XRelay_log(o, "The action queue is full: actions are dropped until it drains (" +
                          std::to_string(o.__actions.dropped()) + " dropped so far)");
    // After a flood the queue gives back what it grew to, and the process to the system.
    if (o.__actions.empty() && o.__actions.trim()) rt::release_free_memory();
    // Mirroring follows the dispatch, so an avatar created by a login in this step already gets
    // its position and name before the step ends.
    if (o.__simple_mode) {
        XRelay_mirror_instances(o, room);
        mirror_players(o, room);
    }
    return result;
}

void orb_draw(Orb& o) {
    // A box bound to a view (binding 2 or more) is drawn only in that view's pass.
    const bool chat_view = o.__chat_bind < 2 || o.__chat_bind - 2 == o.game.view_current();
    // With a binding of 3 the box appears only while view 1 is current (3 - 2 = 1); a binding of 0
    // or 1 is drawn on every call.
    if (o.__draw_enabled && chat_view) {
        // An installed hook replaces the built-in chat box and is called whether or not __chat is
        // on.
        if (o.hooks.orb_chat_draw) o.hooks.orb_chat_draw(o);
        // The runtime draws every view in one pass; a box that is off is not even asked.
        else if (o.__chat) orb_chat_draw(o);
    }
    if (o.hooks.XWindow_totaldraw) o.hooks.XWindow_totaldraw(o);
    // Font, opacity and colour are reset after the hooks have drawn, so their settings do not
    // carry over into later drawing. Without a canvas there is nothing to reset.
    if (rt::Canvas* c = o.game.canvas()) {
        c->set_font(-1);
        c->set_alpha(1);
        c->set_color(rt::c_black);
    }
}

} // namespace service
