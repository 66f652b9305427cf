// game/planets/local_player.cpp
// The local player's contact tests (see local_player.h).
#include "game/planets/local_player.h"

#include "runtime/game.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

rt::Instance* local_player(rt::Game& g) {
    const rt::KindIndex k = g.kinds.find("obj_player");
    return k == rt::kind_none ? nullptr : g.instance_first(k);
}

bool player_touches(rt::Game& g, const rt::Instance& tile) {
    const rt::Instance* p = local_player(g);
    double l, t, r, b;
    if (!p || !p->bbox(l, t, r, b)) return false;
    // From the player's box against the tile's own shape, so a precise shape (or an empty
    // one) decides; the box is half-open and the query's edges are inclusive.
    std::vector<rt::Instance*> met;
    g.collision_rectangle_list(l, t, std::nextafter(r, l), std::nextafter(b, t), tile.kind, false, nullptr, met);
    return std::find(met.begin(), met.end(), &tile) != met.end();
}

bool player_in_rect(rt::Game& g, double x1, double y1, double x2, double y2) {
    const rt::Instance* p = local_player(g);
    return p && g.collision_rectangle(x1, y1, x2, y2, p->kind, false, nullptr) != nullptr;
}

std::string player_team(rt::Game& g) {
    const rt::Instance* p = local_player(g);
    return p ? p->get("team").to_string() : std::string();
}

void player_hurt(rt::Game& g, double amount) {
    if (rt::Instance* p = local_player(g)) p->set("player_health", rt::Value(p->get("player_health").to_number() - amount));
}

} // namespace game
