// tests/chat/chat_fixture.h
// A game registered as `planets` registers it, headless and without a service (the port
// refuses), moved to rm_play with its world object and chat panel. The local player is a
// bare instance of that name where the game does not build it yet; the own player is
// "me" with id 5, the owner of the planet. Notifications and the peer messages the game handled are
// recorded.
#pragma once

#include "game/planets/obj_world.h"
#include "game/players/core/game_context.h"
#include "game/players/setup/game_setup.h"
#include "game/players/chat/obj_chat.h"
#include "game/players/core/obj_server.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace chat_test {

class stand_in final : public rt::Instance {};

class ChatGame : public test_support::HeadlessGame {
public:
    explicit ChatGame(const std::string& settings = "") : HeadlessGame("chat") {
        if (!settings.empty()) std::ofstream(dir() + "/settings.ini") << settings;
        register_planets();
        for (const char* kind : {"obj_player"})
            if (game.kinds.find(kind) == rt::kind_none) game.kinds.add<stand_in>(kind);
        ctx->hooks.notify = [this](const std::string& text) { notes.push_back(text); };
        game.start();
        for (int i = 0; i < 5 && game.room() != ctx->rm_login; ++i) game.frame();
        game.room_goto(ctx->rm_play);
        game.frame();
        ctx->orb.__player_id = 5;
        ctx->orb.__name = "me";
        ctx->globals.planet_name = "HOME";
        if (!world()) game.instance_create(0, 0, game.kinds.find("obj_world"));
        if (!player()) game.instance_create(320, 256, game.kinds.find("obj_player"));
        world()->planet_owner = "5";
        world()->admin = 0;
        player()->set("username", rt::Value("me"));
        ctx->globals.access = 1;
    }
    game::obj_chat* chat() { return dynamic_cast<game::obj_chat*>(game.instance_first(game.kinds.find("obj_chat"))); }
    game::obj_world* world() { return game::world_find(game); }
    // Tiles standing on the planet.
    int tiles() { return game.instance_number(ctx->planets.kinds.par_building); }
    rt::Instance* player() { return game.instance_first(game.kinds.find("obj_player")); }
    game::obj_server* server() { return dynamic_cast<game::obj_server*>(game.instance_first(game::obj_server_index)); }
    std::string newest(int k = 0) { return chat() ? chat()->messages[static_cast<size_t>(k)] : "<no chat>"; }
    void moderator(bool on) { ctx->orb.__self_admininfo = on ? 1 : 0; }
    // Another player of the session, as the service announced it.
    void add_other(int64_t id, const std::string& account_name) {
        service::OrbOtherPlayer& rec = ctx->orb.__player.add(id);
        rec.name = account_name;
        rec.publish("name", rt::Value(account_name));
    }

    std::vector<std::string> notes;
};

} // namespace chat_test
