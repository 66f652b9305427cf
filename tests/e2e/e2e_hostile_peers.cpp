// End to end, hostile peers against whole games through the real server: a client that
// publishes hostile values and another player's name for its avatar; a guest that goes
// for another's planet (repointing and deleting its index entry, taking its lock owner,
// rewriting its block with itself as owner, forging the owner change); and a planet
// whose sync windows 65 players hold, entered by a 66th.
#include "e2e_planet_player.h"
#include "e2e_raw_peer.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "game/planets/planet_lifecycle.h"
#include "game/planets/planet_record.h"
#include "game/players/avatars/obj_other_player.h"
#include "game/players/avatars/wear_rules.h"
#include "runtime/app_runner.h"
#include "runtime/recording_canvas.h"
#include "service/orb_actions.h"
#include "service/orb_bdb.h"
#include "service/orb_p2p.h"
#include "service/orb_self.h"
#include "service/orb_stores.h"
#include "../server_hostile/hostile_client.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using e2e_planets::Player;
using e2e_planets::clicks::avatar_of;
using e2e_support::Server;

using Raw = e2e_raw::RawPeer;

bool run(std::initializer_list<Player*> games, std::initializer_list<Raw*> raws, const std::function<bool()>& done,
         int frames = 3000) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        for (Player* p : games) p->frame();
        for (Raw* r : raws) r->client.game.frame();
    }
    return done();
}

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Every variable a viewer turns into an integer, a sprite or a drawn size, published with
// one hostile value after another; the viewer draws the avatar every frame. No value may
// reach undefined behaviour (the sanitizers end the run), and a wear slot that names no
// wear sprite of its own draws nothing. The avatar is labelled with the name the service
// announced, whatever name it publishes.
TEST(E2EHostilePeers, HostileValuesDrawNothingForABadSlotAndTheLabelIsTheAnnouncedName) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player viewer(server.port(), "viewer");
    rt::HeadlessRunner canvas(viewer.game);
    ASSERT_TRUE(viewer.log_in());
    ASSERT_TRUE(viewer.create_and_enter("VALUES"));
    Raw mallory(server.port());
    ASSERT_TRUE(mallory.login("TL_mallory"));
    const double play_room = viewer.ctx->rm_play;
    // Mallory's client publishes the viewer's play room as its own, so its avatar is shown.
    const service::ScriptRef room =
        mallory.o().scripts.add("room", [play_room](const service::ScriptCall&) { return rt::Value(play_room); });
    service::orb_script_set_roomid(mallory.o(), rt::Value(static_cast<double>(room)));
    service::orb_session_create_ext(mallory.o(), 1, "VALUES");
    ASSERT_TRUE(run({&viewer}, {&mallory}, [&] { return avatar_of(viewer, mallory.id()) != nullptr; }));

    std::vector<std::string> numeric = {"sprite_index", "image_index", "image_speed", "image_xscale", "image_yscale",
                                        "image_alpha",  "image_angle", "image_blend", "skin",         "player_health",
                                        "invisible",    "hsp",         "vsp",         "hand_1",       "hand_2",
                                        "facing",       "leg",         "dead",        "level",        "x",
                                        "y",            "speed",       "direction"};
    for (int s = 0; s < game::wear_slot_count; ++s) numeric.emplace_back(game::wear_slot_name(s));
    const double inf = std::numeric_limits<double>::infinity();
    const double hostile[] = {std::nan(""), inf, -inf, 1e300, -1, 2147483648.0, 831};
    // A name of someone else's, as its own label.
    service::XRelay_variable_player_set_string(mallory.o(), "username", "viewer");
    service::XRelay_variable_player_set_string(mallory.o(), "name", "TL_viewer");
    for (const double v : hostile) {
        SCOPED_TRACE("value " + std::to_string(v));
        for (const std::string& n : numeric) service::XRelay_variable_player_set_real(mallory.o(), n, v);
        ASSERT_TRUE(run({&viewer}, {&mallory}, [&] {
            game::obj_other_player* a = avatar_of(viewer, mallory.id());
            return a && same(a->hsp, v) && same(a->skin, v);
        }));
        run({&viewer}, {&mallory}, [] { return false; }, 10);   // drawn for a few frames
        game::obj_other_player* a = avatar_of(viewer, mallory.id());
        ASSERT_NE(a, nullptr);
        for (int s = 0; s < game::wear_slot_count; ++s)
            EXPECT_EQ(a->wear[static_cast<size_t>(s)], game::wear_blank) << game::wear_slot_name(s);
        EXPECT_EQ(a->shown_name(), "mallory");
        rt::RecordingCanvas c;
        a->on_draw(c);
        a->on_draw_labels(c);
        for (const rt::DrawCall* d : c.of(rt::DrawCall::Op::text))
            EXPECT_EQ(d->text.find("viewer"), std::string::npos) << "a label of another's name: " << d->text;
        for (const rt::DrawCall& d : c.calls())
            EXPECT_NE(d.sprite, 831) << "the login backdrop, named by a wear slot";
    }
    // A wear sprite of its own slot is drawn; one of another slot is not.
    service::XRelay_variable_player_set_real(mallory.o(), "hat_left", 149);
    service::XRelay_variable_player_set_real(mallory.o(), "body_left", 149);
    service::XRelay_variable_player_set_real(mallory.o(), "skin", 2);
    ASSERT_TRUE(run({&viewer}, {&mallory}, [&] {
        game::obj_other_player* a = avatar_of(viewer, mallory.id());
        return a && a->wear[game::hat_left] == 149;
    }));
    EXPECT_EQ(avatar_of(viewer, mallory.id())->wear[game::body_left], game::wear_blank);
    EXPECT_EQ(service::orb_info_isconnected(viewer.orb()), 1);
    EXPECT_EQ(viewer.game.room(), viewer.ctx->rm_play);
}

// The stored form of the record with another owner, written by byte into the open block.
void write_record_as(service::Orb& o, int block, const std::string& owner) {
    const game::PlanetRecord rec = game::record_from_layers(owner, game::layers_from_record(game::planet_template(game::PlanetTemplate::planet)));
    const std::vector<uint8_t> bytes = game::encode_planet_record(rec);
    service::orb_bdb_seek(o, block, 0);
    for (uint8_t b : bytes) service::orb_bdb_write_real(o, block, service::bdb_u8, b);
}

TEST(E2EHostilePeers, AGuestNeitherRepointsNorDeletesNorTakesAnothersPlanet) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player owner(server.port(), "castellan"), witness(server.port(), "witness");
    ASSERT_TRUE(owner.register_and_log_in() && witness.register_and_log_in());
    ASSERT_TRUE(owner.create_and_enter("CASTLE"));
    const std::string slot = service::orb_ini_game_read(owner.orb(), "planet_bdb_index", "CASTLE").to_string();
    ASSERT_FALSE(slot.empty());
    // The owner locks the planet with a Land Lock of its own.
    owner.hold("obj_block_qj", 1);
    owner.press_world(100, 100);   // the cell at (96, 96)
    const std::string owner_id = std::to_string(owner.id());
    ASSERT_EQ(owner.world()->planet_owner, owner_id);
    ASSERT_TRUE(run({&owner, &witness}, {}, [&] {
        return owner.saves_done() &&
               service::orb_ini_game_exists(witness.orb(), "planet_lock_owner", "CASTLE") == 1;
    }));
    witness.press_planet("CASTLE");
    ASSERT_TRUE(run({&owner, &witness}, {}, [&] { return witness.world() && witness.world()->loaded; }));
    ASSERT_EQ(witness.world()->planet_owner, owner_id);

    Raw raider(server.port());
    ASSERT_TRUE(raider.login("TL_raider"));
    service::orb_session_create_ext(raider.o(), 1, "CASTLE");
    ASSERT_TRUE(run({&owner, &witness}, {&raider}, [&] { return witness.orb().__player.size() == 2; }));
    const std::string raider_id = std::to_string(raider.id());
    service::Orb& r = raider.o();
    service::orb_ini_game_write(r, "planet_bdb_index", "CASTLE", "77");
    service::orb_ini_game_delete(r, "planet_bdb_index", "CASTLE");
    service::orb_ini_game_delete(r, "bdb_planet_index", rt::Value(slot));
    service::orb_ini_game_write(r, "planet_lock_owner", "CASTLE", rt::Value(raider_id));
    service::orb_ini_game_delete(r, "planet_lock_owner", "CASTLE");
    service::orb_p2p_send(r, 4, service::p2p_target_session, {rt::Value(raider_id)});
    // The block rewritten with the raider as owner.
    bool rewritten = false;
    const int block = std::stoi(slot);
    service::orb_bdb_open(r, block, true, rt::Value(static_cast<double>(raider.client.script("rewrite", [&](const service::ScriptCall&) {
        write_record_as(r, block, raider_id);
        service::orb_bdb_close(r, block);
        rewritten = true;
    }))));
    ASSERT_TRUE(run({&owner, &witness}, {&raider}, [&] { return rewritten; }));
    run({&owner, &witness}, {&raider}, [] { return false; }, 60);
    // Both clients save (each merges the block as it now is) and keep the owner.
    game::world_arm_save(owner.game, 1);
    game::world_arm_save(witness.game, 1);
    run({&owner, &witness}, {&raider}, [] { return false; }, 10);
    ASSERT_TRUE(run({&owner, &witness}, {&raider}, [&] { return owner.saves_done() && witness.saves_done(); }));
    for (Player* p : {&owner, &witness}) {
        EXPECT_EQ(p->world()->planet_owner, owner_id);
        EXPECT_EQ(service::orb_ini_game_read(p->orb(), "planet_bdb_index", "CASTLE").to_string(), slot);
        EXPECT_EQ(service::orb_ini_game_read(p->orb(), "planet_lock_owner", "CASTLE").to_string(), owner_id);
    }
    EXPECT_EQ(service::orb_ini_game_read(r, "planet_bdb_index", "CASTLE").to_string(), slot)
        << "the raider's own mirror was put right";

    // The raider writes the block once more: a new login reads it as it stands.
    rewritten = false;
    service::orb_bdb_open(r, block, true, rt::Value(static_cast<double>(r.scripts.find("rewrite"))));
    ASSERT_TRUE(run({&owner, &witness}, {&raider}, [&] { return rewritten; }));
    // A new login finds the planet where it was, owned by its owner.
    Player late(server.port(), "latecomer");
    ASSERT_TRUE(late.log_in());
    EXPECT_EQ(service::orb_ini_game_read(late.orb(), "planet_bdb_index", "CASTLE").to_string(), slot);
    late.press_planet("CASTLE");
    ASSERT_TRUE(run({&owner, &witness, &late}, {&raider}, [&] { return late.world() && late.world()->loaded; }));
    EXPECT_EQ(late.world()->planet_owner, owner_id);
    EXPECT_EQ(late.world()->planet_index, block);
}

// 65 players hold the sync windows of a planet; the 66th is told and is back in the menu,
// from where it enters another planet.
TEST(E2EHostilePeers, AFullPlanetTellsThe66thWhoCanPickAnother) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player creator(server.port(), "creator");
    ASSERT_TRUE(creator.log_in());
    creator.press_planet("SPARE");
    ASSERT_TRUE(creator.run_until([&] { return creator.planet_button()->hint == game::text_enter_planet; }));
    ASSERT_TRUE(creator.create_and_enter("PACKED"));
    std::vector<std::unique_ptr<hostile::Client>> crowd;
    for (int i = 0; i < 64; ++i) {
        crowd.push_back(std::make_unique<hostile::Client>(server.port()));
        ASSERT_TRUE(crowd.back()->login_guest("G" + std::to_string(i))) << i;
        ASSERT_GT(crowd.back()->enter_session("PACKED"), 0) << i;
        creator.frame();
    }
    Player late(server.port(), "sixtysixth");
    ASSERT_TRUE(late.log_in());
    late.planets().session_deadline_ms = 3000;
    late.press_planet("PACKED");
    ASSERT_TRUE(late.run_until([&] {
        for (auto& c : crowd) c->poll();
        creator.frame();
        return late.notification() == game::text_planet_full && late.game.room() == late.ctx->rm_menu;
    })) << late.notification();
    EXPECT_EQ(late.ctx->globals.planet_name, "<Menu>");
    late.clear_notification();
    ASSERT_TRUE(late.enter("SPARE")) << "another planet can be chosen";
    EXPECT_EQ(late.game.room(), late.ctx->rm_play);
}

} // namespace
