// game/planets/tile_code.cpp
// Writing and reading tile codes.
#include "game/planets/tile_code.h"

namespace game {
namespace {

// One decimal coordinate as tile_code writes it: an optional "-", then "0" or digits not
// starting with "0"; "-0" is not written. Advances `s` past it.
std::optional<int> take_number(std::string_view& s) {
    bool negative = false;
    size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    const size_t first = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - first < 8) ++i;
    const size_t digits = i - first;
    // The scan takes up to eight digits so that a number that is too long shows here; seven digits
    // at most keep v below 10,000,000, well inside an int.
    if (digits == 0 || digits > 7) return std::nullopt;
    if (s[first] == '0' && (digits > 1 || negative)) return std::nullopt;
    int v = 0;
    for (size_t j = first; j < i; ++j) v = v * 10 + (s[j] - '0');
    // Only a number that was accepted is consumed; on failure the caller's text is unchanged.
    s.remove_prefix(i);
    return negative ? -v : v;
}

} // namespace

std::string tile_code(TilePrefix prefix, int x, int y) {
    // An empty code also bars the tile from holds, as tile_hold refuses it.
    if (prefix == TilePrefix::none) return {};
    std::string out(tile_prefix_text(prefix));
    out += 'x';
    out += std::to_string(x);
    out += 'y';
    out += std::to_string(y);
    return out;
}

std::string tile_code_at_cell(const TileKind& kind, int cell_x, int cell_y) {
    // A centred kind on cell (64, 736) gets block_x80y752, the position obj_buzzsaw moves to at
    // creation.
    const int half = kind.centred ? 16 : 0;
    return tile_code(kind.prefix, cell_x + half, cell_y + half);
}

std::optional<ParsedTileCode> parse_tile_code(std::string_view text) {
    static constexpr TilePrefix prefixes[] = {TilePrefix::block, TilePrefix::deco, TilePrefix::wall,
                                              TilePrefix::seed};
    ParsedTileCode out;
    bool found = false;
    // TilePrefix::none is not in the list, since its empty text would match any input.
    for (TilePrefix p : prefixes) {
        const std::string_view t = tile_prefix_text(p);
        if (text.starts_with(t)) {
            out.prefix = p;
            text.remove_prefix(t.size());
            found = true;
            break;
        }
    }
    if (!found || !text.starts_with('x')) return std::nullopt;
    text.remove_prefix(1);
    const auto x = take_number(text);
    if (!x || !text.starts_with('y')) return std::nullopt;
    text.remove_prefix(1);
    const auto y = take_number(text);
    // Leftover text fails the whole code: deco_x-32y64 gives deco, -32 and 64, but the same with a
    // trailing letter gives nothing.
    if (!y || !text.empty()) return std::nullopt;
    out.x = *x;
    out.y = *y;
    return out;
}

} // namespace game
