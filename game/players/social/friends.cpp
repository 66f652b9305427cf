// game/players/social/friends.cpp
// friend_find, friend_add, friend_exists and the friend hooks of the peer messages (see friends.h).
#include "game/players/social/friends.h"

#include "game/players/core/game_context.h"
#include "game/players/social/obj_friends.h"
#include "service/orb_stores.h"

namespace game {

namespace {
// Finds, adds and tests friends by scanning the player store's rows in order, and offers this to
// the peer messages as hooks. Adding and testing both rest on friend_find, and nothing is cached,
// so each call reads the store again.
const rt::Value friends_section("friends");
rt::Value row_key(int row) { return rt::Value(std::to_string(row)); }
} // namespace

std::string friend_entry(service::Orb& o, int row) {
    // The existence test matters because a missing key reads as 0, which would pass for an id.
    if (row < 1 || row > friend_places || service::orb_ini_player_exists(o, friends_section, row_key(row)) != 1)
        return "";
    return service::orb_ini_player_read(o, friends_section, row_key(row)).to_string();
}

int friend_find(service::Orb& o, std::string_view text) {
    for (int row = 1; row <= friend_places; ++row) {
        const bool taken = service::orb_ini_player_exists(o, friends_section, row_key(row)) == 1;
        // Empty text turns the test round: with rows 1 and 3 taken, "" gives 2.
        if (text.empty() ? !taken : taken && friend_entry(o, row) == text) return row;
    }
    return 0;
}

int friend_add(service::Orb& o, int64_t id) {
    const std::string text = std::to_string(id);
    // Looking for the id first keeps it from taking a second row.
    if (friend_find(o, text) != 0) return 0;
    const int row = friend_find(o, "");
    if (row == 0) return 0;
    service::orb_ini_player_write(o, friends_section, row_key(row), rt::Value(text));
    return 1;
}

int friend_exists(service::Orb& o, int64_t id) { return friend_find(o, std::to_string(id)) != 0 ? 1 : 0; }

void bind_friend_hooks(GameContext& ctx) {
    GameContext* c = &ctx;
    PeerHooks& h = ctx.social.hooks;
    h.is_friend = [c](int64_t id) { return friend_exists(c->orb, id) == 1; };
    h.friend_add = [c](int64_t id) { friend_add(c->orb, id); };
    h.friend_status = [c](int64_t id, const std::string&, const std::string& planet) {
        // An answer that arrives while no friends list exists is dropped.
        if (obj_friends* list = obj_friends_find(c->game)) list->answer(id, planet);
    };
}

} // namespace game
