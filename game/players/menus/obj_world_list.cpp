// game/players/menus/obj_world_list.cpp
// The list of busy planets (see obj_world_list.h).
#include "game/players/menus/obj_world_list.h"

#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/core/screen_keyboard.h"
#include "runtime/game.h"
#include "service/orb_sessions.h"

#include <algorithm>

namespace game {

namespace {
// Fills a fixed set of entries from the service's sessions once, at creation, and afterwards only
// draws them or hands them out by name. Entries are packed from the front, so an empty tag marks
// an unused one.
constexpr const char* kind_name = "obj_world_list";
// Tags come from other players' requests; a drawn tag is bounded like any other text of theirs.
constexpr size_t tag_shown_max = 24;
} // namespace

void obj_world_list::on_create() {
    const service::Orb& o = context(*game).orb;
    int taken = 0;
    // Ends when the sessions run out or all five entries are filled.
    for (int p = 0; p < service::orb_session_count(o) && taken < world_list_size; ++p) {
        const double id = service::orb_session_id(o, p);
        const std::string tag = service::orb_session_tag(o, id);
        if (service::orb_session_player_count(o, id) < 1 || tag.empty()) continue;
        // Searches only the entries filled so far. Sessions tagged EARTH, EARTH and MARS give
        // world1 EARTH with the first session's count, and world2 MARS.
        if (std::find(world.begin(), world.begin() + taken, tag) != world.begin() + taken) continue;
        world[static_cast<size_t>(taken)] = tag;
        count[static_cast<size_t>(taken)] = service::orb_session_player_count(o, id);
        ++taken;
    }
}

// The range is tested before the array is read, so an index outside 0 to 4 gives an empty line, as
// an unused entry does.
std::string obj_world_list::line(int i) const {
    if (i < 0 || i >= world_list_size || world[static_cast<size_t>(i)].empty()) return "";
    // Only the drawn text is shortened; `world` keeps the whole tag, and get_own returns it uncut.
    return utf8_prefix(world[static_cast<size_t>(i)], tag_shown_max) + ":" + rt::Value(count[static_cast<size_t>(i)]).to_string();
}

void obj_world_list::on_draw(rt::Canvas& c) {
    const rt::Color col = c.color();
    c.set_font(fnt_main);
    c.set_color(rt::c_white);
    for (int i = 0; i < world_list_size; ++i)
        if (!world[static_cast<size_t>(i)].empty()) c.draw_text(x, y + 30.0 * i, line(i));
    c.set_color(col);
}

bool obj_world_list::get_own(std::string_view key, rt::Value& out) const {
    for (int i = 0; i < world_list_size; ++i) {
        // Names count from 1 and the arrays from 0: "world1" reads entry 0, and "world6" matches
        // nothing and returns false.
        const std::string n = std::to_string(i + 1);
        if (key == "world" + n) out = rt::Value(world[static_cast<size_t>(i)]);
        else if (key == "count" + n) out = rt::Value(count[static_cast<size_t>(i)]);
        else continue;
        return true;
    }
    return false;
}

void register_obj_world_list(rt::Game& g) {
    if (g.kinds.find(kind_name) == rt::kind_none) g.kinds.add<obj_world_list>(kind_name);
}

} // namespace game
