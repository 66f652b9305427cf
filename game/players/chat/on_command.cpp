// game/players/chat/on_command.cpp
// on_command: the 31 commands in their order (see on_command.h).
#include "game/players/chat/on_command.h"

#include "game/items/inventory_store.h"
#include "game/planets/local_player.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_lifecycle.h"
#include "game/players/core/game_context.h"
#include "game/players/chat/obj_chat.h"
#include "game/players/core/obj_server.h"
#include "game/players/chat/on_p2p.h"
#include "game/players/chat/peer_kinds.h"
#include "game/players/chat/peer_names.h"
#include "game/players/core/screen_keyboard.h"
#include "game/players/core/text_markup.h"
#include "runtime/game.h"
#include "service/orb_admin.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"
#include "service/orb_stores.h"
#include "service/orb_time.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace game {

namespace {

// Section of the game store where /ban writes when a ban ends, under the lower-case name.
constexpr std::string_view ban_section = "qk5m3tzv9pbxn4c";
constexpr double seconds_per_day = 86400;

// Built anew for each matching row and gone when that row's function returns. It borrows the
// context and the typed text by reference, so its const methods still change game state.
struct Command {
    GameContext& ctx;
    const std::string& text;
    // What follows the matched prefix: "Bob 3" for "/ban Bob 3", and "" for a bare "/help".
    std::string rest;

    rt::Game& game() const { return ctx.game; }
    service::Orb& orb() const { return ctx.orb; }
    void line(const std::string& t) const { chat_add(ctx.game, t); }
    bool moderator() const { return service::orb_self_admin_rights(ctx.orb) > 0; }
    std::string username() const { return own_username(ctx); }
    // The lists are tested with the player's `username`, while own_name() gives the service's
    // name, which goes into messages. /name sets both.
    bool on_moderators() const { return on_name_list(ctx.settings.privileged_moderators, username()); }
    bool on_owners() const { return on_name_list(ctx.settings.privileged_owners, username()); }
    // Tests a given name rather than the player's own; /ban and /name use it to refuse names on
    // either list.
    bool privileged(std::string_view name) const {
        return on_name_list(ctx.settings.privileged_moderators, name) ||
               on_name_list(ctx.settings.privileged_owners, name);
    }
    std::string own_name() const { return service::orb_self_name(ctx.orb); }
    void send(int kind, int64_t target, std::vector<rt::Value> values) const {
        service::orb_p2p_send(ctx.orb, kind, target, values);
    }
    void notify(const std::string& t) const {
        if (ctx.hooks.notify) ctx.hooks.notify(t);
    }
    // Leaves the planet through the hook when there is one; else at once, or with saved
    // set once this player's unsaved changes are saved.
    void leave(bool saved = false) const {
        // A hook, when set, takes over completely and `saved` has no effect.
        if (ctx.social.hooks.planet_leave) ctx.social.hooks.planet_leave();
        else if (saved) planet_leave_saved(ctx.game);
        else planet_leave(ctx.game);
    }
};

// "name rest of it" -> {"name", "rest of it"}; the second is "" without a blank.
std::pair<std::string, std::string> split_first(const std::string& s) {
    // Only the first blank splits, so "Bob  3" gives "Bob" and " 3", and a name that itself
    // contains a blank is cut short.
    const size_t blank = s.find(' ');
    if (blank == std::string::npos) return {s, ""};
    return {s.substr(0, blank), s.substr(blank + 1)};
}

// The unsigned char parameter matters: std::tolower is undefined for negative values other than
// EOF, which bytes of UTF-8 names can be where char is signed.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Null when there is no server instance, so callers test the result before they touch its alarms.
obj_server* server_object(rt::Game& g) { return dynamic_cast<obj_server*>(g.instance_first(obj_server_index)); }

// A kind that was not registered counts as zero instances.
int instances_of(rt::Game& g, const char* kind) {
    const rt::KindIndex k = g.kinds.find(kind);
    return k == rt::kind_none ? 0 : g.instance_number(k);
}

// The id of a player by name: one of the session, else the game's name registry.
int64_t player_id_named(GameContext& ctx, const std::string& name) {
    // The session is asked first, which spares the walk through the whole game store; 0 stands for
    // "not found" in both steps.
    if (const int64_t id = session_player_named(ctx, rt::Value(name)); id != 0) return id;
    constexpr std::string_view registry = "player_username>";
    const std::string key = name_key(rt::Value(name));
    for (const auto& [k, v] : ctx.orb.__ini_game) {
        // The id is the tail of the store key and the name is its value: "player_username>42"
        // holding "Bob" yields 42 for Bob.
        if (!k.starts_with(registry) || name_key(v) != key) continue;
        char* end = nullptr;
        const long long id = std::strtoll(k.c_str() + registry.size(), &end, 10);
        // The tail must be a whole positive number; "42x" stops at the x and is passed over, and
        // an empty tail reads as 0 and fails the last test.
        if (end && *end == '\0' && id > 0) return id;
    }
    return 0;
}

// ---- the commands; each returns whether it was used ----

bool help(const Command& c) {
    c.line("`1Available commands are `6/kick`1, `6/access`1, `6/trade`1, `6/friend`1, `6/pull`1, `6/pm`1, `6/gm`1, "
           "`6/help`1, `6/leave`1.");
    return true;
}

bool leave(const Command& c) {
    // Asks for the saving way out, unlike /banplanet and a received kick.
    c.leave(true);
    return true;
}

bool banplanet(const Command& c) {
    // A moderator must also be on the moderators list, but a name on the owners list is enough
    // without admin rights.
    if (!((c.moderator() && c.on_moderators()) || c.on_owners())) return false;
    // The larger of the two counts is taken, so a player known only to the room or only to the
    // service still stops the ban.
    const int others = std::max(instances_of(c.game(), "obj_other_player"), service::orb_other_count(c.orb()));
    if (others > 0) {
        c.line("There are other players, can't ban the planet.");
        return true;
    }
    const std::string& planet = c.ctx.globals.planet_name;
    const obj_world* world = world_find(c.game());
    // Only this entry is keyed by the planet's index, so it is removed just when a world is
    // present and has one; the next three are keyed by the planet's name.
    if (world && world->planet_index)
        service::orb_ini_game_delete(c.orb(), rt::Value("bdb_planet_index"), rt::Value(std::to_string(*world->planet_index)));
    service::orb_ini_game_delete(c.orb(), rt::Value("planet_bdb_index"), rt::Value(planet));
    service::orb_ini_game_delete(c.orb(), rt::Value("planet_owner"), rt::Value(planet));
    service::orb_ini_game_delete(c.orb(), rt::Value("planet_lock_owner"), rt::Value(planet));
    c.leave();
    c.notify("Planet was banned");
    return true;
}

bool ban(const Command& c) {
    const auto [user, days_text] = split_first(c.rest);
    // A refused /ban is "not used", and as no later prefix fits it, the player sees the
    // unknown-command line.
    if (!c.moderator() || c.privileged(user)) return false;
    char* end = nullptr;
    const double days = std::strtod(days_text.c_str(), &end);
    // The number must fill the rest of the text: "3" and "1.5" pass, "3 days" leaves text at end
    // and fails. std::strtod also reads "inf" and "nan", which the finite test turns away.
    if (user.empty() || days_text.empty() || !end || *end != '\0' || !std::isfinite(days) || days <= 0) {
        c.line("Use something like `6/ban Player 3 `1to ban a player for 3 days!");
        return true;
    }
    // The service bans for seconds; the typed number counts days.
    if (const int64_t id = player_id_named(c.ctx, user); id != 0)
        service::orb_admin_ban(c.orb(), id, "HACK", days * seconds_per_day);
    // The service was given a length, but the store gets the end: the service's current time plus
    // that length.
    service::orb_ini_game_write(c.orb(), rt::Value(std::string(ban_section)), rt::Value(lower(user)),
                                rt::Value(service::orb_time(c.orb()) + days * seconds_per_day));
    c.send(p2p_chat_line, service::p2p_target_everyone,
           {rt::Value("Player `2" + user + "`1 was `4banned `1for `2" + days_text +
                      " `1days for breaking the game rules!")});
    return true;
}

bool pm(const Command& c) {
    const auto [receiver, message] = split_first(c.rest);
    c.line("Sending message to `2" + receiver + "`1...");
    c.send(p2p_private_message, service::p2p_target_everyone,
           {rt::Value(receiver), rt::Value("`9**`1Private message from `2" + c.own_name() + "`9**`1: " + message)});
    // private_message_ack in on_p2p.cpp accepts an answer only while alarm 1 is running and the
    // name matches receiver, then stops the alarm. A second /pm replaces the receiver, so a late
    // answer from the first is ignored.
    if (obj_server* server = server_object(c.game())) {
        server->receiver = receiver;
        server->alarm[1] = 60;
    }
    return true;
}

// Reached by "/pm" without a blank after it, since the "/pm " row stands earlier in the table.
bool pm_usage(const Command& c) {
    if (!c.moderator()) return false;
    c.line("Use something like `6/pm Player Hi, how are you? `1to send a private message to someone!");
    return true;
}

bool tag(const Command& c) {
    if (!c.moderator()) return false;
    std::string& tag = c.ctx.globals.tag;
    // The word "reenable" means the tag is on; every other value, not just "disable", counts as
    // off and is switched on by the next /tag.
    if (tag == "reenable") {
        c.line("You've disabled your tag, do /tag again to enable");
        tag = "disable";
    } else {
        c.line("You've Enabled your tag, do /tag again to disable");
        tag = "reenable";
    }
    return true;
}

// Open to every player: there is no rights test, and the line goes beyond the planet.
bool gm(const Command& c) {
    c.send(p2p_chat_line, service::p2p_target_everyone,
           {rt::Value("`9**`1Global message from `2" + c.own_name() + "`6 in " + c.ctx.globals.planet_name +
                      "`9**`1: " + c.rest)});
    return true;
}

bool broadcast(const Command& c) {
    if (!c.moderator()) return false;
    // Receivers strip the markup and drop a line that starts with **BROADCAST** when its sender
    // has no admin rights, so this wording and claims_broadcast in on_p2p.cpp must stay in step.
    c.send(p2p_chat_line, service::p2p_target_everyone, {rt::Value("`5**`5BROADCAST** `4" + c.rest)});
    return true;
}

bool gm_usage(const Command& c) {
    c.line("Use something like `6/gm Please come to my planet! `1to send a message to everyone in all planets!");
    return true;
}

bool name(const Command& c) {
    // The 15 characters from the 7th on: the text after "/name ".
    const std::string new_name = utf8_prefix(utf8_from(c.text, 6), 15);
    // A listed name is refused because on_moderators and on_owners test the very username this
    // command sets.
    if (!c.moderator() || c.privileged(new_name)) return false;
    // Without a local player only the service name changes.
    if (rt::Instance* player = local_player(c.game())) player->set("username", rt::Value(new_name));
    c.ctx.orb.__name = new_name;
    c.line("`1Your username was changed to `2" + new_name + " `1successfully.");
    return true;
}

bool inv(const Command& c) {
    if (!c.moderator()) return false;
    double& invis = c.ctx.globals.invis;
    // Any value other than 0 switches to 0, so the flag is exactly 0 or 1 afterwards.
    invis = invis == 0 ? 1 : 0;
    if (rt::Instance* player = local_player(c.game())) player->set("invisible", invis);
    c.line(invis == 1 ? "Invisibility mod was `2enabled`1." : "Invisibility mod was `4disabled`1.");
    return true;
}

// /pull and /kick: only with access, and only while a tile of kind obj_block_qi stands.
bool with_access_and_tile(const Command& c, const std::string& doing, int kind, bool with_position) {
    // Every path here returns true, even a refusal; false would let the search go on and add the
    // usage line of the shorter prefix.
    if (c.ctx.globals.access != 1) {
        c.line("Sorry, only players with access can use this command!");
        return true;
    }
    if (instances_of(c.game(), "obj_block_qi") < 1) return true;
    rt::Instance* player = local_player(c.game());
    c.line(doing + " player `2" + c.rest + "`1...");
    // The order is fixed by the receivers: argument 0 is the sender's name, 1 the player meant,
    // and for a pull 2 and 3 the position. on_p2p drops a pull with fewer than four arguments.
    std::vector<rt::Value> values{rt::Value(c.own_name()), rt::Value(c.rest)};
    if (with_position) {
        if (!player) return true;
        values.emplace_back(player->x);
        values.emplace_back(player->y);
    }
    c.send(kind, service::p2p_target_session, values);
    return true;
}

bool pull(const Command& c) { return with_access_and_tile(c, "Pulling", p2p_pull, true); }

bool pull_usage(const Command& c) {
    c.line("Use something like `6/pull Player `1to pull a player that is in this planet!");
    return true;
}

// Counts as used even without rights, so other players get no line at all; /unlock and /online do
// the same.
bool lock(const Command& c) {
    if (c.moderator()) {
        service::orb_ini_game_write(c.orb(), rt::Value("Locked"), rt::Value(c.ctx.globals.planet_name), rt::Value("locked"));
        c.line("This planet has been locked");
    }
    return true;
}

bool unlock(const Command& c) {
    if (c.moderator()) {
        service::orb_ini_game_delete(c.orb(), rt::Value("Locked"), rt::Value(c.ctx.globals.planet_name));
        c.line("This planet has been unlocked");
    }
    return true;
}

bool kick(const Command& c) { return with_access_and_tile(c, "Kicking out", p2p_kick, false); }

bool kick_usage(const Command& c) {
    c.line("Use something like `6/kick Player `1to kick someone out of this planet!");
    return true;
}

bool online(const Command& c) {
    // Each client that accepts the query answers with an ordinary chat line naming its player and
    // planet, so the results simply appear in the history.
    if (c.moderator()) c.send(p2p_online_query, service::p2p_target_everyone, {});
    return true;
}

bool trade(const Command& c) {
    // Noted before sending: the p2p_trade_open that comes back is acted on only if its sender's
    // key is in this set, and it uses the key up.
    remember_request(c.ctx.social.requests.trade_asked, name_key(rt::Value(c.rest)));
    c.send(p2p_trade_request, service::p2p_target_session, {rt::Value(c.rest)});
    return true;
}

bool trade_usage(const Command& c) {
    c.line("Use something like `6/trade Player `1to start trading with another player!");
    return true;
}

bool friend_(const Command& c) {
    const std::string key = name_key(rt::Value(c.rest));
    PeerRequests& r = c.ctx.social.requests;
    // friend_ holds the key of the last player whose request arrived. After a request from Bob,
    // "/friend Bob" accepts it; any other name starts a new request.
    if (key != c.ctx.globals.friend_) {
        c.line("Sending friend request to `2" + c.rest + "`1...");
        remember_request(r.friend_asked, key);
        c.send(p2p_friend_request, service::p2p_target_session, {rt::Value(c.rest), rt::Value(c.own_name())});
    } else {
        // The other side's p2p_friend_confirm adds the friend only if this key is found, so it is
        // remembered before the acceptance goes out.
        remember_request(r.friend_accepted, key);
        c.send(p2p_friend_accept, service::p2p_target_session, {rt::Value(c.rest), rt::Value(c.own_name())});
        // Cleared so that the same name typed again starts a fresh request rather than a second
        // acceptance.
        c.ctx.globals.friend_ = "";
    }
    return true;
}

bool friend_usage(const Command& c) {
    c.line("Use something like `6/friend Player `1to add someone as friend!");
    return true;
}

bool access(const Command& c) {
    if (c.ctx.globals.access != 1 && !c.moderator()) return false;
    // The grant goes to the game store first, so it reaches every client before the message.
    if (obj_world* world = world_find(c.ctx.game))
        if (const int64_t id = session_player_named(c.ctx, rt::Value(c.rest)); id != 0)
            world_access_toggle(c.ctx.game, *world, id);
    c.send(p2p_lock_access, service::p2p_target_session, {rt::Value(c.rest)});
    return true;
}

bool access_usage(const Command& c) {
    c.line("Use something like `6/access Player `1to give someone temporary build access!");
    return true;
}

// The first word is the player and all the rest is the warning; receivers check the sender's admin
// rights again.
bool warn(const Command& c) {
    if (!c.moderator()) return false;
    const auto [receiver, warning] = split_first(c.rest);
    c.line("Sending warning to `2" + receiver + "`1...");
    c.send(p2p_warning, service::p2p_target_everyone, {rt::Value(receiver), rt::Value(warning)});
    return true;
}

bool modset(const Command& c) {
    if (!c.moderator()) return false;
    // The set comes whole or not at all: at a full inventory the player is told and nothing is added.
    static constexpr ItemChange set[] = {{"police_shirt", 1}, {"police_pants", 1}, {"police_shoes", 1}, {"police_hat", 1}};
    // False means the player has already been told, so the command ends as used.
    if (!inventory_room_or_tell(c.ctx.items.inventory, set)) return true;
    if (const auto& add = c.ctx.social.hooks.inventory_add)
        for (const ItemChange& e : set) add(std::string(e.key), e.count);
    return true;
}

// Only flips the global flag; no chat line confirms it.
bool noclip(const Command& c) {
    if (!c.moderator()) return false;
    double& noclip = c.ctx.globals.noclip;
    noclip = noclip == 0 ? 1 : 0;
    return true;
}

bool restart(const Command& c) {
    if (!c.moderator()) return false;
    // Each client that accepts this shows a notice and goes to the login room.
    c.send(p2p_server_down, service::p2p_target_everyone, {});
    return true;
}

bool give(const Command& c) {
    // Stricter than /banplanet: admin rights are needed along with a place on either list.
    if (!c.moderator() || !(c.on_moderators() || c.on_owners())) return false;
    if (const auto& add = c.ctx.social.hooks.inventory_add) add(c.rest, 100);
    return true;
}

bool reportbug(const Command& c) {
    // Stored under the username, so each player has one entry to write to; the text keeps its
    // "/reportbug " prefix.
    service::orb_ini_game_write(c.orb(), rt::Value("Reports"), rt::Value(c.username()), rt::Value(c.text));
    c.line("`5 You have reported the following bug, `4" + c.text);
    return true;
}

struct Row {
    std::string_view prefix;
    bool (*run)(const Command&);
};

// A prefix with a trailing blank must stand before the same one without it, or "/pm Bob hi" would
// only show the usage line. Keep command_count equal to the rows: a spare entry would have an
// empty prefix, which matches every text, and a null function.
constexpr std::array<Row, command_count> commands{{
    {"/help", help},         {"/leave", leave},       {"/banplanet", banplanet}, {"/ban ", ban},
    {"/pm ", pm},            {"/pm", pm_usage},       {"/tag", tag},             {"/gm ", gm},
    {"/broadcast ", broadcast}, {"/gm", gm_usage},    {"/name ", name},          {"/inv", inv},
    {"/pull ", pull},        {"/pull", pull_usage},   {"/lock", lock},           {"/unlock", unlock},
    {"/kick ", kick},        {"/kick", kick_usage},   {"/online", online},       {"/trade ", trade},
    {"/trade", trade_usage}, {"/friend ", friend_},   {"/friend", friend_usage}, {"/access ", access},
    {"/access", access_usage}, {"/warn ", warn},      {"/modset", modset},       {"/noclip", noclip},
    {"/restart", restart},   {"/give ", give},        {"/reportbug ", reportbug},
}};

} // namespace

// The view points at a string literal, so it stays valid for the whole run.
std::string_view unknown_command_text() {
    return "`1Unknown chat command, type `6/help `1to see all available commands!";
}

void on_command(GameContext& ctx, const std::string& text) {
    for (const Row& r : commands) {
        if (!text.starts_with(r.prefix)) continue;
        const Command c{ctx, text, text.substr(r.prefix.size())};
        // On false the later rows are still tried: "/access Bob" from a player without access
        // falls through to "/access" and shows its usage line.
        if (r.run(c)) return;
    }
    chat_add(ctx.game, unknown_command_text());
}

} // namespace game
