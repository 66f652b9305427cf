// game/planets/planet_rows.cpp
// The room's side of the row codec (see planet_rows.h).
#include "game/planets/planet_rows.h"

#include "game/planets/obj_tile.h"
#include "game/planets/planet_context.h"
#include "runtime/game.h"

#include <cmath>

namespace game {

namespace {

// Applies the same order as row_writer_pick, one tile at a time, so the order in which the room's
// tiles are visited matters only between equal ranks.
void keep_earlier(const TileKind*& cell, const TileKind& kind, Layer layer) {
    const int rank = row_writer_rank(layer, kind);
    if (rank < 0) return;
    if (!cell || rank < row_writer_rank(layer, *cell)) cell = &kind;
}

void create_row(rt::Game& g, int y, const RowKinds& cells) {
    for (int c = 0; c < planet_columns; ++c)
        if (const TileKind* k = cells[static_cast<size_t>(c)]) tile_create(g, *k, loaded_tile_x(c, *k), y);
}

} // namespace

PlanetLayers room_layers(rt::Game& g) {
    PlanetLayers layers;
    const PlanetContext* ctx = find_planets(g);
    if (!ctx || ctx->kinds.par_building == rt::kind_none) return layers;
    g.with(ctx->kinds.par_building, [&](rt::Instance& i) {
        const auto* t = dynamic_cast<const obj_tile*>(&i);
        // Tiles without a layer must be dropped here, because the choice below puts whatever is
        // not a block among the walls.
        if (!t || !t->tile || t->tile->layer == Layer::none) return;
        // Floor rather than a plain cast: a tile at x = -5 gets column -1 and is skipped, where
        // truncation would put it in column 0.
        const double col = std::floor(t->x / cell_size), row = std::floor(t->y / cell_size);
        if (col < 0 || col >= planet_columns || row < 0 || row >= planet_rows) return;
        auto& rows = t->tile->layer == Layer::block ? layers.blocks : layers.walls;
        keep_earlier(rows[static_cast<size_t>(row)][static_cast<size_t>(col)], *t->tile, t->tile->layer);
    });
    return layers;
}

// Gathers the whole room for a single row, so for a full record one room_layers call does the work
// of 64 such calls. A row outside the planet comes back as 48 empty cells.
std::string blocks_save(rt::Game& g, int y) {
    const int r = y / cell_size;
    // `y` itself is tested, since integer division rounds toward zero and would turn -5 into row
    // 0.
    if (y < 0 || r >= planet_rows) return encode_row(Layer::block, RowKinds{});
    return encode_row(Layer::block, room_layers(g).blocks[static_cast<size_t>(r)]);
}

std::string walls_save(rt::Game& g, int y) {
    const int r = y / cell_size;
    if (y < 0 || r >= planet_rows) return encode_row(Layer::wall, RowKinds{});
    return encode_row(Layer::wall, room_layers(g).walls[static_cast<size_t>(r)]);
}

// `y` goes to the created tiles unchanged, neither snapped to a cell nor checked against the
// planet's height.
void blocks_load(rt::Game& g, int y, std::string_view row) { create_row(g, y, decode_row(Layer::block, row)); }
void walls_load(rt::Game& g, int y, std::string_view row) { create_row(g, y, decode_row(Layer::wall, row)); }

void create_layers(rt::Game& g, const PlanetLayers& layers) {
    for (int r = 0; r < planet_rows; ++r) create_row(g, r * cell_size, layers.blocks[static_cast<size_t>(r)]);
    for (int r = 0; r < planet_rows; ++r) create_row(g, r * cell_size, layers.walls[static_cast<size_t>(r)]);
}

} // namespace game
