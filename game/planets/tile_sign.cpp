// game/planets/tile_sign.cpp
// The sign and the dice block (see tile_sign.h).
#include "game/planets/tile_sign.h"

#include "game/planets/planet_context.h"
#include "game/planets/tile_interactive.h"
#include "game/planets/tile_rules.h"
#include "game/planets/tile_store_keys.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"

namespace game {

// Reads the store on each call, so a changed text shows at the next draw without the tile keeping
// a copy.
std::string obj_sign::text() const {
    const PlanetContext& p = planet();
    // Another player wrote it: bounded as the editing tool bounds it.
    return sign_text_cut(game_entry_text(*game, section_sign_text, planet_tile_key(p.globals.planet_name, code)));
}

void obj_sign::on_draw(rt::Canvas& c) {
    draw_tile(c);
    // Returning here also spares the store lookup for signs nobody local stands on.
    if (!local_player_on(*this)) return;
    const std::string shown = text();
    PlanetContext& p = planet();
    // An empty text draws no bubble at all.
    if (!shown.empty() && p.hooks.draw_speech) p.hooks.draw_speech(c, x + 16, y - 16, shown);
}

std::string dice_line(std::string_view name, int number) {
    return "`2" + std::string(name) + "`1 has spun the dice and got the number `2" + std::to_string(number) + "`1.";
}

// Other buttons are ignored here and do not reach the common tile's handler.
void obj_dice::on_mouse_pressed(rt::MouseButton b) {
    if (b == rt::MouseButton::left) roll();
}

void obj_dice::roll() {
    PlanetContext& p = planet();
    // The result stays in this client's instance; the others receive only the finished chat line.
    number = static_cast<int>(game->platform().random.irandom_range(1, 6));
    service::orb_p2p_send(p.orb, p2p_chat_line, service::p2p_target_session,
                          {rt::Value(dice_line(service::orb_self_name(p.orb), number))});
}

// Scripts can read the number, but this class adds no matching setter, so a write to it goes to
// the common tile's handling.
bool obj_dice::get_own(std::string_view key, rt::Value& out) const {
    if (key != "number") return obj_tile::get_own(key, out);
    out = rt::Value(static_cast<double>(number));
    return true;
}

void register_sign_tiles(rt::Game& g) {
    set_tile_class(g, "obj_block_qk", [] { return std::make_unique<obj_sign>(); });
    set_tile_class(g, "obj_block_ql", [] { return std::make_unique<obj_dice>(); });
}

} // namespace game
