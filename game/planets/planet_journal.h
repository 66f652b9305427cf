// game/planets/planet_journal.h
// Who changed each cell of the planet last, as this client applied the changes, and the
// merge a save makes with it.
//
// The service relays the placements and removals of a planet to all of its clients in
// one order, and every client applies them in that order, so for each cell the clients
// agree on whose change came last. That client holds the cell: its save writes the cell
// (both layers, as its room has them), and every other client's save leaves the cell as
// the block holds it. A save thus writes exactly this client's own changes since its last
// save over the block's current content. The owner text is journalled the same way.
//
// A cell nobody changed while this client watched, whose content in the block differs
// from the room, was changed by a save this client never heard of (one made before it
// joined the planet): the room takes the block's content there. A cell a peer changed is
// left to that peer's save until the block shows it.
//
// A peer that leaves the planet's session saves no more, so each client still on it takes
// that peer's cells over as its own (adopt_peer) and its next save writes them. Several
// clients may each do so: they write the same content, since they applied the same
// changes in the same order. A cell changed by anyone after the leaver is no longer the
// leaver's, so a cell the leaver saved and a third player changed since is left alone.
#pragma once

#include "game/planets/planet_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

enum class CellAuthor : uint8_t { none, own, peer };

struct PlanetJournal {
    std::array<std::array<CellAuthor, planet_columns>, planet_rows> cells{};
    // The player id of each peer cell's change; 0 for one that no leave may hand over (a
    // change that came before this client had read the record).
    std::array<std::array<int64_t, planet_columns>, planet_rows> peers{};
    CellAuthor owner = CellAuthor::none;
    int64_t owner_peer = 0;

    // Notes a change of the cell that holds the pixel (x, y); nothing outside the planet.
    void note(double x, double y, CellAuthor who, int64_t peer = 0);
    void note_owner(CellAuthor who, int64_t peer = 0);
    // Takes the cells and the owner that `peer` changed last over as this client's own;
    // true when there was any.
    bool adopt_peer(int64_t peer);
    bool has_own() const;
};

struct CellIndex {
    size_t row = 0, col = 0;
    bool operator==(const CellIndex&) const = default;
};

// What a save writes, and what the room takes from the block.
struct JournalMerge {
    PlanetLayers record;
    std::string owner;
    std::vector<CellIndex> adopt;   // cells whose room content becomes the record's
    bool adopt_owner = false;       // the world's owner becomes `owner`
};

// Merges the room and owner of this client with the block's current content by the
// journal, and moves the journal on: own cells are written and forgotten, a peer's cell
// is forgotten once the block shows what the room has.
JournalMerge merge_own_changes(PlanetJournal& journal, const PlanetLayers& room, const std::string& room_owner,
                               const PlanetLayers& current, const std::string& current_owner);

} // namespace game
