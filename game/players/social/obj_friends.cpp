// game/players/social/obj_friends.cpp
// The friends list (see obj_friends.h).
#include "game/players/social/obj_friends.h"

#include "game/players/core/draw_helpers.h"
#include "game/players/social/friends.h"
#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/chat/peer_kinds.h"
#include "game/players/core/text_markup.h"
#include "runtime/game.h"
#include "service/orb_p2p.h"
#include "service/orb_stores.h"

namespace game {

namespace {
constexpr const char* kind_name = "obj_friends";
// A planet name of an answer is drawn at most this long; planet names are short words.
constexpr std::size_t planet_shown_max = 24;
} // namespace

void obj_friends::on_create() {
    service::Orb& o = context(*game).orb;
    for (int row = 1; row <= friends_rows; ++row) {
        const std::string key = std::to_string(row);
        const std::string id = friend_entry(o, row);
        ids[static_cast<size_t>(row - 1)] = id;
        // A read of a missing key answers 0: a friend without a name record shows no name.
        const rt::Value section("player_username"), id_key(id);
        const std::string name = id.empty() || service::orb_ini_game_exists(o, section, id_key) != 1
                                     ? ""
                                     : service::orb_ini_game_read(o, section, id_key).to_string();
        friends[key] = name;
        if (!name.empty()) numbers[name] = key;
        status[key] = id.empty() ? "" : friend_offline;
    }
    service::orb_p2p_send(o, p2p_friend_status_query, service::p2p_target_everyone, {});
}

void obj_friends::answer(int64_t id, const std::string& planet) {
    const std::string text = std::to_string(id);
    // The planet is another player's text: no colour codes or line breaks of its own.
    std::string shown = string_keywords_remove(rt::Value(planet));
    std::erase(shown, '#');
    shown = std::string(bound_drawn_text(shown, planet_shown_max));
    for (int row = 1; row <= friends_rows; ++row)
        if (ids[static_cast<size_t>(row - 1)] == text) status[std::to_string(row)] = "in `2" + shown;
}

void obj_friends::on_draw(rt::Canvas& c) {
    static const DrawAssets assets;
    DrawContext dc{c, game->text_metrics(), assets};
    // Rows stand 16 pixels apart: the 14-pixel name font fits them, the 20-pixel first font
    // would run into the next row.
    for (int row = 1; row <= friends_rows; ++row) {
        const std::string key = std::to_string(row);
        const double ry = y + 48 + 16.0 * (row - 1);
        // Names come from the game store, written by their own players: bounded like a chat name.
        const std::string& name = friends[key];
        if (!name.empty()) draw_string(dc, x + 16, ry, rt::Value(std::string(bound_drawn_text(name, 64))), rt::c_white, 0, fnt_name);
        const std::string& st = status[key];
        if (st.empty()) continue;
        const double w = game->text_metrics().string_width(fnt_name, string_keywords_remove(rt::Value(st)));
        draw_string(dc, x + 368 - w, ry, rt::Value(st), rt::c_white, 0, fnt_name);
    }
}

obj_friends* obj_friends_find(rt::Game& g) {
    return dynamic_cast<obj_friends*>(g.instance_first(g.kinds.find(kind_name)));
}

void register_obj_friends(rt::Game& g) {
    if (g.kinds.find(kind_name) == rt::kind_none) g.kinds.add<obj_friends>(kind_name);
}

} // namespace game
