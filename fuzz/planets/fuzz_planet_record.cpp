// Feeds arbitrary block content to the planet-record reader and the row codec, and tile
// codes to their parser. Checks that what is read re-encodes to a record that reads back
// the same, and that a re-saved planet keeps exactly the tiles the writer stores.
#include "game/planets/planet_record.h"
#include "game/planets/tile_code.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const game::RecordRead read = game::decode_planet_record(bytes);
    if (read.status == game::RecordStatus::empty_planet && size >= game::planet_content_min) std::abort();

    // Whatever strings were read, written again they read back the same.
    const auto again = game::decode_planet_record(game::encode_planet_record(read.record));
    if (again.status != game::RecordStatus::ok || !(again.record == read.record)) std::abort();

    // A save of the loaded planet keeps each cell's kind when its layer's writer stores it.
    const game::PlanetLayers layers = game::layers_from_record(read.record);
    const game::PlanetLayers saved = game::layers_from_record(game::record_from_layers(read.record.owner, layers));
    for (int r = 0; r < game::planet_rows; ++r)
        for (int c = 0; c < game::planet_columns; ++c) {
            const game::TileKind* b = layers.blocks[r][c];
            const game::TileKind* w = layers.walls[r][c];
            if (saved.blocks[r][c] != (b && game::row_writer_rank(game::Layer::block, *b) >= 0 ? b : nullptr)) std::abort();
            if (saved.walls[r][c] != (w && game::row_writer_rank(game::Layer::wall, *w) >= 0 ? w : nullptr)) std::abort();
        }

    // Tile codes from peers: one that parses is written back as the same text.
    const std::string_view text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    if (const auto p = game::parse_tile_code(text))
        if (game::tile_code(p->prefix, p->x, p->y) != text) std::abort();
    (void)game::parse_planet_slot(text);
    return 0;
}
