// game/players/setup/planet_hooks.cpp
// The planets' hooks and the play room (see planet_hooks.h).
#include "game/players/setup/planet_hooks.h"

#include "game/planets/obj_world.h"
#include "game/planets/planet_record.h"
#include "game/planets/tile_rules.h"
#include "game/players/core/game_context.h"
#include "game/players/core/draw_helpers.h"
#include "game/players/chat/peer_names.h"
#include "game/players/avatars/player_drawing.h"
#include "game/players/core/text_markup.h"
#include "runtime/platform.h"
#include "service/orb_others.h"

namespace game {

namespace {

// Connects the planets' hook table to the game context: the slots get small lambdas that hold a
// pointer to the context or the game and forward to chat, notification, drawing or store
// functions. A slot is tested before it is filled, so a handler set earlier stays and a second
// call changes nothing. The context and the game must outlive the hooks, which keep plain pointers
// to them. The play room's size, view and starting instances are also built here, for the room
// registration.
rt::Instance* first(rt::Game& g, const char* kind) { return g.instance_first(g.kinds.find(kind)); }

} // namespace

void bind_planet_hooks(GameContext& ctx) {
    PlanetHooks& h = ctx.planets.hooks;
    GameContext* c = &ctx;
    rt::Game* g = &ctx.game;
    if (!h.add_chat_line)
        h.add_chat_line = [c](const std::string& line) {
            // The target is tested on each call because register_game sets the chat hook only
            // after this binding; until then a line is dropped.
            if (c->hooks.add_chat_line) c->hooks.add_chat_line(line);
        };
    if (!h.notify)
        h.notify = [c](const std::string& text) {
            if (c->hooks.notify) c->hooks.notify(text);
        };
    if (!h.name_inappropriate) h.name_inappropriate = [](const std::string& name) { return string_inappropriate(name); };
    // A peer's presence leave hands its unsaved changes of the planet to this client's saves.
    if (!c->orb.hooks.player_left)
        c->orb.hooks.player_left = [g](service::Orb&, int64_t player) { world_on_peer_left(*g, player); };
    if (!h.options_open) h.options_open = [g] { return first(*g, "obj_options") != nullptr; };
    if (!h.own_username)
        h.own_username = [c, g]() -> std::string {
            const rt::Instance* p = first(*g, "obj_player");
            // The player object's username wins; with no player in the room, or none set on it,
            // the service client's name answers.
            return p && p->has("username") ? p->get("username").to_string() : service::orb_self_name(c->orb);
        };
    // A name on either privileged list of the settings, compared exactly.
    if (!c->hooks.is_privileged)
        c->hooks.is_privileged = [c](const std::string& name) {
            return on_name_list(c->settings.privileged_moderators, name) || on_name_list(c->settings.privileged_owners, name);
        };
    // Goes through the game's own hook instead of the lists, so a handler set there earlier
    // decides for the planets too.
    if (!h.is_privileged)
        h.is_privileged = [c](const std::string& name) { return c->hooks.is_privileged && c->hooks.is_privileged(name); };
    // A PvP hit gives experience as a break or a placement does, up to its own maximum.
    if (!c->hooks.on_level)
        c->hooks.on_level = [g](double max) { on_level(*g, static_cast<int>(max), platform_draw(*g)); };
    if (!h.level_copy) h.level_copy = [c](const std::string& level) { c->globals.level = rt::base64_encode(level); };
    if (!h.gems_changed)
        h.gems_changed = [c, g](double gems) {
            const std::string text = rt::Value(gems).to_string();
            c->globals.gems = rt::base64_encode(text);
            // The HUD holds its own Base64 copy of the balance, so it must change together with
            // the global one; rooms without obj_gui skip it.
            if (rt::Instance* gui = first(*g, "obj_gui")) gui->set("gems", rt::Value(rt::base64_encode(text)));
        };
    if (!h.draw_speech)
        h.draw_speech = [g](rt::Canvas& canvas, double x, double y, const std::string& text) {
            const DrawAssets assets = player_draw_assets(*g);
            DrawContext dc{canvas, g->text_metrics(), assets};
            // Sprites are looked up at each draw, since register_players fills the sprite table
            // after this binding.
            draw_speech(dc, x, y, rt::Value(text), g->sprites.find("spr_speech_outline"), g->sprites.find("spr_speech_fill"));
        };
}

void play_room_shape(rt::RoomInfo& room) {
    room.width = planet_columns * cell_size;
    room.height = planet_rows * cell_size;
    room.view0.enabled = true;
    // The view is smaller than the room: 1536 - 1408 leaves 128 pixels to scroll across, and 1024
    // - 800 leaves 224 down.
    room.view0.w = 1408;
    room.view0.h = 800;
}

std::vector<rt::RoomInfo::Placement> play_room_instances(const rt::Game& g) {
    // Kinds are resolved here by name, so they must be registered before the rooms are added.
    return {{g.kinds.find("obj_background"), 0, 0}, {g.kinds.find("obj_world"), 0, 0}, {g.kinds.find("obj_gui"), 0, 0}};
}

} // namespace game
