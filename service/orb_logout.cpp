// service/orb_logout.cpp
// orb_logout: destroys the avatars, sends the logout at once and clears the per-login
// state. Kept across a logout: the has-account cache, the highscore lists, the
// game-store mirror, the own name, the current session id, the location, the versus
// state, the name caches and the callback slots. The own player id and rights are
// reset, so nothing acts on a stale identity after a logout.
#include "service/orb_logout.h"

#include "runtime/game.h"
#include "service/orb_players.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <algorithm>
#include <vector>

namespace service {

void orb_logout(Orb& o) {
    if (o.__obj_other_player > 0 && o.game.kinds.exists(o.__obj_other_player)) {
        std::vector<rt::InstanceId> ids;
        o.game.with(o.__obj_other_player, [&](rt::Instance& i) { ids.push_back(i.id); });
        for (rt::InstanceId id : ids) o.game.instance_destroy(id);
    }
    XRelay_logout(o);
}

void XRelay_logout(Orb& o) {
    XRelay_preparesend(o);
    XRelay_send(o, wire::msg_disconnect);
    XRelay_flush(o);
    o.__achievement.clear();
    o.__achievement_idmap.clear();
    o.__achievement_idmap2.clear();
    o.__stat.clear();
    o.__stat_idmap.clear();
    o.__stat_ids.clear();
    o.__friend.clear();
    o.__friend_idmap.clear();
    o.__loggedin = 0;
    o.__player_id = 0;
    o.__self_admininfo = 0;
    o.__ini_player.clear();
    o.__global.clear();
    o.__global_prec.clear();
    o.__global_changed.clear();
    o.__self.clear();
    o.__self_prec.clear();
    o.__self_changed.clear();
    XRelay_clear_players(o);
    XRelay_clear_instances(o);
    o.__team_score.fill(0);
    o.__p2p_argument_count = 0;
    std::fill_n(o.__p2p_argument.begin(), std::min<size_t>(16, o.__p2p_argument.size()), rt::Value(0.0));
    o.__sync_pos = o.__sync_pos_max = o.__sync_pos_start = 0;
    o.__session.clear();
    o.__sessionList.clear();
    for (auto& extra : o.hooks.on_logout)
        if (extra) extra(o);
}

int orb_login_errorcode(const Orb& o) { return o.__socket_connected ? o.__login_error : 24; }
int orb_register_errorcode(const Orb& o) { return o.__register_status; }

} // namespace service
