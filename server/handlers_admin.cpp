// server/handlers_admin.cpp
// Handlers of administration and teams:
//   32  kick: player reference, string reason
//   33  ban: player reference, string reason, s32 duration in seconds
//   34  unban: string account name (ignoring case)
//   7   team score: u8 team, f32 score -> 7 to every member of the sender's session, the
//       sender included (to the sender alone outside a session)
// Kick, ban and unban need rights > 0 (from the settings), except that anyone may ban
// themselves (the game's own tamper checks do). A refused request is dropped with a log
// line. A ban stores its expiry and kicks the player; its logins then get 7 until then.
#include <algorithm>
#include <array>

#include "server/accounts.h"
#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/sessions.h"
#include "server/storage.h"
#include "server/storage_worker.h"
#include "wire/message_ids.h"

namespace server {

namespace {

constexpr size_t kMaxReasonBytes = 256;

} // namespace

// What the family keeps beside the hub (Hub::teams).
struct TeamScores {
    std::array<float, 256> score{};
};

namespace {

TeamScores& teams(Hub& hub) {
    if (!hub.teams) hub.teams = make_family_state<TeamScores>();
    return *hub.teams;
}

std::string cut(std::string reason) {
    if (reason.size() > kMaxReasonBytes) reason.resize(kMaxReasonBytes);
    return reason;
}

void on_kick(Hub& hub, Connection& c, wire::Reader& r) {
    const int64_t target_id = c.player_table().read(r);
    const std::string reason = cut(r.string());
    if (!r.ok() || !c.logged_in) return;
    if (c.rights <= 0 && target_id != c.player_id) {
        log_info("kick of player " + std::to_string(target_id) + " by " + c.name + " refused: no rights");
        return;
    }
    Connection* target = hub.find_player(target_id);
    if (target == nullptr) return;
    log_info("kick: " + target->name + " by " + c.name);
    kick(hub, *target, kick_status_kicked, reason);
}

void on_ban(Hub& hub, Connection& c, wire::Reader& r) {
    const int64_t target_id = c.player_table().read(r);
    const std::string reason = cut(r.string());
    const int32_t seconds = r.s32();
    if (!r.ok() || !c.logged_in || hub.storage() == nullptr) return;
    if (c.rights <= 0 && target_id != c.player_id) {
        log_info("ban of player " + std::to_string(target_id) + " by " + c.name + " refused: no rights");
        return;
    }
    Connection* target = hub.find_player(target_id);
    if (target != nullptr && target->guest) {
        log_info("ban: player " + std::to_string(target_id) + " for " + std::to_string(seconds) + " s by " + c.name);
        return kick(hub, *target, kick_status_banned, reason);
    }
    // A player who is not here is banned by account id all the same. The kick follows the
    // commit, so the banned player cannot log in again before the ban holds.
    const int64_t ban_seconds = std::max<int32_t>(seconds, 0);
    write_through(
        hub, c,
        [target_id, ban_seconds, reason](Storage& s) -> DbStatus {
            auto account = s.account_by_id(target_id);
            if (!account) return account.error();
            if (!account.value()) return db_ok();
            return s.ban_account_for(target_id, ban_seconds, reason);
        },
        [target_id, seconds, reason, by = c.name](Hub& h, Connection*, const DbStatus& banned) {
            if (!banned)
                log_warning("ban of player " + std::to_string(target_id) + " not stored: " +
                            db_fault_text(banned.error().fault) + " (" + banned.error().message + ")");
            else log_info("ban: player " + std::to_string(target_id) + " for " + std::to_string(seconds) + " s by " + by);
            if (Connection* t = h.find_player(target_id)) kick(h, *t, kick_status_banned, reason);
        });
}

void on_unban(Hub& hub, Connection& c, wire::Reader& r) {
    const std::string name = r.string();
    if (!r.ok() || !c.logged_in || hub.storage() == nullptr) return;
    if (c.rights <= 0) {
        log_info("unban of " + name + " by " + c.name + " refused: no rights");
        return;
    }
    write_through(
        hub, c, [name](Storage& s) { return s.unban_account(name); },
        [name, by = c.name](Hub&, Connection*, const DbResult<bool>& done) {
            if (!done)
                log_warning("unban of " + name + " not stored: " + db_fault_text(done.error().fault) + " (" +
                            done.error().message + ")");
            else log_info("unban: " + name + (done.value() ? "" : " (no such account)") + " by " + by);
        });
}

void on_team_score(Hub& hub, Connection& c, wire::Reader& r) {
    const uint8_t team = r.u8();
    const float score = r.f32();
    if (!r.ok() || !c.logged_in) return;
    teams(hub).score[team] = score;
    wire::Writer w;
    w.u8(team);
    w.f32(score);
    auto members = session_members(hub, c, true);
    if (members.empty()) members.push_back(&c);
    for (Connection* m : members) m->send(wire::msg_team_score, w);
}

} // namespace

void register_admin_handlers(Hub& hub) {
    (void)teams(hub);
    hub.set_handler(wire::msg_kick, on_kick);
    hub.set_handler(wire::msg_ban, on_ban);
    hub.set_handler(wire::msg_unban, on_unban);
    hub.set_handler(wire::msg_team_score, on_team_score);
}

} // namespace server
