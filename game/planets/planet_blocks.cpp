// game/planets/planet_blocks.cpp
// The block callbacks of planets: the template writers, the record writer and the record
// reader (declared in planet_lifecycle.h).
//
// Saving merges. Every client on a planet saves it, each from its own view, so a save
// writes only the cells this client changed last (its journal, planet_journal.h) and
// takes every other cell from the block's current content, which the locked open has
// just delivered. A save of a room without changes of its own then writes the bytes that
// are there already, and the close sends only the release of the lock.
//
// An answer belongs to the world that asked for it: a world of another planet, or a new
// world of this one (a portal to it, a leave and re-enter) that has asked nothing, only
// closes the block.
#include "game/planets/obj_tile.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "game/planets/planet_journal.h"
#include "game/planets/planet_lifecycle.h"
#include "game/planets/planet_rows.h"
#include "runtime/game.h"
#include "service/orb_bdb.h"
#include "service/orb_others.h"
#include "service/orb_stores.h"

#include <array>
#include <cmath>
#include <optional>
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

// A record's cells as a room loaded from it holds them: each kind in the layer its row
// writer stores it in (a block kind read from a wall row, as older records have them,
// stands in the block layer), and of two kinds for one layer the writer's pick.
PlanetLayers as_room(const PlanetLayers& in) {
    PlanetLayers out;
    for (size_t r = 0; r < planet_rows; ++r)
        for (size_t c = 0; c < planet_columns; ++c) {
            const std::array<const TileKind*, 2> read = {in.blocks[r][c], in.walls[r][c]};
            out.blocks[r][c] = row_writer_pick(Layer::block, read);
            out.walls[r][c] = row_writer_pick(Layer::wall, read);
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

} // namespace

void on_planet_create(rt::Game& g, int block, PlanetTemplate kind) {
    PlanetContext& ctx = planets(g);
    write_record(ctx.orb, block, planet_template(kind));
    service::orb_bdb_close(ctx.orb, block);
    service::orb_bdb_open(ctx.orb, block, false, rt::Value(static_cast<double>(ctx.scripts.on_planet_created)));
}

void on_planet_created(rt::Game& g, int block) {
    PlanetContext& ctx = planets(g);
    service::Orb& o = ctx.orb;
    // Any whole record counts: another client creating in the same slot at the same
    // moment may have written its own template over this one.
    const bool stored = !planet_local_size_is_empty(service::orb_bdb_size(o, block)) &&
                        decode_planet_record(block_content(o, block)).status == RecordStatus::ok;
    service::orb_bdb_close(o, block);
    if (!stored) planet_create_undo(g, block);
    if (ctx.hooks.notify) ctx.hooks.notify(std::string(stored ? text_planet_created : text_planet_not_created));
}

void on_planet_save(rt::Game& g, int block) {
    PlanetContext& ctx = planets(g);
    service::Orb& o = ctx.orb;
    obj_world* w = world_find(g);
    // The player left, or moved on to another planet or to a new world of this one,
    // before the content came.
    if (!w || !w->save_in_flight || !w->planet_index || *w->planet_index != block) {
        service::orb_bdb_close(o, block);
        return;
    }
    w->save_in_flight = false;
    const PlanetLayers room = room_layers(g);
    std::optional<PlanetRecord> current;
    if (planet_local_size_is_empty(service::orb_bdb_size(o, block))) {
        if (ctx.hooks.add_chat_line) ctx.hooks.add_chat_line(std::string(text_save_alternate));
    } else {
        RecordRead read = decode_planet_record(block_content(o, block));
        if (read.status == RecordStatus::ok) current = std::move(read.record);
    }
    PlanetRecord rec;
    if (current) {
        // The record's owner counts only where no lock-owner entry says otherwise: anyone
        // may write a block, only the locker or a moderator the entry.
        const std::string record_owner = planet_owner_of(ctx, ctx.globals.planet_name, current->owner);
        const JournalMerge m = merge_own_changes(w->journal, room, w->planet_owner,
                                                 as_room(layers_from_record(*current)), record_owner);
        for (const auto& [row, col] : m.adopt) {
            const TileKind* block_kind = m.record.blocks[row][col];
            const TileKind* wall_kind = m.record.walls[row][col];
            const int c = static_cast<int>(col), r = static_cast<int>(row);
            if (room.blocks[row][col] != block_kind) set_room_cell(g, ctx, Layer::block, c, r, block_kind);
            if (room.walls[row][col] != wall_kind) set_room_cell(g, ctx, Layer::wall, c, r, wall_kind);
        }
        if (m.adopt_owner) w->planet_owner = m.owner;
        rec = record_from_layers(m.owner, m.record);
    } else {
        // An empty or damaged block tells nothing about its cells: the whole room is
        // written (the block grows to fit), and the record then holds what the room has.
        rec = record_from_layers(w->planet_owner, room);
        w->journal = PlanetJournal{};
    }
    write_record(o, block, rec);
    service::orb_bdb_close(o, block);
    if (w->departure) planet_depart(g);
    else if (ctx.globals.next == 1) planet_leave(g);
}

void on_planet_load(rt::Game& g, int block) {
    PlanetContext& ctx = planets(g);
    service::Orb& o = ctx.orb;
    obj_world* w = world_find(g);
    if (!w || !w->load_in_flight || !w->planet_index || *w->planet_index != block) {
        service::orb_bdb_close(o, block);
        return;
    }
    w->load_in_flight = false;
    if (planet_local_size_is_empty(service::orb_bdb_size(o, block))) {
        service::orb_bdb_close(o, block);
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
    create_layers(g, layers_from_record(read.record));
    service::orb_bdb_close(o, block);
    on_planet_loaded(g);
}

} // namespace game
