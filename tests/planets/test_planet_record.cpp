// The planet record and the row codec: exact bytes, the creation templates, round trips
// of whole planets, every documented row case, and damaged records.
#include "game/planets/planet_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
using game::Layer;
using game::PlanetLayers;
using game::PlanetRecord;
using game::RecordStatus;
using game::RowKinds;

// Checks the name at once. Otherwise a misspelt one would give null, which the tests read as an
// empty cell, and a wrong expectation could pass unnoticed.
const game::TileKind* kind(const char* name) {
    const game::TileKind* k = game::tile_kind_by_name(name);
    EXPECT_NE(k, nullptr) << name;
    return k;
}

// Turns null into "-", so that empty cells can be compared like the others and a failure prints
// names instead of addresses.
std::string kind_name(const game::TileKind* k) { return k ? std::string(k->name) : std::string("-"); }

// A count of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

PlanetRecord all_empty(std::string owner = "") {
    PlanetRecord r;
    r.owner = std::move(owner);
    for (auto& row : r.block_rows) row = repeat("??", 48);
    for (auto& row : r.wall_rows) row = repeat("??", 48);
    return r;
}

// A planet with every stored kind somewhere, placed by a fixed pseudo-random walk.
PlanetLayers busy_planet() {
    PlanetLayers layers;
    const auto blocks = game::row_writer_codes(Layer::block);
    const auto walls = game::row_writer_codes(Layer::wall);
    // The fixed start gives the same planet in every run, so a failure can be repeated.
    uint32_t s = 12345;
    // The multiplication wraps at 32 bits, which is defined for unsigned numbers. The result is
    // taken from the upper bits, 0 to 32767, because the low bits of such a generator repeat after
    // a short period.
    auto next = [&] { return s = s * 1103515245u + 12345u, (s >> 16) & 0x7FFF; };
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 48; ++c) {
            // Counts the cells row by row. The first cells take the writer's codes one after
            // another, so each kind appears at least once as long as a layer has no more than 32 *
            // 48 = 1536 codes.
            const size_t i = static_cast<size_t>(r * 48 + c);
            // The first test skips next() for the cells that are filled in order. Among the others
            // about one in three stays empty. A further call to next() anywhere in this loop
            // changes all the cells after it.
            if (i < blocks.size() || next() % 3 != 0)
                layers.blocks[r][c] = game::tile_kind_by_code(Layer::block, blocks[i < blocks.size() ? i : next() % blocks.size()]);
            if (i < walls.size() || next() % 3 != 0)
                layers.walls[r][c] = game::tile_kind_by_code(Layer::wall, walls[i < walls.size() ? i : next() % walls.size()]);
        }
    return layers;
}

// Fixes the layout byte by byte: 69 strings, each a two-byte count with the low byte first and
// then its characters. They are the owner, four reserved strings, 32 block rows and 32 wall rows.
TEST(PlanetRecord, ExactBytesOfARecord) {
    PlanetRecord r = all_empty("12");
    r.block_rows[0] = "qw";
    r.wall_rows[31] = "pvp";
    const auto bytes = game::encode_planet_record(r);
    // The owner "12", four reserved strings with a count of zero, the shortened row "qw", and the
    // start of a full row whose count is 0x60, or 96.
    const std::vector<uint8_t> head = {0x02, 0x00, '1', '2', 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x00, 'q', 'w', 0x60, 0x00, '?'};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
    const std::vector<uint8_t> tail = {0x03, 0x00, 'p', 'v', 'p'};
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 5, bytes.end()), tail);
    // That is 6097: 138 bytes of counts, 2 for the owner, 2 for "qw", 62 untouched rows of 96 and
    // 3 for "pvp".
    EXPECT_EQ(bytes.size(), 2u * 69 + 2 + 2 + 62 * 96 + 3);
    const auto back = game::decode_planet_record(bytes);
    EXPECT_EQ(back.status, RecordStatus::ok);
    EXPECT_EQ(back.record, r);

    // An unowned planet reads back unowned; the reserved strings are read and dropped.
    auto unowned = game::encode_planet_record(all_empty(""));
    // 69 counts of two bytes and 64 rows of 96 characters: 138 + 6144.
    EXPECT_EQ(unowned.size(), 6282u);
    unowned[2] = 0x01; // reserved string 1 now holds one byte, which the reader skips
    // With an empty owner, offset 2 holds the count of the first reserved string, so its content
    // starts at offset 4. The byte must be inserted and not overwritten, or everything behind it
    // would be read one byte too early.
    unowned.insert(unowned.begin() + 4, 0x00);
    const auto read = game::decode_planet_record(unowned);
    EXPECT_EQ(read.status, RecordStatus::ok);
    EXPECT_EQ(read.record, all_empty(""));
}

TEST(PlanetRecord, TemplatesHaveTheirSizeAndCells) {
    // The kinds expected in each band of rows, the same in all columns except column 25, which is
    // checked on its own.
    struct Row {
        game::PlanetTemplate t;
        const char* row23, *row24_29, *row30, *row31, *row31_centre, *wall23, *wall24_30, *wall31;
    };
    const Row rows[] = {
        {game::PlanetTemplate::planet, "obj_block_qw", "obj_block_qw", "obj_block_wp", "obj_block_qe", "obj_block_qe",
         "obj_wall_e0", "obj_wall_q0", "obj_wall_w0"},
        {game::PlanetTemplate::moon, "obj_block_me", "obj_block_mq", "obj_block_mw", "obj_block_mw", "obj_block_bs",
         "obj_wall_o0", "obj_wall_o0", "obj_wall_o0"},
        {game::PlanetTemplate::mars, "obj_block_mv", "obj_block_ma", "obj_block_mu", "obj_block_mu", "obj_block_mb",
         "obj_wall_m0", "obj_wall_m0", "obj_wall_m0"},
    };
    for (const auto& t : rows) {
        const PlanetRecord rec = game::planet_template(t.t);
        const auto bytes = game::encode_planet_record(rec);
        // The templates are shorter than a saved planet because wall rows 0 to 22 have only 48
        // characters: 138 + 32 * 96 + 23 * 48 + 9 * 96 = 5178.
        EXPECT_EQ(bytes.size(), 5178u);
        EXPECT_EQ(rec.owner, "");
        EXPECT_EQ(rec.wall_rows[0].size(), 48u);
        EXPECT_EQ(rec.block_rows[0], repeat("00", 48));
        // The cells are checked after a trip through the bytes, so the template's text, the
        // encoder and the reader all have to agree.
        const PlanetLayers l = game::layers_from_record(game::decode_planet_record(bytes).record);
        for (int c = 0; c < 48; ++c) {
            SCOPED_TRACE(c);
            for (int r = 0; r <= 21; ++r) EXPECT_EQ(l.blocks[r][c], nullptr); // "00" is never bedrock
            for (int r = 0; r <= 22; ++r) EXPECT_EQ(l.walls[r][c], nullptr);
            EXPECT_EQ(kind_name(l.blocks[22][c]), c == 25 ? "obj_block_qq" : "-");
            // Only the planet template puts obj_block_br under the obj_block_qq of column 25; the
            // other two keep their ordinary row 23 there.
            const bool bedrock = t.t == game::PlanetTemplate::planet && c == 25;
            EXPECT_EQ(kind_name(l.blocks[23][c]), bedrock ? "obj_block_br" : t.row23);
            for (int r = 24; r <= 29; ++r) EXPECT_EQ(kind_name(l.blocks[r][c]), t.row24_29);
            EXPECT_EQ(kind_name(l.blocks[30][c]), t.row30);
            EXPECT_EQ(kind_name(l.blocks[31][c]), c == 25 ? t.row31_centre : t.row31);
            EXPECT_EQ(kind_name(l.walls[23][c]), t.wall23);
            for (int r = 24; r <= 30; ++r) EXPECT_EQ(kind_name(l.walls[r][c]), t.wall24_30);
            EXPECT_EQ(kind_name(l.walls[31][c]), t.wall31);
        }
        // A save of the loaded template writes the same tiles with "??" for the empty cells.
        EXPECT_EQ(game::layers_from_record(game::record_from_layers("", l)), l);
    }
}

TEST(PlanetRecord, WholePlanetRoundTrip) {
    const PlanetLayers layers = busy_planet();
    const PlanetRecord rec = game::record_from_layers("4052", layers);
    const auto bytes = game::encode_planet_record(rec);
    size_t three_letter = 0;
    for (const auto& row : layers.blocks)
        for (auto* k : row) three_letter += k && k->code.size() == 3;
    for (const auto& row : layers.walls)
        for (auto* k : row) three_letter += k && k->code.size() == 3;
    // Without such a code the size check below would not test the longer ones at all.
    EXPECT_GT(three_letter, 0u);
    EXPECT_EQ(bytes.size(), 6282u + 4 + three_letter);

    const auto read = game::decode_planet_record(bytes);
    ASSERT_EQ(read.status, RecordStatus::ok);
    EXPECT_EQ(read.record.owner, "4052");
    EXPECT_EQ(game::layers_from_record(read.record), layers);
    // Saving a room that equals its record writes the same bytes, so the close sends none.
    EXPECT_EQ(game::encode_planet_record(game::record_from_layers("4052", game::layers_from_record(read.record))), bytes);
    // Stale bytes of an older, longer record behind the end are never read.
    auto longer = bytes;
    longer.insert(longer.end(), 500, 0x41);
    EXPECT_EQ(game::decode_planet_record(longer).record, read.record);
}

struct RowCase {
    const char* what;
    Layer layer;
    std::string text;
    // Cells left out of this list are expected to be empty, so a case also fails when a tile turns
    // up in the wrong place.
    std::vector<std::pair<int, const char*>> tiles; // cell, kind; every other cell empty
};

// The reader has no separators to go by: each code takes two characters, except pvp in block rows
// and the stack codes in wall rows, which take three. An unknown pair still uses up its cell, so
// "zzQW!?qw" puts its only tile in cell 3. A lone last character gives nothing.
TEST(RowCodec, ReaderCases) {
    // Ten codes of two letters, pvp and 37 more make 48 cells in 97 characters. A reader that took
    // only two letters of pvp would shift the 37 cells behind it.
    std::vector<std::pair<int, const char*>> pvp_row;
    for (int i = 0; i < 48; ++i) pvp_row.emplace_back(i, i < 10 ? "obj_block_qe" : i == 10 ? "obj_block_pvp" : "obj_block_qw");
    const RowCase cases[] = {
        {"pvp in cell 10 keeps the cells behind it in place", Layer::block, repeat("qe", 10) + "pvp" + repeat("qw", 37),
         pvp_row},
        {"stack qwd loads at its own cell", Layer::wall, "??qwd" + repeat("??", 46), {{1, "obj_wall_qwd"}}},
        {"a 48-character template wall row is 48 empty cells", Layer::wall, repeat("00", 24), {}},
        {"00 is never bedrock", Layer::block, "00qq" + repeat("00", 46), {{1, "obj_block_qq"}}},
        {"unknown text reads as empty and still moves two characters", Layer::block, "zzQW!?qw", {{3, "obj_block_qw"}}},
        {"a short row leaves its last cells empty", Layer::block, "qwq", {{0, "obj_block_qw"}}},
        {"characters past the 48th code are ignored", Layer::block, repeat("??", 48) + "qw", {}},
        {"c0 in block rows is the chest", Layer::block, "c0", {{0, "obj_wall_c0"}}},
        {"de in wall rows is a block kind", Layer::wall, "??de", {{1, "obj_block_de"}}},
        {"wall rows also take qr da wx", Layer::wall, "qrdawx", {{0, "obj_block_qr"}, {1, "obj_block_da"}, {2, "obj_block_wx"}}},
        {"pr and pb name team doors in block rows", Layer::block, "prpb", {{0, "obj_block_pr"}, {1, "obj_block_pb"}}},
        {"pr and pb name gravestones in wall rows", Layer::wall, "prpb", {{0, "obj_wall_pr"}, {1, "obj_wall_pb"}}},
        {"wall codes mean nothing in block rows", Layer::block, "q0e0ge", {}},
        {"a stack code in a block row reads as its first two letters", Layer::block, "mud", {{0, "obj_block_mu"}}},
        {"block codes mean nothing in wall rows", Layer::wall, "qwqqpvp", {}},
        {"the other stacks are read", Layer::wall, "mudqedqtdqyd??qud",
         {{0, "obj_wall_mud"}, {1, "obj_wall_qed"}, {2, "obj_wall_qtd"}, {3, "obj_wall_qyd"}, {5, "obj_wall_qud"}}},
        {"empty row", Layer::wall, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RowKinds cells = game::decode_row(c.layer, c.text);
        RowKinds expect{};
        for (auto [cell, name] : c.tiles) expect[cell] = kind(name);
        for (int i = 0; i < 48; ++i) EXPECT_EQ(kind_name(cells[i]), kind_name(expect[i])) << "cell " << i;
    }
}

TEST(RowCodec, WriterCases) {
    struct Case {
        const char* what;
        Layer layer;
        std::vector<std::pair<int, const char*>> tiles;
        std::string text;
    };
    const Case cases[] = {
        {"pvp row is 97 characters", Layer::block, {{10, "obj_block_pvp"}}, repeat("??", 10) + "pvp" + repeat("??", 37)},
        {"qwd is written as qwd", Layer::wall, {{0, "obj_wall_qwd"}}, "qwd" + repeat("??", 47)},
        {"bedrock is written as ??", Layer::block, {{0, "obj_block_00"}, {1, "obj_block_br"}}, "??br" + repeat("??", 46)},
        {"stacks other than dirt are not written", Layer::wall, {{0, "obj_wall_qed"}, {1, "obj_wall_mud"}},
         repeat("??", 48)},
        {"a block kind in a wall row is not written there", Layer::wall, {{0, "obj_block_qr"}}, repeat("??", 48)},
        {"moon soil and mars walls", Layer::block, {{47, "obj_block_me"}}, repeat("??", 47) + "me"},
        {"mars walls", Layer::wall, {{0, "obj_wall_m0"}, {1, "obj_block_de"}}, "m0de" + repeat("??", 46)},
        {"chest in block rows", Layer::block, {{2, "obj_wall_c0"}}, "????c0" + repeat("??", 45)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RowKinds cells{};
        for (auto [cell, name] : c.tiles) cells[cell] = kind(name);
        const std::string text = game::encode_row(c.layer, cells);
        EXPECT_EQ(text, c.text);
        // What the writer stores loads back in the same cells.
        const RowKinds back = game::decode_row(c.layer, text);
        for (int i = 0; i < 48; ++i) {
            // The null test comes first because the rank needs a real kind. A negative rank marks
            // a kind that the layer's writer doesn't store, and such a cell must load back empty.
            const bool stored = cells[i] && game::row_writer_rank(c.layer, *cells[i]) >= 0;
            EXPECT_EQ(back[i], stored ? cells[i] : nullptr) << "cell " << i;
        }
    }
}

TEST(RowCodec, ItemStacksReadTwoCellsLeft) {
    // 160 - 64 = 96, the left edge of column 3. The dirt stack obj_wall_qwd is the exception among
    // the stacks and stays at its own column.
    EXPECT_EQ(game::loaded_tile_x(5, *kind("obj_wall_qed")), 5 * 32 - 64);
    EXPECT_EQ(game::loaded_tile_x(5, *kind("obj_wall_qwd")), 5 * 32);
    EXPECT_EQ(game::loaded_tile_x(5, *kind("obj_block_qw")), 160);
}

// The choice follows the writer's order and not the order of the list: obj_block_qw is given
// first, yet obj_block_qq is kept. Kinds without a rank, such as obj_block_00, are passed over,
// and when nothing else is there the result is null.
TEST(RowCodec, OfTwoKindsInOneCellTheEarlierInWriterOrderIsKept) {
    struct Case {
        Layer layer;
        std::vector<const char*> present;
        const char* kept;
    };
    const Case cases[] = {
        {Layer::block, {"obj_block_qw", "obj_block_qq"}, "obj_block_qq"},
        {Layer::block, {"obj_block_me", "obj_block_mb", "obj_block_bs"}, "obj_block_bs"},
        {Layer::block, {"obj_block_00", "obj_block_qw"}, "obj_block_qw"},
        {Layer::block, {"obj_block_00"}, "-"},
        {Layer::wall, {"obj_wall_cw", "obj_wall_ge"}, "obj_wall_ge"},
        {Layer::wall, {"obj_wall_qed", "obj_wall_a0"}, "obj_wall_a0"},
        {Layer::wall, {}, "-"},
    };
    for (const auto& c : cases) {
        std::vector<const game::TileKind*> present;
        for (auto* n : c.present) present.push_back(kind(n));
        EXPECT_EQ(kind_name(game::row_writer_pick(c.layer, present)), c.kept);
    }
}

TEST(PlanetRecord, EmptyAndDamagedContent) {
    // Up to 30 bytes count as a planet without content, even where, as with a single byte, not one
    // count could be read. The result is a default record and not an error.
    for (size_t n : {0u, 1u, 2u, 30u}) {
        const std::vector<uint8_t> bytes(n, 0);
        const auto r = game::decode_planet_record(bytes);
        EXPECT_EQ(r.status, RecordStatus::empty_planet) << n;
        EXPECT_EQ(r.record, PlanetRecord{}) << n;
    }
    // The two limits differ by one: a local size of 31 is still empty, while 31 bytes of content
    // are not.
    EXPECT_TRUE(game::planet_local_size_is_empty(31));
    EXPECT_FALSE(game::planet_local_size_is_empty(32));
    EXPECT_TRUE(game::planet_content_is_empty(30));
    EXPECT_FALSE(game::planet_content_is_empty(31));

    // 31 zero bytes are 15 empty strings and one stray byte: a record cut short.
    EXPECT_EQ(game::decode_planet_record(std::vector<uint8_t>(31, 0)).status, RecordStatus::truncated);
    // 138 zero bytes are 69 empty strings: a whole record of empty rows.
    EXPECT_EQ(game::decode_planet_record(std::vector<uint8_t>(138, 0)).status, RecordStatus::ok);

    // Every cut of a whole record is refused as truncated, keeping only strings read whole.
    const PlanetRecord full = game::record_from_layers("77", busy_planet());
    const auto bytes = game::encode_planet_record(full);
    // Starts at 31 because anything shorter counts as empty. A full row takes 98 bytes with its
    // count, so steps of 97 move the cut back by one byte from row to row and let it fall in
    // counts, in text and between strings.
    for (size_t cut = 31; cut < bytes.size(); cut += 97) {
        const auto r = game::decode_planet_record(std::span(bytes).first(cut));
        ASSERT_EQ(r.status, RecordStatus::truncated) << cut;
        int whole = 0;
        // A row of the full record is never empty, so each row read back is either complete or "",
        // and a partly read one fails.
        for (int i = 0; i < 32; ++i) {
            if (r.record.block_rows[i] == full.block_rows[i]) ++whole;
            else EXPECT_EQ(r.record.block_rows[i], "") << cut << " row " << i;
        }
        // Complete rows can't add up to more bytes than were given.
        EXPECT_LE(static_cast<size_t>(whole) * 96, cut);
    }

    // A count far past the end is refused, without reading past the span.
    std::vector<uint8_t> huge(40, 0);
    huge[0] = 0xFF;
    huge[1] = 0xFF;
    const auto r = game::decode_planet_record(huge);
    EXPECT_EQ(r.status, RecordStatus::truncated);
    EXPECT_EQ(r.record.owner, "");
}

// A count has 16 bits, so the longest string is 65535 characters and the last 4465 of the 70000
// are dropped. If the count merely wrapped round it would say 4464, and the rest of the owner
// would be read as rows.
TEST(PlanetRecord, OverlongStringIsCutToItsCount) {
    PlanetRecord rec = all_empty();
    rec.owner = std::string(70000, '9');
    const auto bytes = game::encode_planet_record(rec);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    const auto back = game::decode_planet_record(bytes);
    EXPECT_EQ(back.status, RecordStatus::ok);
    EXPECT_EQ(back.record.owner.size(), 65535u);
    // Equal rows show that the text was cut together with its count, so the next string still
    // starts where the reader looks for it.
    EXPECT_EQ(back.record.block_rows, rec.block_rows);
}

// Text must consist of digits alone and give 0 to 4095. Leading zeros are allowed ("0012" is 12),
// but a sign, a space on either side or a decimal point refuses the whole text instead of reading
// the part that fits.
TEST(PlanetSlot, OnlyWholeNumbersInRange) {
    struct Row {
        const char* text;
        int slot; // -1 when refused
    };
    const Row rows[] = {{"0", 0}, {"12", 12}, {"4095", 4095}, {"0012", 12}, {"4096", -1}, {"", -1}, {"-1", -1},
                        {"1.5", -1}, {"12 ", -1}, {" 12", -1}, {"+1", -1}, {"abc", -1}, {"99999", -1}};
    for (const auto& r : rows) {
        const auto s = game::parse_planet_slot(r.text);
        // No slot is negative, so -1 can stand for a refusal.
        EXPECT_EQ(s.value_or(-1), r.slot) << r.text;
    }
    EXPECT_EQ(game::planet_slot_from_number(7).value_or(-1), 7);
    EXPECT_EQ(game::planet_slot_from_number(4095).value_or(-1), 4095);
    // NaN fails every range comparison, and converting it or 1e300 to an int is undefined, so
    // these have to be refused while the value is still a double.
    for (double bad : {-1.0, 4096.0, 1.5, double(NAN), 1e300})
        EXPECT_FALSE(game::planet_slot_from_number(bad).has_value()) << bad;
}

} // namespace
