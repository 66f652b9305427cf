// game/planets/planet_journal.cpp
// The journal of cell changes and the save's merge (see planet_journal.h).
#include "game/planets/planet_journal.h"

#include <cmath>

namespace game {

// Rounds down rather than towards zero: a pixel at -1 falls in column -1 and is dropped, where
// truncation would have put it in column 0.
void PlanetJournal::note(double x, double y, CellAuthor who, int64_t peer) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const double col = std::floor(x / cell_size), row = std::floor(y / cell_size);
    // Compared as doubles, before the casts, since a negative or huge value does not survive
    // conversion to size_t.
    if (col < 0 || row < 0 || col >= planet_columns || row >= planet_rows) return;
    const auto r = static_cast<size_t>(row), c = static_cast<size_t>(col);
    cells[r][c] = who;
    peers[r][c] = who == CellAuthor::peer ? peer : 0;
}

void PlanetJournal::note_owner(CellAuthor who, int64_t peer) {
    owner = who;
    owner_peer = who == CellAuthor::peer ? peer : 0;
}

bool PlanetJournal::adopt_peer(int64_t peer) {
    // Peer cells stored with id 0 must stay with their peer; without this return, a call with 0
    // would match them all.
    if (peer == 0) return false;
    bool any = false;
    for (size_t r = 0; r < planet_rows; ++r)
        for (size_t c = 0; c < planet_columns; ++c)
            if (cells[r][c] == CellAuthor::peer && peers[r][c] == peer) {
                cells[r][c] = CellAuthor::own;
                peers[r][c] = 0;
                any = true;
            }
    if (owner == CellAuthor::peer && owner_peer == peer) {
        note_owner(CellAuthor::own);
        any = true;
    }
    return any;
}

bool PlanetJournal::has_own() const {
    if (owner == CellAuthor::own) return true;
    for (const auto& row : cells)
        for (CellAuthor a : row)
            if (a == CellAuthor::own) return true;
    return false;
}

// Own marks are cleared here, before anything is written, so the caller has to get the returned
// record into the block or those changes are no longer known as own.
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
            // Only an unmarked cell is adopted. If a peer placed dirt that the block does not show
            // yet, the record keeps the block's content, the room keeps the dirt, and the mark
            // stays until a later merge finds both equal.
            if (who == CellAuthor::none && !same) out.adopt.push_back({r, c});
            if (who == CellAuthor::own || same) {
                who = CellAuthor::none;
                journal.peers[r][c] = 0;
            }
        }
    const bool same_owner = room_owner == current_owner;
    out.owner = journal.owner == CellAuthor::own ? room_owner : current_owner;
    out.adopt_owner = journal.owner == CellAuthor::none && !same_owner;
    // Comes last because the two results above still read the journal's owner mark.
    if (journal.owner == CellAuthor::own || same_owner) journal.note_owner(CellAuthor::none);
    return out;
}

} // namespace game
