// game/planets/special_tile_art.cpp
// The adjusted tile shapes (see special_tile_art.h).
#include "game/planets/special_tile_art.h"

#include "runtime/sprites.h"

namespace game {

namespace {

constexpr int cell = 32;

// An empty precise shape: its rectangle is the cell, but no pixel of it is set.
void add_empty_shape(rt::SpriteTable& t, const char* name) {
    if (t.find(name) >= 0) return;
    rt::SpriteInfo s;
    s.name = name;
    s.width = s.height = cell;
    s.precise = true;
    s.painter = [](rt::Pixmap&, int) {};
    t.add(std::move(s));
}

template <class F>
void adjust(rt::SpriteTable& t, const char* name, F&& change) {
    const rt::SpriteId id = t.find(name);
    const rt::SpriteInfo* s = t.get(id);
    if (!s) return;
    rt::SpriteInfo copy = *s;
    change(copy);
    t.replace(id, std::move(copy));
}

} // namespace

void register_special_tile_sprites(rt::SpriteTable& t) {
    adjust(t, "spr_block_wo", [](rt::SpriteInfo& s) {
        s.xorigin = s.width / 2;
        s.yorigin = s.height / 2;
        s.precise = true;
    });
    adjust(t, "spr_block_wx", [](rt::SpriteInfo& s) { s.bbox = rt::BBox{0, ladder_foothold_top, s.width - 1, s.height - 1}; });
    add_empty_shape(t, "spr_block_wxmasked");
    add_empty_shape(t, "spr_shape_none");
}

} // namespace game
