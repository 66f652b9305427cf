// service/orb_admin.cpp
// Teams, versus and administration requests:
//   7   team score: u8 team, f32 score (the local score changes only when the service
//       pushes 7 back)
//   91  versus end: empty
//   32  kick: player reference, string reason
//   33  ban: player reference, string reason, s32 duration
//   34  unban: string account name
// Each player's team is its published variable "team".
#include "service/orb_admin.h"

#include "service/orb_errors.h"
#include "service/orb_self.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace service {

namespace {

// An unknown player and one who has published no team both read as team 0.
double team_of(const Orb& o, int64_t player_id) {
    const OrbOtherPlayer* p = o.__player.find(player_id);
    const std::optional<rt::Value> v = p ? p->published("team") : std::nullopt;
    return v ? v->to_number() : 0.0;
}

} // namespace

void orb_team_set_max(Orb& o, double count) {
    XRelay_verify(o);
    // Clamped before the cast, since converting a double outside int's range is undefined. The
    // fraction is cut and the result is at least 1: 3.7 gives 3, and -5 gives 1.
    o.__maxteam = std::max(1, static_cast<int>(std::clamp(count, -1e9, 1e9)));
}

void orb_team_join(Orb& o, double team) {
    XRelay_verify(o);
    // With a maximum of 4, 2.9 joins team 2, 7 joins team 4 and -1 joins team 0.
    o.__team = static_cast<int>(std::clamp(std::floor(team), 0.0, static_cast<double>(o.__maxteam)));
    // The counts and lookups here read the published variable, not __team, so the two are set
    // together.
    orb_self_set(o, "team", static_cast<double>(o.__team));
}

double orb_team_get_current(Orb& o) {
    XRelay_verify(o);
    return o.__team;
}

rt::Value orb_team_find_player(const Orb& o, int64_t player_id) {
    const OrbOtherPlayer* p = o.__player.find(player_id);
    const std::optional<rt::Value> v = p ? p->published("team") : std::nullopt;
    return v ? *v : rt::Value(0.0);
}

double orb_team_player_is_friend(Orb& o, int64_t player_id) {
    XRelay_verify(o);
    // While the local team is 0, a player without a published team matches too.
    return team_of(o, player_id) == o.__team ? 1 : 0;
}

double orb_team_player_count(const Orb& o, double team) {
    double n = 0;
    for (const OrbOtherPlayer& p : o.__player)
        if (team_of(o, p.id) == team) ++n;
    return n;
}

double orb_team_player_get(const Orb& o, double team, double n) {
    double seen = 0;
    for (const OrbOtherPlayer& p : o.__player) {
        if (team_of(o, p.id) != team) continue;
        // n counts from 0 among the matching players, in the order of __player.
        if (seen == n) return static_cast<double>(p.id);
        ++seen;
    }
    return seen;
}

double orb_team_score_get(const Orb& o, double team) {
    // Written as a negated range test so that NaN also ends here with 0; the cast below then gets
    // a value within the table. A fraction is cut: 1.9 reads slot 1.
    if (!(team >= 0 && team < static_cast<double>(o.__team_score.size()))) return 0;
    return o.__team_score[static_cast<size_t>(team)];
}

void orb_team_score_set(Orb& o, double team, double score) {
    XRelay_preparesend(o);
    // The team travels as one byte, so it is clamped first: 300 is sent as 255 and -1 as 0.
    o._b.u8(static_cast<uint8_t>(std::clamp(team, 0.0, 255.0)));
    o._b.f32(static_cast<float>(score));
    XRelay_send(o, wire::msg_team_score);
}

void orb_team_score_add(Orb& o, const rt::Value& team, const rt::Value& amount) {
    XRelay_verify(o);
    if (!team.is_number() || !amount.is_number()) {
        XRelay_error(o, "server_team_score_add: Got one or more string arguments, but expected two reals.");
        return;
    }
    // What goes out is the new total, not the amount: a locally held score of 10 plus 5 sends 15.
    orb_team_score_set(o, team.number(), orb_team_score_get(o, team.number()) + amount.number());
}

void orb_team_auto_join(Orb& o) {
    XRelay_verify(o);
    int best = 1;
    double best_weight = std::numeric_limits<double>::infinity();
    for (int t = 1; t <= o.__maxteam; ++t) {
        const double players = orb_team_player_count(o, t);
        // Head count weighs most, and the score is shared out as if the local player had joined.
        // Two players with score 30 give 30/3 + 200 = 210; one player with score 90 gives 90/2 +
        // 100 = 145, so the second team is chosen.
        const double weight = orb_team_score_get(o, t) / (players + 1) + 100 * players;
        // The strict comparison leaves a tie with the lower team number.
        if (weight < best_weight) {
            best_weight = weight;
            best = t;
        }
    }
    orb_team_join(o, best);
}

double orb_vs_ready(const Orb& o) { return o.__vs_ready; }
double orb_vs_time(const Orb& o) { return o.__vs_time; }

// Sends the request alone; __vs_ready and __vs_time are not touched here.
void orb_vs_end(Orb& o) {
    XRelay_preparesend(o);
    XRelay_send(o, wire::msg_vs_end);
}

void orb_admin_kick(Orb& o, int64_t player_id, std::string_view reason) {
    XRelay_preparesend(o);
    // The player reference must be written before the reason, as the message body is read in that
    // order.
    XOrb_cache_player_write(o, o._b, player_id);
    o._b.string(reason);
    XRelay_send(o, wire::msg_kick);
}

void orb_admin_ban(Orb& o, int64_t player_id, std::string_view reason, double duration) {
    XRelay_preparesend(o);
    XOrb_cache_player_write(o, o._b, player_id);
    o._b.string(reason);
    // NaN is handled apart because clamp would let it through, and casting it to an integer is
    // undefined. A duration of 1e12 becomes 2147483647, and 90.5 is sent as 90.
    const double clamped = std::isnan(duration) ? 0.0 : std::clamp(duration, -2147483648.0, 2147483647.0);
    o._b.s32(static_cast<int32_t>(clamped));
    XRelay_send(o, wire::msg_ban);
}

void orb_admin_unban(Orb& o, std::string_view account_name) {
    XRelay_preparesend(o);
    o._b.string(account_name);
    XRelay_send(o, wire::msg_unban);
}

} // namespace service
