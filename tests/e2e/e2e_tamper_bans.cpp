// End to end, the tamper checks against the real server: a value changed behind the
// shadow-copy wrappers (the HUD's gem count, the stored statistics, the level, the own
// name, the side rooms' gem count) bans the account on the service, so its next login
// is refused as banned; the name and level checks also write the ban record (seen by
// every other client) and log out. A long honest game trips none; the other stories also
// hold every game to never being banned while it plays honestly.
#include "e2e_planet_player.h"
#include "game/items/items_context.h"
#include "game/items/safe_ini_player.h"
#include "game/planets/tile_break.h"
#include "game/players/core/tamper_checks.h"
#include "game/players/menus/obj_adverts.h"
#include "runtime/instance.h"
#include "service/orb_stores.h"
#include "service/orb_time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using e2e_planets::Player;
using e2e_planets::run_all;
using e2e_support::Server;

constexpr const char* kConfig = "[accounts]\nhash_iterations = 1000\n";
constexpr const char* kBanRecord = "qk5m3tzv9pbxn4c";

// Renames the own player in the frame's begin step, after the alarms set the name back
// and before the local player's step checks it.
class obj_renamer final : public rt::Instance {
public:
    void on_begin_step() override { game::find_context(*game)->orb.__name = "mallory"; }
};

// The result code a fresh game gets for a password login of the account.
int login_code(int port, const std::string& name) {
    Player fresh(port, name + "_again");
    if (!fresh.run_until([&] { return service::orb_info_isresponding(fresh.orb()) == 1; })) return -1;
    int code = e2e_support::kNoAnswer;
    const auto script = fresh.orb().scripts.add("test_login", [&](const service::ScriptCall& call) {
        code = static_cast<int>(call.args.at(0).to_number());
        return rt::Value(0.0);
    });
    service::orb_login_set_username(fresh.orb(), "TL_" + name);
    service::orb_login_set_password(fresh.orb(), "secret12");
    service::orb_login_execute(fresh.orb(), rt::Value(static_cast<double>(script)));
    fresh.run_until([&] { return code != e2e_support::kNoAnswer; });
    return code;
}

void write_behind(Player& p, const char* section, const char* key, const std::string& value) {
    service::orb_ini_player_write(p.orb(), rt::Value(section), rt::Value(key), rt::Value(value));
}

TEST(E2ETamperBans, EachCheckBansTheAccountAndTheNameAndLevelChecksRecordTheBanAndLogOut) {
    Server server{kConfig};
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player watcher(server.port(), "watcher");
    ASSERT_TRUE(watcher.register_and_log_in());

    const struct {
        const char* name;
        const char* check;
        bool on_planet;          // else in rm_info, with the side rooms' check
        bool records_and_logs_out;
        std::function<void(Player&)> tamper;
    } cases[] = {
        // Both entries of the gem count changed together: the wrappers agree, the HUD's copy does not.
        {"hudgems", "gems", true, false, [](Player& p) {
             write_behind(p, "status", "gems", "99999");
             write_behind(p, "safe_status", "gems", "123_99999");
         }},
        // The plain gem count alone: its shadow copy differs.
        {"statgems", "stats gems", true, false, [](Player& p) { write_behind(p, "status", "gems", "5000"); }},
        {"levelup", "level", true, true, [](Player& p) { write_behind(p, "status", "level", "99"); }},
        {"renamed", "name", true, true, [](Player& p) {
             p.game.kinds.add<obj_renamer>("obj_renamer");
             p.game.instance_create(0, 0, p.game.kinds.find("obj_renamer"));
         }},
        // The count changed honestly once (the game's copy follows), then behind the copy.
        {"sidegems", "stored gems", false, false, [](Player& p) {
             game::PlayerStore& store = *p.ctx->items.player_store;
             game::safe_ini_player_write(store, p.game.platform().random, "status", "gems", rt::Value(10.0));
             p.ctx->items.hooks.gems_changed(10, 10);
             p.frames(5);
             ASSERT_EQ(p.ctx->tamper.banned, 0) << "an honest change trips nothing";
             write_behind(p, "status", "gems", "99999");
             write_behind(p, "safe_status", "gems", "123_99999");
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.check);
        {
            Player p(server.port(), k.name);
            p.honest = false;
            ASSERT_TRUE(p.register_and_log_in());
            if (k.on_planet) {
                ASSERT_TRUE(p.create_and_enter(std::string(k.name) + "X"));
                ASSERT_TRUE(p.run_until([&] { return e2e_planets::clicks::me(p) != nullptr; }));
            } else {
                p.game.room_goto(p.ctx->rm_info);
                ASSERT_TRUE(p.run_until([&] { return p.game.room() == p.ctx->rm_info; }));
            }
            p.frames(30);
            ASSERT_EQ(p.ctx->tamper.banned, 0) << "nothing trips before the tampering";
            const int64_t id = p.id();
            k.tamper(p);
            ASSERT_TRUE(run_all({&p, &watcher}, [&] { return p.ctx->tamper.banned == id; }, 300));
            const auto& lines = p.ctx->tamper.lines;
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.starts_with("tamper check " + std::string(k.check) + ":");
            }));
            if (k.records_and_logs_out) {
                EXPECT_EQ(p.orb().__player_id, 0) << "logged out";
                const double now = service::orb_time(watcher.orb());
                ASSERT_TRUE(run_all({&p, &watcher}, [&] {
                    return service::orb_ini_game_read(watcher.orb(), rt::Value(kBanRecord), rt::Value(k.name)).to_number() >
                           now + game::tamper_ban_seconds - 600;
                })) << "the ban record reached the other clients";
            } else {
                run_all({&p, &watcher}, [] { return false; }, 30);
                EXPECT_EQ(service::orb_ini_game_exists(watcher.orb(), rt::Value(kBanRecord), rt::Value(k.name)), 0)
                    << "this check records no ban";
            }
        }
        EXPECT_EQ(login_code(server.port(), k.name), 7) << "the service refuses the banned account";
    }
}

TEST(E2ETamperBans, ALongHonestGameOfBuildingBreakingPickUpsAndAnAdvertTripsNoCheck) {
    using game::Layer;
    Server server{kConfig};
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player a(server.port(), "honesty");
    ASSERT_TRUE(a.register_and_log_in());
    ASSERT_TRUE(a.create_and_enter("FAIRPLAY"));
    ASSERT_TRUE(a.run_until([&] { return e2e_planets::clicks::me(a) != nullptr; }));
    e2e_planets::hold_player(a, 200, 110);
    const auto stored = [&](const char* key) {
        return game::safe_ini_player_read_real(*a.ctx->items.player_store, "status", key);
    };
    // Twelve placements and breaks: experience and level-ups through the wrappers, the HUD,
    // the statistics and the level checked every frame.
    for (int i = 0; i < 12; ++i) {
        const double x = 96 + 32 * i, y = 96;
        a.hold("obj_block_qw", 1);
        a.press_world(x + 4, y + 4);
        ASSERT_TRUE(a.run_until([&] { return a.cell(Layer::block, static_cast<int>(x / 32), 3) == "obj_block_qw"; }, 60)) << i;
        for (int f = 0; f < 60 && !a.cell(Layer::block, static_cast<int>(x / 32), 3).empty(); ++f) {
            game::TileHold h;
            h.x = x + 16;
            h.y = y + 16;
            h.player_x = x;
            h.player_y = y;
            h.power = 10;
            game::tiles_hold(a.game, h);
            a.frame();
        }
        ASSERT_EQ(a.cell(Layer::block, static_cast<int>(x / 32), 3), "") << i;
    }
    // Five gems picked up where the player stands.
    const double gems_before = stored("gems");
    rt::Instance* me = e2e_planets::clicks::me(a);
    for (int i = 0; i < 5; ++i) {
        a.game.instance_create(me->x, me->y, a.game.kinds.find("obj_gem"));
        a.frames(5);
    }
    EXPECT_EQ(stored("gems"), gems_before + 5);
    a.frames(60);
    // The advert's reward in rm_info, where the side rooms' gem check runs.
    a.game.room_goto(a.ctx->rm_info);
    ASSERT_TRUE(a.run_until([&] { return a.game.room() == a.ctx->rm_info; }));
    auto* advert = dynamic_cast<game::obj_interstitial*>(a.game.instance_first(a.game.kinds.find("obj_interstitial")));
    ASSERT_NE(advert, nullptr);
    advert->reward = 1;   // as the provider's callback sets it once the advert was watched
    a.frames(60);
    EXPECT_EQ(stored("gems"), gems_before + 55);
    // Back on the planet from the menu, with a new HUD.
    a.game.room_goto(a.ctx->rm_menu);
    ASSERT_TRUE(a.run_until([&] { return a.planet_box() != nullptr; }));
    ASSERT_TRUE(a.enter("FAIRPLAY"));
    a.frames(120);
    EXPECT_EQ(a.ctx->tamper.banned, 0);
    for (const std::string& line : a.ctx->tamper.lines)
        EXPECT_TRUE(line.starts_with("tamper check speed:")) << line;
    EXPECT_GT(stored("level"), 1) << "the breaks and placements levelled the player up";
}

} // namespace
