// How much a change of count costs: the inventory keeps no cache, so every get and set
// searches the slots through the shadow-aware readers. Also the catalogue lookups that
// the world object makes every frame.
#include "game/items/inventory_store.h"
#include "game/items/item_catalogue.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct FullInventory {
    game::MemoryPlayerStore store;
    game::Inventory inv;
    explicit FullInventory(int held) {
        inv.store = &store;
        for (int i = 1; i <= held; ++i) game::inventory_item_set(inv, "obj_block_k" + std::to_string(i), i);
    }
};

void BM_get_last_slot_of_full_inventory(benchmark::State& state) {
    FullInventory f(100);
    for (auto _ : state) benchmark::DoNotOptimize(game::inventory_item_get(f.inv, "obj_block_k100"));
}
BENCHMARK(BM_get_last_slot_of_full_inventory);

void BM_get_missing_key_of_full_inventory(benchmark::State& state) {
    FullInventory f(100);
    for (auto _ : state) benchmark::DoNotOptimize(game::inventory_item_get(f.inv, "ghost"));
}
BENCHMARK(BM_get_missing_key_of_full_inventory);

void BM_add_one_to_held_key(benchmark::State& state) {
    FullInventory f(static_cast<int>(state.range(0)));
    const std::string key = "obj_block_k" + std::to_string(state.range(0));
    for (auto _ : state) game::inventory_item_set(f.inv, key, game::inventory_item_get(f.inv, key) + 1);
}
BENCHMARK(BM_add_one_to_held_key)->Arg(1)->Arg(50)->Arg(100);

void BM_block_index_per_frame(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::block_index(std::string_view("obj_block_qw")));
        benchmark::DoNotOptimize(game::block_index(std::string_view("santahat")));
    }
}
BENCHMARK(BM_block_index_per_frame);

void BM_item_name(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(game::item_name(std::string_view("obj_wall_c0")));
}
BENCHMARK(BM_item_name);

} // namespace
