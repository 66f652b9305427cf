// What loading and saving a planet costs in a whole game: the record of a full planet
// (every cell of both layers holding a tile) decoded and its 3,072 tiles created, as the
// record reader does when the content arrives; and the record written from the room's
// tiles into the block, as the record writer does for a save. Goal: each well under 2 ms.
#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "game/planets/planet_lifecycle.h"
#include "game/planets/planet_rows.h"
#include "game/players/core/game_context.h"
#include "game/players/setup/game_setup.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_bdb.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A planet with a tile in every cell of both layers, of many kinds.
std::vector<uint8_t> full_planet() {
    game::PlanetLayers layers;
    const auto block_codes = game::row_writer_codes(game::Layer::block);
    const auto wall_codes = game::row_writer_codes(game::Layer::wall);
    for (size_t r = 0; r < game::planet_rows; ++r)
        for (size_t c = 0; c < game::planet_columns; ++c) {
            layers.blocks[r][c] = game::tile_kind_by_code(game::Layer::block, block_codes[(r * 7 + c) % block_codes.size()]);
            layers.walls[r][c] = game::tile_kind_by_code(game::Layer::wall, wall_codes[(r * 5 + c) % wall_codes.size()]);
        }
    return game::encode_planet_record(game::record_from_layers("4052", layers));
}

// Sockets that take every byte: the client counts itself connected and never loses it.
class SilentSockets final : public rt::Sockets {
public:
    int create() override { return 1; }
    void destroy(int) override {}
    void set_connect_timeout_ms(int) override {}
    bool connect(int, const std::string&, int) override { return true; }
    int64_t send(int, const void*, size_t n) override { return static_cast<int64_t>(n); }
    std::string resolve(const std::string&) override { return "127.0.0.1"; }
    void poll(rt::Game&) override {}
};

// A game in rm_play on slot 0, without a service.
struct PlayedPlanet {
    PlayedPlanet() {
        game.set_platform(rt::make_headless_platform());
        game.platform().sockets = std::make_unique<SilentSockets>();
        game::GameOptions o;
        o.server_host = "127.0.0.1";
        o.server_port = 1;
        o.save_dir = std::filesystem::temp_directory_path().string();
        o.headless = true;
        game::register_game(game, o);
        ctx = game::find_context(game);
        game.start();
        for (int i = 0; i < 3; ++i) game.frame();
        ctx->orb.__socket_connected = 1;
        ctx->orb.__ini_game["planet_bdb_index>BENCH"] = rt::Value("0");
        ctx->globals.planet_name = "BENCH";
        game.room_goto(ctx->rm_play);
        for (int i = 0; i < 3; ++i) game.frame();
        ctx->orb.__debugging = 0;   // no log line per close
    }
    // The content arrives for the block's pending open, as the client hands it over.
    void arrive(const std::vector<uint8_t>& content) {
        service::OrbBlock& b = ctx->orb.__bdb_cache[0];
        b.id = 0;
        b.opened = 1;
        b.requested = 0;
        b.buffer.bytes.assign(content.begin(), content.end());
        b.buffer.bytes.resize(content.size() + 1);
        b.buffer.pos = 0;
    }
    void clear_tiles() {
        std::vector<rt::InstanceId> ids;
        game.with(ctx->planets.kinds.par_building, [&](rt::Instance& i) { ids.push_back(i.id); });
        for (auto id : ids) game.instance_destroy(id);
        game.frame();
    }
    rt::Game game;
    game::GameContext* ctx = nullptr;
};

void BM_load_full_record_and_create_its_tiles(benchmark::State& state) {
    PlayedPlanet p;
    const auto record = full_planet();
    for (auto _ : state) {
        state.PauseTiming();
        p.clear_tiles();
        p.arrive(record);
        state.ResumeTiming();
        game::on_planet_load(p.game, 0);
    }
    state.counters["tiles"] = p.game.instance_number(p.ctx->planets.kinds.par_building);
}
BENCHMARK(BM_load_full_record_and_create_its_tiles)->Unit(benchmark::kMicrosecond);

void BM_write_record_from_the_rooms_tiles(benchmark::State& state) {
    PlayedPlanet p;
    const auto record = full_planet();
    p.clear_tiles();
    p.arrive(record);
    game::on_planet_load(p.game, 0);
    p.game.frame();
    for (auto _ : state) {
        state.PauseTiming();
        p.arrive(record);
        state.ResumeTiming();
        game::on_planet_save(p.game, 0);
    }
    state.counters["bytes"] = static_cast<double>(record.size());
}
BENCHMARK(BM_write_record_from_the_rooms_tiles)->Unit(benchmark::kMicrosecond);

void BM_row_codec_room_layers_only(benchmark::State& state) {
    PlayedPlanet p;
    p.arrive(full_planet());
    game::on_planet_load(p.game, 0);
    for (auto _ : state) benchmark::DoNotOptimize(game::room_layers(p.game));
}
BENCHMARK(BM_row_codec_room_layers_only)->Unit(benchmark::kMicrosecond);

} // namespace
