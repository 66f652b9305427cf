// game/items/item_icons_art.cpp
// The art table: for every key with an icon of its own, the painter of its look and up to
// three colours that fit its title. Keys that share an icon (see item_catalogue_data.cpp)
// have no row here; they are drawn with the row of the key they share with.
#include "game/items/item_icons_art.h"

#include <unordered_map>

namespace game::icon_art {

namespace {

// Paints a picture by looking a text key up in a constant table and running the painter found
// there with the row's three colours. Icons and tile looks have separate tables that match
// differently: kArt goes by key alone, through a map built on first use, and kLooks by kind and
// frame, through a plain scan. Both paths then run alike, with a Brush over the caller's pixmap,
// the painter, and finish_icon on the same pixmap. A missing row gives false before any drawing
// starts.
struct ArtRow {
    // Matched exactly, and it must be the key that owns the picture: a key that borrows an icon
    // finds nothing here. The view points at a string literal, so neither the rows nor the map
    // built from them own any text.
    std::string_view key;
    // One painter can serve several rows that differ only in their colours, so a change to its
    // drawing reaches them all: tile_grave paints obj_block_gs, obj_wall_pr and obj_wall_pb.
    Painter paint;
    // Passed to the painter by position, so what each colour is for depends on the painter. The
    // pickaxe row gives tool_pickaxe SILVER, BROWN, W and golden_pickaxe gives it GOLD, BROWN, W,
    // so only the first colour sets the two apart. Because all three have one type, a swapped pair
    // still compiles and shows only in the picture.
    rt::Color a, b, c;
};

// W is a near white and K a near black. Each row names three colours, so W also fills the places
// of a look that needs fewer, and a W in a row need not show in its picture. Some rows write the
// same values out as numbers, tuxedo_suit with rgb(36, 36, 44) for instance, and do not follow a
// change made here.
constexpr rt::Color W = rgb(250, 250, 252), K = rgb(36, 36, 44), GOLD = rgb(246, 196, 54);
// DIRT is used in both tables: it is the first colour of obj_block_qw in kArt and of its frame 1
// in kLooks, which keeps the two dirt pictures on one base colour. Their second colour, rgb(104,
// 66, 40), is written out in each row and has to be changed in both. DIRT is also the second
// colour of obj_block_de.
constexpr rt::Color DIRT = rgb(140, 92, 56), GRASS = rgb(92, 176, 64), STONE = rgb(136, 140, 150);
// RED and SILVER are shared by unrelated items, so a new value recolours several at once: RED is
// the first colour of cape, scarf and obj_block_qt and the third of tuxedo_suit. To alter a single
// item, give its row an rgb value of its own.
constexpr rt::Color RED = rgb(212, 52, 52), SKIN = rgb(242, 198, 160), SILVER = rgb(196, 202, 214);
// POLICE colours police_hat and police_pants but also crystal_shoes, while police_shirt has a blue
// of its own. SANTA likewise reaches christmassweater besides santahat, santapants and santavest.
constexpr rt::Color BROWN = rgb(132, 84, 44), POLICE = rgb(40, 62, 130), SANTA = rgb(206, 36, 42);

// Index: tiles in tile-number order, then the other keys alphabetically.
constexpr ArtRow kArt[] = {
    // Blocks and backgrounds.
    {"obj_block_qq", tile_spawn, rgb(80, 160, 240), rgb(230, 240, 255), W},
    {"obj_block_qw", tile_dirt, DIRT, rgb(104, 66, 40), W},
    {"obj_block_db", tile_leaves, rgb(58, 136, 60), W, W},
    {"obj_wall_dc", tile_stump, W, W, W},
    {"obj_wall_dd", tile_trunk, W, W, W},
    {"obj_block_de", tile_grass, GRASS, DIRT, W},
    {"obj_block_df", tile_grass, rgb(40, 138, 84), rgb(96, 70, 44), W},
    {"obj_block_dg", tile_dry_grass, rgb(196, 176, 80), rgb(150, 106, 64), W},
    {"obj_block_wz", tile_display, rgb(150, 110, 70), W, W},
    {"obj_block_pvp", tile_pvp, rgb(178, 40, 46), W, W},
    {"obj_block_wf", tile_glass, rgb(170, 220, 250), W, W},
    {"obj_block_ic", tile_ice, rgb(150, 210, 246), W, W},
    {"obj_block_mu", tile_rock, rgb(196, 90, 52), rgb(140, 50, 30), W},
    {"obj_block_ma", tile_stone, rgb(200, 96, 60), W, W},
    {"obj_block_mv", tile_soil, rgb(186, 84, 48), rgb(230, 140, 90), W},
    {"obj_block_mq", tile_moon, rgb(170, 172, 182), W, W},
    {"obj_block_me", tile_soil, rgb(150, 152, 164), rgb(200, 202, 212), W},
    {"obj_block_qe", tile_stone, STONE, W, W},
    {"obj_block_mw", tile_rock, rgb(150, 152, 166), rgb(100, 102, 116), W},
    {"obj_block_mg", tile_rock, rgb(226, 180, 52), rgb(250, 236, 150), W},
    {"obj_block_qr", tile_planks, rgb(178, 118, 64), W, W},
    {"obj_block_sg", tile_snowglobe, rgb(190, 224, 250), W, W},
    {"obj_block_bg", tile_sky_night, rgb(14, 20, 60), rgb(40, 52, 120), W},
    {"obj_block_bs", tile_sky_space, rgb(8, 6, 20), rgb(50, 24, 80), W},
    {"obj_block_mb", tile_mars_backdrop, rgb(236, 150, 96), rgb(150, 60, 36), W},
    {"obj_block_qt", tile_solid, RED, W, W},
    {"obj_block_ca", tile_pixel, rgb(250, 220, 40), W, W},
    {"obj_block_cb", tile_pixel, rgb(250, 120, 120), W, W},
    {"obj_block_cc", tile_pixel, rgb(246, 246, 246), W, W},
    {"obj_block_cd", tile_pixel, rgb(26, 26, 30), W, W},
    {"obj_block_ce", tile_pixel, rgb(30, 50, 150), W, W},
    {"obj_block_cf", tile_pixel, rgb(110, 190, 250), W, W},
    {"obj_block_cg", tile_pixel, rgb(150, 230, 50), W, W},
    {"obj_block_ch", tile_pixel, rgb(250, 146, 30), W, W},
    {"obj_block_ci", tile_pixel, rgb(140, 140, 146), W, W},
    {"obj_block_ck", tile_pixel, rgb(140, 20, 26), W, W},
    {"obj_block_cj", tile_pixel, rgb(130, 80, 40), W, W},
    {"obj_block_cl", tile_pixel, rgb(30, 100, 40), W, W},
    {"obj_block_qy", tile_solid, rgb(70, 176, 70), W, W},
    {"obj_block_qu", tile_solid, rgb(246, 206, 50), W, W},
    {"obj_wall_a0", tile_atm, rgb(70, 120, 180), rgb(100, 200, 110), W},
    {"obj_block_qi", tile_solid, rgb(56, 110, 220), W, W},
    {"obj_block_qo", tile_solid, rgb(238, 240, 244), W, W},
    {"obj_block_wj", tile_cloud, rgb(130, 190, 246), W, W},
    {"obj_block_qp", tile_solid, rgb(44, 44, 52), W, W},
    {"obj_block_ld", tile_candy, rgb(240, 110, 170), rgb(252, 236, 244), W},
    {"obj_block_sb", tile_snow, rgb(240, 246, 255), W, W},
    {"obj_block_qa", tile_solid, rgb(140, 28, 34), W, W},
    {"obj_block_qs", tile_solid, rgb(34, 110, 50), W, W},
    {"obj_block_qd", tile_solid, rgb(240, 132, 40), W, W},
    {"obj_block_qf", tile_solid, rgb(140, 70, 200), W, W},
    {"obj_block_qg", tile_solid, rgb(130, 132, 140), W, W},
    {"obj_block_wl", tile_metal, rgb(160, 170, 186), W, W},
    {"obj_block_rb", tile_rainbow, W, W, W},
    {"obj_block_bc", tile_crystal, rgb(120, 220, 250), rgb(190, 140, 250), W},
    {"obj_block_qh", tile_solid, rgb(126, 80, 44), W, W},
    {"obj_block_li", tile_lights, W, W, W},
    {"obj_block_qj", tile_lock, GOLD, rgb(90, 64, 20), W},
    {"obj_block_sl", tile_flag, rgb(60, 130, 230), W, W},
    {"obj_block_qk", tile_sign, W, W, W},
    {"obj_block_ql", tile_dice, W, K, W},
    {"obj_block_qz", tile_door, rgb(170, 110, 60), GOLD, W},
    {"obj_block_qx", tile_gold, GOLD, W, W},
    {"obj_block_qc", tile_lock, rgb(214, 30, 70), rgb(90, 10, 30), W},
    {"obj_block_qv", tile_bed, rgb(60, 110, 210), W, W},
    {"obj_block_qb", tile_chair, W, RED, W},
    {"obj_block_qn", tile_fireplace, rgb(170, 70, 50), W, W},
    {"obj_block_qm", tile_portrait, GOLD, rgb(90, 60, 150), W},
    {"obj_block_wq", tile_table, W, rgb(230, 90, 90), W},
    {"obj_block_ww", tile_toilet, W, W, W},
    {"obj_block_ss", tile_web, rgb(236, 240, 246), W, W},
    {"obj_block_pu", tile_pumpkin, rgb(246, 130, 30), rgb(70, 30, 10), W},
    {"obj_block_gs", tile_grave, rgb(150, 154, 166), rgb(100, 104, 116), W},
    {"obj_block_we", tile_tv, rgb(80, 150, 220), W, W},
    {"obj_block_sm", tile_snowman, W, RED, W},
    {"obj_block_ns", tile_star, rgb(252, 220, 70), W, W},
    {"obj_block_wh", tile_wreath, rgb(40, 130, 60), RED, W},
    {"obj_block_gb", tile_gift, rgb(60, 150, 220), rgb(250, 216, 60), W},
    {"obj_block_wr", tile_flag, rgb(40, 180, 110), rgb(200, 250, 220), W},
    {"obj_block_wt", tile_platform, rgb(170, 120, 70), rgb(120, 80, 44), W},
    {"obj_block_cp", tile_candy_platform, rgb(240, 100, 160), W, W},
    {"obj_block_da", tile_vine, rgb(70, 160, 60), W, W},
    {"obj_block_wx", tile_ladder, W, W, W},
    {"obj_block_wy", tile_checkpoint, rgb(250, 200, 40), rgb(250, 120, 40), W},
    {"obj_block_pb", tile_door, rgb(56, 100, 210), SILVER, W},
    {"obj_block_pr", tile_door, rgb(200, 50, 50), SILVER, W},
    {"obj_block_wu", tile_race_flag, rgb(60, 190, 90), W, W},
    {"obj_block_wi", tile_race_flag, K, W, W},
    {"obj_block_wo", tile_buzzsaw, rgb(190, 196, 208), W, W},
    {"obj_block_wp", tile_lava, rgb(252, 160, 40), rgb(90, 30, 20), W},
    {"obj_wall_q0", tile_brick, rgb(96, 62, 38), rgb(66, 42, 26), W},
    {"obj_wall_f0", tile_portal, rgb(120, 60, 220), rgb(80, 200, 250), W},
    {"obj_wall_ge", tile_gingerbread, rgb(176, 104, 50), W, W},
    {"obj_wall_w0", tile_brick, rgb(100, 104, 114), rgb(70, 72, 80), W},
    {"obj_wall_cw", tile_wallpaper_snow, rgb(120, 170, 226), W, W},
    {"obj_wall_e0", tile_brick, rgb(130, 86, 48), rgb(90, 58, 32), W},
    {"obj_wall_r0", tile_brick, rgb(150, 40, 40), rgb(100, 26, 26), W},
    {"obj_wall_t0", tile_brick, rgb(46, 120, 52), rgb(30, 80, 36), W},
    {"obj_wall_gt", tile_glass_tile, rgb(160, 214, 240), W, W},
    {"obj_wall_p0", tile_bush, rgb(66, 150, 60), W, W},
    {"obj_wall_y0", tile_brick, rgb(200, 170, 40), rgb(150, 124, 26), W},
    {"obj_wall_pr", tile_grave, rgb(200, 70, 70), rgb(130, 30, 30), W},
    {"obj_wall_pb", tile_grave, rgb(80, 120, 210), rgb(30, 60, 140), W},
    {"obj_wall_u0", tile_brick, rgb(44, 80, 170), rgb(28, 54, 120), W},
    {"obj_wall_i0", tile_brick, rgb(210, 214, 222), rgb(160, 164, 176), W},
    {"obj_wall_c0", tile_chest, rgb(164, 104, 54), GOLD, W},
    {"obj_block_sd", tile_seed, rgb(150, 100, 60), GRASS, W},
    {"obj_block_sw", tile_seed, rgb(200, 140, 80), GRASS, W},
    {"obj_block_sr", tile_seed, rgb(214, 60, 60), GRASS, W},
    {"obj_drop_qr", tile_drop, rgb(178, 118, 64), W, W},

    // Wearables, tools and collectibles.
    {"alienhead", wear_alien_head, rgb(130, 220, 90), W, W},
    {"alienpants", wear_striped_pants, rgb(110, 200, 80), rgb(60, 130, 50), rgb(200, 250, 160)},
    {"alienshoes", wear_boots, rgb(120, 210, 86), rgb(50, 110, 40), rgb(200, 250, 160)},
    {"aliensuit", wear_alien_suit, rgb(110, 200, 80), rgb(200, 250, 160), W},
    {"banditmask", wear_bandit_mask, K, W, W},
    {"banditshirt", wear_bandit_shirt, rgb(236, 236, 240), K, W},
    {"banhammer", tool_hammer, rgb(200, 40, 50), BROWN, GOLD},
    {"black_jacket", wear_jacket, rgb(46, 46, 56), rgb(236, 236, 240), SILVER},
    {"black_pants", wear_pants, rgb(50, 50, 60), rgb(30, 30, 36), SILVER},
    {"blanketcape", wear_blanket_cape, rgb(200, 80, 80), rgb(250, 220, 200), GOLD},
    {"blondehair", wear_hair, rgb(246, 214, 110), W, W},
    {"blue_wings", wear_wings, rgb(80, 150, 240), rgb(150, 200, 255), W},
    {"bluesweater", wear_sweater, rgb(60, 110, 210), W, rgb(60, 110, 210)},
    {"break_tool", tool_breaking, SKIN, W, W},
    {"cape", wear_cape, RED, rgb(120, 20, 30), GOLD},
    {"christmassweater", wear_christmas_sweater, SANTA, rgb(50, 150, 70), GOLD},
    {"cloak", wear_cloak, rgb(70, 50, 110), GOLD, W},
    {"corvinset", tool_corvin, rgb(40, 36, 56), rgb(160, 60, 220), W},
    {"crystal_saber", tool_saber, rgb(120, 230, 250), rgb(150, 156, 170), W},
    {"crystal_shoes", wear_boots, POLICE, K, SILVER},
    {"dinomask", wear_dino_mask, rgb(90, 180, 80), rgb(250, 170, 60), W},
    {"dinoshoes", wear_boots, rgb(90, 180, 80), rgb(60, 120, 50), rgb(250, 170, 60)},
    {"dinosuit", wear_dino_suit, rgb(90, 180, 80), rgb(230, 220, 140), W},
    {"dinotail", wear_tail, rgb(90, 180, 80), rgb(250, 170, 60), W},
    {"dog_hat", wear_dog_hat, rgb(180, 130, 80), K, W},
    {"dragon", wear_dragon, rgb(200, 50, 50), rgb(250, 150, 60), rgb(250, 210, 120)},
    {"duskscythe", tool_scythe, rgb(150, 100, 220), rgb(50, 40, 70), W},
    {"editing_tool", tool_editing, SILVER, W, W},
    {"fairy_wings", wear_fairy_wings, rgb(250, 220, 90), rgb(250, 180, 220), W},
    {"fireshirt", wear_fire_shirt, rgb(60, 50, 60), rgb(240, 60, 30), rgb(252, 210, 60)},
    {"frostcape", wear_cape, rgb(140, 200, 250), rgb(230, 246, 255), W},
    {"gastlycape", wear_cape, rgb(90, 60, 130), rgb(40, 220, 160), rgb(40, 220, 160)},
    {"ghost", special_ghost, rgb(240, 244, 255), K, W},
    {"ghostcostume", wear_ghost_costume, rgb(240, 244, 255), K, W},
    {"golden_crown", wear_crown, GOLD, RED, rgb(60, 140, 240)},
    {"golden_spacehelmet", wear_helmet, GOLD, rgb(60, 90, 140), W},
    {"golden_spacepants", wear_striped_pants, GOLD, rgb(170, 120, 30), W},
    {"golden_spaceshirt", wear_space_suit, GOLD, rgb(90, 70, 30), W},
    {"golden_spaceshoes", wear_boots, GOLD, rgb(150, 110, 30), W},
    {"golden_sword", tool_katana, rgb(230, 234, 244), rgb(60, 40, 80), GOLD},
    {"green_wings", wear_wings, rgb(80, 190, 90), rgb(170, 240, 160), W},
    {"greensweater", wear_sweater, rgb(50, 150, 70), W, rgb(50, 150, 70)},
    {"headband", wear_headband, RED, W, W},
    {"jeans", wear_jeans, rgb(60, 100, 170), rgb(120, 80, 40), rgb(230, 180, 90)},
    {"krampusmask", wear_horned_mask, rgb(90, 40, 36), rgb(220, 210, 190), W},
    {"krampuspants", wear_fur_pants, rgb(80, 50, 40), K, rgb(60, 40, 30)},
    {"krampusshirt", wear_bandit_shirt, rgb(80, 50, 40), rgb(50, 30, 24), W},
    {"ledsweater", wear_led_sweater, rgb(40, 40, 60), W, W},
    {"lion", wear_lion, rgb(240, 190, 90), rgb(190, 100, 40), W},
    {"littleredcar", wear_car, rgb(220, 40, 40), rgb(170, 220, 250), W},
    {"luciferwing", wear_bat_wings, rgb(170, 30, 40), rgb(80, 10, 20), W},
    {"marsblast", special_blast, rgb(220, 100, 60), rgb(160, 60, 36), rgb(252, 200, 80)},
    {"moonblast", special_blast, rgb(200, 202, 214), rgb(150, 152, 166), rgb(170, 210, 255)},
    {"mustache", wear_mustache, rgb(90, 56, 30), W, W},
    {"parrot", wear_parrot, RED, rgb(50, 130, 230), rgb(250, 200, 60)},
    {"pickaxe", tool_pickaxe, SILVER, BROWN, W},
    {"police_hat", wear_cap, POLICE, K, GOLD},
    {"police_pants", wear_pants, POLICE, K, SILVER},
    {"police_shirt", wear_police_shirt, rgb(90, 130, 210), K, GOLD},
    {"pumpkinmask", wear_pumpkin_mask, rgb(246, 130, 30), rgb(70, 30, 10), W},
    {"red_wings", wear_wings, rgb(220, 60, 60), rgb(250, 150, 130), W},
    {"redemohair", wear_emo_hair, rgb(200, 30, 40), W, W},
    {"running_pants", wear_striped_pants, rgb(40, 60, 130), K, W},
    {"running_shirt", wear_running_shirt, rgb(240, 90, 40), K, W},
    {"running_shoes", wear_sneakers, rgb(240, 90, 40), W, W},
    {"saber", tool_saber, rgb(250, 60, 60), rgb(150, 156, 170), W},
    {"santabeard", wear_beard, W, W, W},
    {"santahat", wear_santa_hat, SANTA, W, W},
    {"santapants", wear_fur_pants, SANTA, K, W},
    {"santashoes", wear_boots, K, rgb(20, 20, 24), W},
    {"santavest", wear_vest, SANTA, W, K},
    {"scarf", wear_scarf, RED, W, W},
    {"scythe", tool_scythe, SILVER, BROWN, W},
    {"silverbow", tool_bow, SILVER, BROWN, W},
    {"sleekcut", wear_hair, rgb(60, 40, 30), W, W},
    {"snowball", special_snowball, W, rgb(170, 200, 240), W},
    {"spacehelmet", wear_helmet, rgb(236, 238, 244), rgb(40, 70, 130), W},
    {"spacepants", wear_striped_pants, rgb(236, 238, 244), rgb(150, 156, 170), rgb(230, 80, 60)},
    {"spaceshirt", wear_space_suit, rgb(236, 238, 244), rgb(90, 100, 120), rgb(230, 80, 60)},
    {"spaceshoes", wear_boots, rgb(236, 238, 244), rgb(120, 126, 140), rgb(230, 80, 60)},
    {"sunshirt", wear_sun_shirt, rgb(250, 150, 40), rgb(252, 236, 80), W},
    {"tuxedo_pants", wear_striped_pants, rgb(36, 36, 44), rgb(20, 20, 24), rgb(70, 70, 84)},
    {"tuxedo_shoes", wear_shoes, rgb(30, 30, 36), rgb(16, 16, 20), rgb(90, 90, 100)},
    {"tuxedo_suit", wear_tuxedo, rgb(36, 36, 44), W, RED},
    {"ufo", wear_ufo, SILVER, rgb(140, 230, 200), rgb(200, 250, 120)},
    {"wedding_dress", wear_dress, rgb(250, 250, 252), rgb(250, 200, 220), W},

    // Keys outside the catalogue that still have an icon.
    {"banditpants", wear_striped_pants, K, rgb(20, 20, 24), rgb(236, 236, 240)},
    {"golden_diaper", wear_diaper, GOLD, W, W},
    {"golden_pickaxe", tool_pickaxe, GOLD, BROWN, W},
    {"golden_shoes", wear_shoes, GOLD, rgb(150, 110, 30), W},
    {"male_hair", wear_hair, rgb(100, 64, 36), W, W},
    {"no_eyes", wear_no_eyes, K, W, W},
};

// Tile pictures that no icon shows, in the icons' style: the kinds without an item icon
// and the Dirt block's frame 1 (under a solid tile).
struct LookRow {
    // A kind may have a row in kArt as well, as obj_block_qw does. The two tables never consult
    // each other, so the function that is called decides which picture comes out.
    std::string_view kind;
    // Part of the match here, unlike in ArtRow, whose rows serve every frame. obj_block_qw is
    // listed with frame 1 only, so asking for its frame 0 finds no row although the key has an
    // icon.
    int frame;
    Painter paint;
    // Handed over in the same order as the colours of ArtRow, and the painter has the same type,
    // so a painter can be used from either table.
    rt::Color a, b, c;
};
// Shared by obj_block_00 and obj_block_br, so the two bedrock pictures change together. They
// differ in their painter and in the third colour, W for the one and rgb(120, 128, 150) for the
// other.
constexpr rt::Color BEDROCK = rgb(70, 68, 80), CREVICE = rgb(22, 20, 28);
// These few rows get no map; paint_look walks them in order, and if two had the same kind and
// frame the earlier one would win. A new look takes one row, listed with the frame number that
// callers will ask for.
constexpr LookRow kLooks[] = {
    {"obj_block_00", 0, tile_bedrock, BEDROCK, CREVICE, W},
    {"obj_block_br", 0, tile_bedrock_plate, BEDROCK, CREVICE, rgb(120, 128, 150)},
    {"obj_block_qw", 1, tile_dirt_buried, DIRT, rgb(104, 66, 40), W},
    {"obj_wall_m0", 0, tile_rock_wall, rgb(124, 56, 38), rgb(74, 30, 20), rgb(176, 96, 64)},
    {"obj_wall_o0", 0, tile_pitted_wall, rgb(50, 50, 58), rgb(24, 24, 30), rgb(110, 112, 126)},
};

// Gives the row of an icon key, or null when kArt has none. The pointer leads into the constant
// table, so it stays valid for the whole run and callers neither copy nor free the row.
const ArtRow* find_row(std::string_view key) {
    // The lambda runs once, on the first call, and a second thread arriving meanwhile waits until
    // the map is complete. Later calls only read it, which on average costs the same however long
    // the table grows.
    static const std::unordered_map<std::string_view, const ArtRow*> index = [] {
        std::unordered_map<std::string_view, const ArtRow*> m;
        // The loop variable has to be a reference: &r must be the address of the row inside kArt,
        // while the address of a copy would dangle after each pass. emplace keeps the first row of
        // a repeated key, so a second one would never be reached. Apart from that the order of
        // kArt has no effect, not even on sprite numbers, which follow the catalogue's rows.
        for (const ArtRow& r : kArt) m.emplace(r.key, &r);
        return m;
    }();
    const auto it = index.find(key);
    return it == index.end() ? nullptr : it->second;
}

} // namespace

// Answers from kArt without drawing, so it can be used to check that a catalogue key with its own
// icon has a picture. It is false for a kind that only kLooks has, such as obj_wall_m0.
bool item_icon_has_art(std::string_view key) { return find_row(key) != nullptr; }

// The painter that register_item_icons gives each sprite ends up here, with the icon key and the
// frame, and it ignores the result. So a new icon needs a row in kArt besides its catalogue row;
// without one the call draws nothing and reports that only through the false it returns.
bool paint_item_icon(std::string_view key, rt::Pixmap& p, int frame) {
    const ArtRow* r = find_row(key);
    // Leaves before a Brush is made, so on false the pixmap is as the caller passed it.
    if (r == nullptr) return false;
    Brush b(p);
    // The painter is not told the frame. Both frames of obj_block_sd, for example, are drawn by
    // tile_seed with rgb(150, 100, 60), GRASS and W.
    r->paint(b, r->a, r->b, r->c);
    // Comes after the painter because it finishes what was drawn. This flag is what sets the two
    // frames of an icon apart: frame 1, the cell picture, passes true, and every other number is
    // finished like frame 0.
    finish_icon(p, frame == 1);
    return true;
}

// For obj_block_qw and frame 1 the scan passes over the two bedrock rows, matches the third and
// draws with tile_dirt_buried. paint_item_icon with the same key and frame draws the ordinary
// tile_dirt look with the cell finish instead, so the two functions cannot replace each other.
bool paint_look(std::string_view kind, int frame, rt::Pixmap& p) {
    for (const LookRow& r : kLooks)
        if (r.kind == kind && r.frame == frame) {
            // Made only after a row has matched, so the rows passed over leave the pixmap alone.
            Brush b(p);
            r.paint(b, r.a, r.b, r.c);
            // The flag stays false even for a row with frame 1, because the frame number here
            // selects a look and does not mean a cell picture. All looks thus get the finish of an
            // icon's frame 0, the one used for planet tiles.
            finish_icon(p, false);
            return true;
        }
    // Reached with nothing drawn, both for an unknown kind and for a known kind with a frame that
    // is not listed, such as obj_wall_m0 with frame 1.
    return false;
}

} // namespace game::icon_art
