// game/planets/planet_journal.cpp
// The journal of cell changes and the save's merge (see planet_journal.h).
#include "game/planets/planet_journal.h"

#include <cmath>

namespace game {

void PlanetJournal::note(double x, double y, CellAuthor who) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const double col = std::floor(x / cell_size), row = std::floor(y / cell_size);
    if (col < 0 || row < 0 || col >= planet_columns || row >= planet_rows) return;
    cells[static_cast<size_t>(row)][static_cast<size_t>(col)] = who;
}

bool PlanetJournal::has_own() const {
    if (owner == CellAuthor::own) return true;
    for (const auto& row : cells)
        for (CellAuthor a : row)
            if (a == CellAuthor::own) return true;
    return false;
}

JournalMerge merge_own_changes(PlanetJournal& journal, const PlanetLayers& room, const std::string& room_owner,
                               const PlanetLayers& current, const std::string& current_owner) {
    JournalMerge out;
    for (size_t r = 0; r < planet_rows; ++r)
        for (size_t c = 0; c < planet_columns; ++c) {
            CellAuthor& who = journal.cells[r][c];
            const bool same = room.blocks[r][c] == current.blocks[r][c] && room.walls[r][c] == current.walls[r][c];
            const PlanetLayers& from = who == CellAuthor::own ? room : current;
            out.record.blocks[r][c] = from.blocks[r][c];
            out.record.walls[r][c] = from.walls[r][c];
            if (who == CellAuthor::none && !same) out.adopt.push_back({r, c});
            if (who == CellAuthor::own || same) who = CellAuthor::none;
        }
    const bool same_owner = room_owner == current_owner;
    out.owner = journal.owner == CellAuthor::own ? room_owner : current_owner;
    out.adopt_owner = journal.owner == CellAuthor::none && !same_owner;
    if (journal.owner == CellAuthor::own || same_owner) journal.owner = CellAuthor::none;
    return out;
}

} // namespace game
