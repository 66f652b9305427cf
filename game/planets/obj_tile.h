// game/planets/obj_tile.h
// The tiles of a planet. Every tile kind of the kind table (tile_kinds.h) is a runtime
// kind named after it (`obj_block_qw`), and every tile is an instance of obj_tile (or of
// a class derived from it for a kind with behaviour of its own), standing on one 32-pixel
// cell with its kind's data, its tile code and its break state.
//
// Groups are parent kinds without behaviour: par_building holds every tile; under it
// par_block (solid tiles), par_deco (decorations), par_wall (wall tiles) and par_seed
// (seeds). A kind's group follows from its prefix and its row (tile_group).
//
// A kind with behaviour of its own derives from obj_tile, overrides the events it needs
// and is bound to its kind name with set_tile_class before the game starts.
#pragma once

#include "game/planets/tile_kinds.h"
#include "game/planets/tile_rules.h"
#include "runtime/instance.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

struct PlanetContext;
struct TileHold;

// The points of the held-button handler (tile_break.h) at which a kind adds a step of its own.
enum class HoldStage : uint8_t {
    first,      // before any check
    unchecked,  // after the reach, cover and drawer checks, before the access check
    checked,    // after every check and the first-touch mark, before the tools
    breaking,   // a completed break, before its removal message goes out
    done,       // after the breaking and the editing tool
};

enum class TileGroup : uint8_t { block, deco, wall, seed };
TileGroup tile_group(const TileKind& kind);

class obj_tile : public rt::Instance {
public:
    // Snaps to the grid, sets the tile code, the image and the collision shape. Derived
    // kinds call it first.
    void on_create() override;
    // Draws the image (the Dirt block's frame 1 while a solid tile stands above it) and,
    // while it has progress, the crack of its stage.
    void on_draw(rt::Canvas& c) override;
    // Removes the tile (scattering its gems) when its code is pending removal. In the end
    // step rather than the drawing, so a client that draws nothing removes it too.
    void on_end_step() final;
    // Alarm 0, the reset timer: 360 frames after the last hit progress and broken return to 0.
    void on_alarm(int index) override;

    // The rewards of one completed break: one draw by the kind's odds; a seed's kind
    // gives none here (its own class decides when it is ripe).
    virtual int break_rewards(const RuleDraw& draw);
    // Whether the held button reaches this tile at all for the local player.
    virtual bool takes_hold() const { return true; }
    // A kind's own step of the held-button handler; nothing for the common tile.
    virtual void on_hold(HoldStage, const TileHold&) {}
    // Whether the held point lies on the tile: on its collision shape.
    virtual bool under_point(double px, double py) const { return mask_contains(px, py); }

    const TileKind* tile = nullptr;   // never null once created
    std::string code;                 // the tile code, "" for kinds without one
    double break_progress = 0;
    double break_speed = 0.2;
    int broken = 0;
    int gems = 0;

protected:
    PlanetContext& planet() const;
    // The image and the crack overlay, as every tile draws them.
    void draw_tile(rt::Canvas& c, int frame = 0);
    // The crack overlay alone, while the tile has progress.
    void draw_tile_crack(rt::Canvas& c);
    // Removes the tile when its code is pending removal; true when it went.
    bool remove_if_pending();
    bool get_own(std::string_view key, rt::Value& out) const override;
    bool set_own(std::string_view key, const rt::Value& v) override;
};

// The group kinds and every tile kind; the kinds take consecutive indexes from the first
// tile kind in tile-table order, so kind index and table row map both ways.
void register_tile_kinds(rt::Game& g, PlanetContext& ctx);
// Binds a kind name to the class its instances are made of (a class derived from obj_tile).
// False for a name that is no registered tile kind.
bool set_tile_class(rt::Game& g, std::string_view kind_name, std::function<std::unique_ptr<obj_tile>()> make);

// The runtime kind of a tile kind and back; kind_none / null when unknown.
rt::KindIndex tile_kind_index(const PlanetContext& ctx, const TileKind& kind);
const TileKind* tile_kind_of(const PlanetContext& ctx, rt::KindIndex kind);

// Whether `a` is drawn in front of `b`: the lower depth (blocks before walls), and of
// one depth the later tile.
bool tile_in_front(const obj_tile& a, const obj_tile& b);
// Whether no other tile with the same code stands in front of `t`. A tile code names
// one tile of each prefix per cell, so a kind of the other layer that carries the same
// prefix (a chest and a background, an ATM behind a block, a portal behind the spawn)
// shares it; only the front one is broken, and a removal takes only the front one.
bool tile_code_front(const obj_tile& t);

// A removal: the front tile carrying the code removes itself at its next draw (within 3 frames).
void tile_destroy_by_code(rt::Game& g, std::string_view code);
// Drops the pending removals that have lapsed; the world runs it every step.
void tile_destroy_expire(rt::Game& g);

// Creates a tile of the kind at a room position (snapped by the tile's creation); null
// when the kind is not registered.
obj_tile* tile_create(rt::Game& g, const TileKind& kind, double x, double y);

} // namespace game
