// game/players/social/obj_friends.h
// The friends list of rm_friends: 25 rows built when it is created, one per place of the
// player store's "friends" section. A friend's row shows the name the game store keeps for
// the id (`player_username`) and "`4Offline" until the friend answers the status question
// sent to everyone; then "in `2" + the friend's planet. A free place shows nothing. The
// answer is matched by the sender id the service stamped, never by the name it carries.
// The list shows the answers that arrive while it exists; it does not refresh otherwise.
#pragma once

#include "runtime/instance.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace rt {
class Game;
}

namespace game {

inline constexpr int friends_rows = 25;
inline constexpr const char* friend_offline = "`4Offline";

class obj_friends final : public rt::Instance {
public:
    void on_create() override;
    void on_draw(rt::Canvas& c) override;

    // The friend with this id answered from this planet (peer message kind 19).
    void answer(int64_t id, const std::string& planet);

    // Keyed by the row as text, "1" to "25".
    std::map<std::string, std::string> friends;   // row -> the friend's name ("" for a free place)
    std::map<std::string, std::string> numbers;   // name -> row
    std::map<std::string, std::string> status;    // row -> the status text
    std::array<std::string, friends_rows> ids{};  // the stored id of each row, as text
};

obj_friends* obj_friends_find(rt::Game& g);
void register_obj_friends(rt::Game& g);

} // namespace game
