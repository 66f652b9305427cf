// game/planets/planet_blocks.cpp
// The block callbacks of planets: the template writers, the record writer and the record
// reader (declared in planet_lifecycle.h).
//
// Saving merges. Every client on a planet saves it, each from its own view, and a client
// can miss a change (one made just before it joined the planet's session). So a save keeps
// the cells this client changed since it last read or wrote the record, takes every other
// cell from the block's current content (the locked open has just delivered it), and puts
// those cells into its room too. A save of an unchanged room then writes the bytes that are
// there already, and the close sends only the release of the lock.
#include "game/planets/obj_tile.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "game/planets/planet_lifecycle.h"
#include "game/planets/planet_rows.h"
#include "runtime/game.h"
#include "service/orb_bdb.h"
#include "service/orb_others.h"
#include "service/orb_stores.h"

#include <cmath>
#include <span>
#include <vector>

namespace game {

namespace {

// The content that arrived for an opened block (its buffer holds one spare byte after it).
std::span<const uint8_t> block_content(service::Orb& o, int block) {
    const service::OrbBlock* b = service::xOrb_bdb_get(o, block);
    if (!b || b->buffer.bytes.empty()) return {};
    return std::span<const uint8_t>(b->buffer.bytes.data(), b->buffer.bytes.size() - 1);
}

void write_record(service::Orb& o, int block, const PlanetRecord& rec) {
    service::orb_bdb_seek(o, block, 0);
    service::orb_bdb_write_string(o, block, rec.owner);
    for (int i = 0; i < record_reserved_count; ++i) service::orb_bdb_write_string(o, block, "");
    for (const auto& r : rec.block_rows) service::orb_bdb_write_string(o, block, r);
    for (const auto& r : rec.wall_rows) service::orb_bdb_write_string(o, block, r);
}

// Only the kinds a row writer stores: what a record can say about a cell.
const TileKind* stored(Layer layer, const TileKind* k) { return k && row_writer_rank(layer, *k) >= 0 ? k : nullptr; }

PlanetLayers stored_only(const PlanetLayers& in) {
    PlanetLayers out;
    for (size_t r = 0; r < planet_rows; ++r)
        for (size_t c = 0; c < planet_columns; ++c) {
            out.blocks[r][c] = stored(Layer::block, in.blocks[r][c]);
            out.walls[r][c] = stored(Layer::wall, in.walls[r][c]);
        }
    return out;
}

// Replaces the stored tile of one layer in a cell by `kind` (or by nothing).
void set_room_cell(rt::Game& g, PlanetContext& ctx, Layer layer, int col, int row, const TileKind* kind) {
    std::vector<rt::InstanceId> gone;
    g.with(ctx.kinds.par_building, [&](rt::Instance& i) {
        const auto* t = dynamic_cast<const obj_tile*>(&i);
        if (!t || !t->tile || t->tile->layer != layer || row_writer_rank(layer, *t->tile) < 0) return;
        if (std::floor(t->x / cell_size) == col && std::floor(t->y / cell_size) == row) gone.push_back(t->id);
    });
    for (rt::InstanceId id : gone) g.instance_destroy(id);
    if (kind) tile_create(g, *kind, loaded_tile_x(col, *kind), row * cell_size);
}

// One layer's merge; `room` takes the others' cells.
void merge_layer(rt::Game& g, PlanetContext& ctx, Layer layer, std::array<RowKinds, planet_rows>& mine,
                 const std::array<RowKinds, planet_rows>& base, const std::array<RowKinds, planet_rows>& current) {
    for (size_t r = 0; r < planet_rows; ++r)
        for (size_t c = 0; c < planet_columns; ++c) {
            if (mine[r][c] != base[r][c] || mine[r][c] == current[r][c]) continue;
            mine[r][c] = current[r][c];
            set_room_cell(g, ctx, layer, static_cast<int>(c), static_cast<int>(r), current[r][c]);
        }
}

} // namespace

void on_planet_create(rt::Game& g, int block, PlanetTemplate kind) {
    PlanetContext& ctx = planets(g);
    write_record(ctx.orb, block, planet_template(kind));
    service::orb_bdb_close(ctx.orb, block);
    if (ctx.hooks.notify) ctx.hooks.notify(std::string(text_planet_created));
}

void on_planet_save(rt::Game& g, int block) {
    PlanetContext& ctx = planets(g);
    service::Orb& o = ctx.orb;
    obj_world* w = world_find(g);
    // The player left, or moved on to another planet, before the content came.
    if (!w || !w->planet_index || *w->planet_index != block) {
        service::orb_bdb_close(o, block);
        return;
    }
    PlanetLayers mine = room_layers(g);
    std::string owner = w->planet_owner;
    if (planet_local_size_is_empty(service::orb_bdb_size(o, block))) {
        // An empty or damaged block: the whole record is written (the block grows to fit).
        if (ctx.hooks.add_chat_line) ctx.hooks.add_chat_line(std::string(text_save_alternate));
    } else if (w->base_known) {
        const RecordRead current = decode_planet_record(block_content(o, block));
        // A damaged record tells nothing about the cells it lost; only a whole one is merged.
        if (current.status == RecordStatus::ok) {
            const PlanetLayers now = stored_only(layers_from_record(current.record));
            merge_layer(g, ctx, Layer::block, mine.blocks, w->base.blocks, now.blocks);
            merge_layer(g, ctx, Layer::wall, mine.walls, w->base.walls, now.walls);
            if (owner == w->base_owner)
                owner = w->planet_owner = planet_owner_of(ctx, ctx.globals.planet_name, current.record.owner);
        }
    }
    const PlanetRecord rec = record_from_layers(owner, mine);
    write_record(o, block, rec);
    service::orb_bdb_close(o, block);
    w->base = mine;
    w->base_owner = owner;
    w->base_known = true;
    if (ctx.globals.next == 1) planet_leave(g);
}

void on_planet_load(rt::Game& g, int block) {
    PlanetContext& ctx = planets(g);
    service::Orb& o = ctx.orb;
    obj_world* w = world_find(g);
    if (!w || !w->planet_index || *w->planet_index != block) {
        service::orb_bdb_close(o, block);
        return;
    }
    if (planet_local_size_is_empty(service::orb_bdb_size(o, block))) {
        service::orb_bdb_close(o, block);
        w->base = PlanetLayers{};
        w->base_owner = "";
        w->base_known = true;
        on_planet_loaded(g);
        return;
    }
    // A record cut short loads the strings it holds whole; its other rows stay empty.
    const RecordRead read = decode_planet_record(block_content(o, block));
    // The record's owner counts only where no lock-owner entry says otherwise: anyone may
    // write a block, only the locker or a moderator the entry.
    w->planet_owner = planet_owner_of(ctx, ctx.globals.planet_name, read.record.owner);
    // A planet locked before the entries were kept: its owner's client records it.
    const std::string own = std::to_string(service::orb_self_playerid(o));
    if (!read.record.owner.empty() && read.record.owner == own && w->planet_owner == own &&
        service::orb_ini_game_exists(o, rt::Value(std::string(lock_owner_section)), rt::Value(ctx.globals.planet_name)) != 1)
        service::orb_ini_game_write(o, rt::Value(std::string(lock_owner_section)), rt::Value(ctx.globals.planet_name),
                                    rt::Value(own));
    const PlanetLayers layers = layers_from_record(read.record);
    create_layers(g, layers);
    service::orb_bdb_close(o, block);
    w->base = stored_only(layers);
    w->base_owner = w->planet_owner;
    w->base_known = true;
    on_planet_loaded(g);
}

} // namespace game
