// game/planets/obj_tile.cpp
// The tile base, the group kinds and the registration of every tile kind (see obj_tile.h).
#include "game/planets/obj_tile.h"

#include "game/planets/crack_art.h"
#include "game/planets/obj_gem.h"
#include "game/planets/planet_art.h"
#include "game/planets/planet_context.h"
#include "game/planets/tile_break.h"
#include "game/planets/tile_code.h"
#include "runtime/game.h"
#include "runtime/platform.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Walls stand behind the blocks of their cell.
constexpr double wall_depth = 10, block_depth = 0;
// Added to the current frame as a deadline: a request made in frame 100 gets 103 and is dropped by
// the first expiry run in frame 104 or later.
constexpr int64_t pending_destroy_frames = 3;

rt::KindIndex add_group(rt::Game& g, const char* name, rt::KindIndex parent) {
    rt::KindInfo k;
    k.name = name;
    k.parent = parent;
    return g.kinds.add(std::move(k));
}

rt::KindIndex group_kind(const PlanetKinds& k, TileGroup group) {
    switch (group) {
    case TileGroup::block: return k.par_block;
    case TileGroup::deco: return k.par_deco;
    case TileGroup::wall: return k.par_wall;
    case TileGroup::seed: return k.par_seed;
    }
    return k.par_building;
}

} // namespace

TileGroup tile_group(const TileKind& kind) {
    // The bedrock under the spawn block carries the decorations' prefix in its code, but
    // it is the floor the player enters on: solid, like every bedrock.
    if (kind.name == "obj_block_br") return TileGroup::block;
    // The prefix is tested before the layer, so a seed or decoration that sits in the wall layer
    // still gets its own group. What is left over counts as solid.
    if (kind.prefix == TilePrefix::seed) return TileGroup::seed;
    if (kind.prefix == TilePrefix::deco || kind.layer == Layer::none) return TileGroup::deco;
    if (kind.layer == Layer::wall) return TileGroup::wall;
    return TileGroup::block;
}

PlanetContext& obj_tile::planet() const { return planets(*game); }

// Runs after the kind's make function has set `tile`. Only an unbreakable kind without a code
// skips the snap; a null `tile` is snapped too and ends up with an empty code.
void obj_tile::on_create() {
    // The bedrock keeps the position it was made at.
    if (!tile || tile->breakable || !tile->code.empty()) {
        x = std::round(x / 32.0) * 32.0;
        y = std::round(y / 32.0) * 32.0;
    }
    break_progress = 0;
    broken = 0;
    // Must follow the snap, because the code is derived from the final position and removals find
    // the tile by it.
    code = tile ? tile_code_at_cell(*tile, static_cast<int>(x), static_cast<int>(y)) : std::string();
}

namespace {

constexpr double kCell = 32;

// Packs the column into the high 32 bits and the row into the low 32, so cell (2, 3) gives 2 *
// 2^32 + 3. The mask stops a negative row from overwriting the column bits.
int64_t cell_key(double cx, double cy) {
    return (static_cast<int64_t>(cx) << 32) ^ (static_cast<int64_t>(cy) & 0xffffffff);
}

// Calls fn(key) for every cell the box [l, r) x [t, b) touches.
template <class Fn>
void for_cells(double l, double t, double r, double b, Fn fn) {
    // The far edges are exclusive: a box from 32 to 64 visits column 1 only, since 2 * 32 < 64 is
    // false.
    for (double cy = std::floor(t / kCell); cy * kCell < b; ++cy)
        for (double cx = std::floor(l / kCell); cx * kCell < r; ++cx) fn(cell_key(cx, cy));
}

// Whether a block overlaps the tile moved up by half a cell, as instance_place would say,
// asking only the blocks of the cells that box touches. The index is made once a draw.
bool block_above(PlanetContext& p, rt::Game& g, const rt::Instance& self) {
    // The index holds raw instance pointers, so it is refilled at the first query of each draw
    // pass, and the lists of the previous pass are emptied before anything reads them.
    auto& index = p.block_cells;
    if (index.draw_pass != g.draw_passes()) {
        index.draw_pass = g.draw_passes();
        // The cells stay, emptied: a planet's cells are few, and their room is used again.
        for (auto& entry : index.cells) entry.second.clear();
        g.with(p.kinds.par_block, [&](rt::Instance& o) {
            double l, t, r, b;
            if (o.bbox(l, t, r, b)) for_cells(l, t, r, b, [&](int64_t key) { index.cells[key].push_back(&o); });
        });
    }
    double l, t, r, b;
    if (!self.bbox(l, t, r, b)) return false;
    bool found = false;
    // A box from 64 to 96 becomes 48 to 80 and asks rows 1 and 2. A block spanning several cells
    // is listed under each of them, so no neighbour is missed.
    for_cells(l, t - kCell / 2, r, b - kCell / 2, [&](int64_t key) {
        // for_cells cannot stop early, so the remaining cells return at once after a hit.
        if (found) return;
        const auto it = index.cells.find(key);
        if (it == index.cells.end()) return;
        for (const rt::Instance* o : it->second)
            if (g.instance_meets(self, self.x, self.y - kCell / 2, *o)) {
                found = true;
                return;
            }
    });
    return found;
}

} // namespace

void obj_tile::on_draw(rt::Canvas& c) {
    // The Dirt block shows its buried look (frame 1) while a solid tile stands above it.
    static const TileKind* const dirt = tile_kind_by_name("obj_block_qw");
    // Comparing pointers is enough because `tile` points at a row of the kind table. The && keeps
    // the neighbour search, and the index it builds, to Dirt blocks.
    const bool buried = tile == dirt && block_above(planet(), *game, *this);
    draw_tile(c, buried ? 1 : 0);
}

void obj_tile::on_end_step() { remove_if_pending(); }

void obj_tile::draw_tile(rt::Canvas& c, int frame) {
    c.draw_sprite_ext(sprite_index, frame, x, y, 1, 1, 0, image_blend, image_alpha);
    draw_tile_crack(c);
}

void obj_tile::draw_tile_crack(rt::Canvas& c) {
    if (break_progress > 0) {
        // The fraction is cut off, so progress 2.7 shows stage 2, and progress beyond the last
        // stage keeps showing the last crack.
        const int stage = std::clamp(static_cast<int>(break_progress), 0, crack_stages - 1);
        c.draw_sprite(game->sprites.find("spr_break"), stage, x, y);
    }
}

// Runs for every tile each step, so the cheap tests come first and the walk over all tiles in
// tile_code_front is reached only on a matching code. A request can arrive through the
// destroy_pending map or the single globals.destroy code; either one is enough.
bool obj_tile::remove_if_pending() {
    if (code.empty()) return false;
    PlanetContext& p = planet();
    if (p.destroy_pending.empty() && p.globals.destroy.empty()) return false;
    if (code != p.globals.destroy && !p.destroy_pending.contains(code)) return false;
    // Of two tiles that share a code (kinds of both layers with one prefix), a removal
    // takes the front one only: that is the one a player can break (see tile_code_front).
    if (!tile_code_front(*this)) return false;
    // The request is used up in both places before the tile goes. Otherwise the tile behind it
    // with the same code would become the front one and be removed by the same request.
    p.destroy_pending.erase(code);
    if (p.globals.destroy == code) p.globals.destroy.clear();
    // This is the upper limit passed to gems_scatter, not the number of gems that will appear.
    gems = tile ? tile->gem_max : 0;
    gems_scatter(*game, x, y, gems);
    game->instance_destroy(id);
    return true;
}

bool tile_in_front(const obj_tile& a, const obj_tile& b) {
    // Ids break ties of depth, so of two different tiles exactly one is in front and only one can
    // answer a removal.
    return a.depth != b.depth ? a.depth < b.depth : a.id > b.id;
}

bool tile_code_front(const obj_tile& t) {
    bool front = true;
    // Tiles no longer alive are ignored, so one that is already going does not hide the tile
    // behind it.
    t.game->with(planets(*t.game).kinds.par_building, [&](rt::Instance& i) {
        const auto* other = dynamic_cast<const obj_tile*>(&i);
        if (other && other != &t && other->alive() && other->code == t.code && tile_in_front(*other, t)) front = false;
    });
    return front;
}

void obj_tile::on_alarm(int index) {
    if (index != 0) return;
    break_progress = 0;
    broken = 0;
}

int obj_tile::break_rewards(const RuleDraw& draw) {
    // A total of 0 has to leave here, as the draw below would otherwise get the range 0 to -1.
    if (!tile || tile->ripe_only || tile->rewards.total() == 0) return 0;
    const RewardOdds& odds = tile->rewards;
    // A fixed count draws nothing.
    if (odds.total() == odds.zero) return 0;
    if (odds.total() == odds.one) return 1;
    if (odds.total() == odds.two) return 2;
    return reward_count(odds, draw(0, odds.total() - 1));
}

bool obj_tile::get_own(std::string_view key, rt::Value& out) const {
    if (key == "code") out = rt::Value(code);
    else if (key == "break_progress") out = rt::Value(break_progress);
    else if (key == "break_speed") out = rt::Value(break_speed);
    else if (key == "broken") out = rt::Value(static_cast<double>(broken));
    else if (key == "gems") out = rt::Value(static_cast<double>(gems));
    else return false;
    return true;
}

// Counts lose their fraction, so 2.9 is stored as 2. Writing `code` does not move the tile, but
// changes which removal requests it answers.
bool obj_tile::set_own(std::string_view key, const rt::Value& v) {
    if (key == "code") code = v.to_string();
    else if (key == "break_progress") break_progress = v.to_number();
    else if (key == "break_speed") break_speed = v.to_number();
    else if (key == "broken") broken = static_cast<int>(v.to_number());
    else if (key == "gems") gems = static_cast<int>(v.to_number());
    else return false;
    return true;
}

void register_tile_kinds(rt::Game& g, PlanetContext& ctx) {
    PlanetKinds& k = ctx.kinds;
    // A set first_tile marks the registration as done, so a second call changes nothing.
    if (k.first_tile != rt::kind_none) return;
    k.par_building = add_group(g, "par_building", rt::kind_none);
    k.par_block = add_group(g, "par_block", k.par_building);
    k.par_deco = add_group(g, "par_deco", k.par_building);
    k.par_wall = add_group(g, "par_wall", k.par_building);
    k.par_seed = add_group(g, "par_seed", k.par_building);
    // Every tile kind shares this collision mask, whatever its own sprite looks like.
    const rt::SpriteId mask = g.sprites.find("spr_block");
    for (const TileKind& t : tile_kinds()) {
        rt::KindInfo info;
        info.name = std::string(t.name);
        info.parent = group_kind(k, tile_group(t));
        info.sprite = g.sprites.find(tile_sprite_name(t.name));
        info.mask = mask;
        info.depth = t.layer == Layer::wall ? wall_depth : block_depth;
        const TileKind* kind = &t;
        // The maker keeps a pointer to the table row, so the table must outlive the registered
        // kinds.
        info.make = [kind] {
            auto i = std::make_unique<obj_tile>();
            i->tile = kind;
            return i;
        };
        const rt::KindIndex at = g.kinds.add(std::move(info));
        // Only the first index is stored; the lookups below add or subtract the row number. No
        // other kind may be registered inside this loop, or they would answer the wrong kind.
        if (k.first_tile == rt::kind_none) k.first_tile = at;
    }
    k.spawn = g.kinds.find("obj_block_qq");
    k.bedrock_under_spawn = g.kinds.find("obj_block_br");
}

// Needs register_tile_kinds to have run, since it looks the kind up. Only the maker is replaced:
// index, group, sprite and mask stay, and the wrapper sets `tile` so that the given function need
// not.
bool set_tile_class(rt::Game& g, std::string_view kind_name, std::function<std::unique_ptr<obj_tile>()> make) {
    const TileKind* kind = tile_kind_by_name(kind_name);
    rt::KindInfo* info = kind ? g.kinds.get_mut(g.kinds.find(kind_name)) : nullptr;
    if (!info || !make) return false;
    info->make = [kind, make = std::move(make)]() -> std::unique_ptr<rt::Instance> {
        std::unique_ptr<obj_tile> i = make();
        if (i) i->tile = kind;
        return i;
    };
    return true;
}

rt::KindIndex tile_kind_index(const PlanetContext& ctx, const TileKind& kind) {
    const auto all = tile_kinds();
    // The row number comes from the address, so `kind` must be a reference into the table; a copy
    // yields kind_none. With first_tile 6, row 3 gives index 9.
    if (ctx.kinds.first_tile == rt::kind_none || &kind < all.data() || &kind >= all.data() + all.size())
        return rt::kind_none;
    return ctx.kinds.first_tile + static_cast<rt::KindIndex>(&kind - all.data());
}

const TileKind* tile_kind_of(const PlanetContext& ctx, rt::KindIndex kind) {
    const auto all = tile_kinds();
    // Group kinds were registered before the tiles and stop here; without this test the
    // subtraction would start from a lower index. Kinds added after the tiles fail the size test
    // below.
    if (ctx.kinds.first_tile == rt::kind_none || kind < ctx.kinds.first_tile) return nullptr;
    const auto i = static_cast<size_t>(kind - ctx.kinds.first_tile);
    return i < all.size() ? &all[i] : nullptr;
}

void tile_destroy_by_code(rt::Game& g, std::string_view code) {
    PlanetContext* ctx = find_planets(g);
    if (!ctx || code.empty()) return;
    // Asking again for a code that is already pending renews its deadline instead of adding a
    // second removal.
    ctx->destroy_pending.insert_or_assign(std::string(code), g.frame_count() + pending_destroy_frames);
}

void tile_destroy_expire(rt::Game& g) {
    PlanetContext* ctx = find_planets(g);
    if (!ctx) return;
    std::erase_if(ctx->destroy_pending, [&](const auto& e) { return e.second < g.frame_count(); });
}

obj_tile* tile_create(rt::Game& g, const TileKind& kind, double x, double y) {
    const PlanetContext* ctx = find_planets(g);
    if (!ctx) return nullptr;
    // The result is also null when the created instance is not an obj_tile.
    return dynamic_cast<obj_tile*>(g.instance_create(x, y, tile_kind_index(*ctx, kind)));
}

} // namespace game
