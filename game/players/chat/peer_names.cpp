// game/players/chat/peer_names.cpp
// Names, the world object and the local player as peer messages see them (peer_names.h).
#include "game/players/chat/peer_names.h"

#include "game/planets/local_player.h"
#include "game/planets/obj_world.h"
#include "game/players/core/game_context.h"
#include "game/players/core/text_markup.h"
#include "runtime/game.h"
#include "service/orb_others.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The name of the record as the presence message gave it. The published variable "*name"
// is not used: a peer may publish a variable of that name.
std::string record_name(const service::Orb& o, int64_t id) {
    const service::OrbOtherPlayer* p = o.__player.find(id);
    if (!p) return "";
    std::string name = p->name;
    if (name.starts_with("TL_")) name.erase(0, 3);
    return name;
}
} // namespace

std::string name_key(const rt::Value& name) { return lower(string_keywords_remove(name)); }

bool addressed_to_me(const GameContext& ctx, const rt::Value& name) {
    const std::string own = name_key(rt::Value(service::orb_self_name(ctx.orb)));
    return !own.empty() && name_key(name) == own;
}

std::string sender_name(const GameContext& ctx, int64_t id) { return record_name(ctx.orb, id); }

int64_t session_player_named(const GameContext& ctx, const rt::Value& name) {
    const std::string key = name_key(name);
    if (key.empty()) return 0;
    for (const service::OrbOtherPlayer& p : ctx.orb.__player)
        if (name_key(rt::Value(record_name(ctx.orb, p.id))) == key) return p.id;
    return 0;
}

bool on_name_list(const std::vector<std::string>& list, std::string_view name) {
    const std::string key = lower(std::string(name));
    return std::any_of(list.begin(), list.end(), [&](const std::string& n) { return lower(n) == key; });
}

std::string own_username(GameContext& ctx) {
    if (rt::Instance* p = local_player(ctx.game)) {
        const std::string name = p->get("username").to_string();
        if (!name.empty() && name != "0") return name;
    }
    return service::orb_self_name(ctx.orb);
}

bool sender_has_access(GameContext& ctx, int64_t sender, double rights) {
    const obj_world* world = world_find(ctx.game);
    return world && (rights > 0 || world_sender_has_access(ctx.game, *world, sender));
}

} // namespace game
