// game/players/avatars/figure_art_wear.cpp
// The wear sprites' looks: one row per wearable item (its look and up to three colours,
// the same colours as its item icon), and one painter per look, drawn facing right in
// figure coordinates (see figure_art.h for the figure's geometry). Back items have three
// frames: on the ground, rising (wings up, capes trailing down), falling (wings spread,
// capes lifted).
#include "game/players/avatars/figure_art_wear.h"

#include "game/players/avatars/figure_pen.h"

#include <cmath>
#include <unordered_map>

namespace game::figure_art {

namespace {

// Paints one wear sprite from a table row. paint_wear finds the item's row, sets up a pen whose
// origin suits the body part, and hands the row to that part's painter, which switches on the look
// to choose the shapes. Items that share a look differ in their colours alone. Shapes are laid
// down in call order, later ones over earlier ones, so moving a call can hide a detail.
// Coordinates are those of the bare figure, so a change to the head, body or legs there means
// checking the shapes here.
enum class Look {
    // hats
    hair, emo_hair, crown, santa_hat, helmet, bandit_mask, dino_mask, pumpkin_mask, cap, hood, headband, dog_hat,
    alien_head,
    // faces
    mustache, beard, scarf, horned_mask, dragon, parrot, lion,
    // shirts
    shirt, sweater, christmas_sweater, led_sweater, jacket, tuxedo, vest, space_suit, sun_shirt, fire_shirt,
    running_shirt, dress, cloak, ghost_costume, diaper, dino_suit, alien_suit, striped_shirt, police_shirt,
    // pants and rides
    pants, jeans, striped_pants, fur_pants, car, ufo,
    // shoes
    shoes, boots, sneakers,
    // held items
    pickaxe, scythe, saber, sword, bow, hammer, corvin,
    // back
    wings, fairy_wings, bat_wings, cape, blanket_cape, tail,
};

// What a, b and c colour is up to the painter of the look; bandit_mask reads a alone. W often
// fills an unused slot, but it can be a real colour too: the scarf's stripe is drawn in b, which
// is W in its row.
struct LookRow {
    std::string_view item;
    Look look;
    rt::Color a, b, c;
};

// Painters also use W and K directly for eye whites, pupils, teeth and wheels, so changing one
// alters more than the rows that name it.
constexpr rt::Color W = rgb(250, 250, 252), K = rgb(36, 36, 44), GOLD = rgb(246, 196, 54);
constexpr rt::Color RED = rgb(212, 52, 52), SILVER = rgb(196, 202, 214), BROWN = rgb(132, 84, 44);
constexpr rt::Color POLICE = rgb(40, 62, 130), SANTA = rgb(206, 36, 42), RUBY = rgb(200, 30, 70);
constexpr rt::Color CRYSTAL = rgb(110, 210, 250), GREEN = rgb(90, 180, 80), ALIEN = rgb(110, 200, 80);

// An item needs a row here to be painted: without one find_look returns null and paint_wear draws
// nothing. The look must also be one that the painter of the item's part knows, because the part
// picks the painter and the look only picks a case inside it.
constexpr LookRow kLooks[] = {
    // hats
    {"golden_crown", Look::crown, GOLD, RED, rgb(60, 140, 240)},
    {"redemohair", Look::emo_hair, rgb(200, 30, 40), W, W},
    {"banditmask", Look::bandit_mask, K, W, W},
    {"santahat", Look::santa_hat, SANTA, W, W},
    {"sleekcut", Look::hair, rgb(60, 40, 30), W, W},
    {"blondehair", Look::hair, rgb(246, 214, 110), W, W},
    {"spacehelmet", Look::helmet, rgb(236, 238, 244), rgb(40, 70, 130), W},
    {"dinomask", Look::dino_mask, GREEN, rgb(250, 170, 60), W},
    {"pumpkinmask", Look::pumpkin_mask, rgb(246, 130, 30), rgb(70, 30, 10), W},
    {"male_hair", Look::hair, rgb(100, 64, 36), W, W},
    {"ruby_hood", Look::hood, RUBY, rgb(255, 120, 150), W},
    {"crystal_hood", Look::hood, CRYSTAL, rgb(220, 250, 255), W},
    {"police_hat", Look::cap, POLICE, K, GOLD},
    {"golden_spacehelmet", Look::helmet, GOLD, rgb(60, 90, 140), W},
    {"headband", Look::headband, RED, W, W},
    {"dog_hat", Look::dog_hat, rgb(180, 130, 80), K, W},
    {"alienhead", Look::alien_head, rgb(130, 220, 90), W, W},
    // faces
    {"mustache", Look::mustache, rgb(90, 56, 30), W, W},
    {"dragon", Look::dragon, rgb(200, 50, 50), rgb(250, 150, 60), rgb(250, 210, 120)},
    {"parrot", Look::parrot, RED, rgb(50, 130, 230), rgb(250, 200, 60)},
    {"lion", Look::lion, rgb(240, 190, 90), rgb(190, 100, 40), W},
    {"scarf", Look::scarf, RED, W, W},
    {"santabeard", Look::beard, W, W, W},
    {"krampusmask", Look::horned_mask, rgb(90, 40, 36), rgb(220, 210, 190), W},
    // shirts
    {"black_jacket", Look::jacket, rgb(46, 46, 56), rgb(236, 236, 240), SILVER},
    {"ledsweater", Look::led_sweater, rgb(40, 40, 60), W, W},
    {"bluesweater", Look::sweater, rgb(60, 110, 210), W, W},
    {"greensweater", Look::sweater, rgb(50, 150, 70), W, W},
    {"santavest", Look::vest, SANTA, W, K},
    {"christmassweater", Look::christmas_sweater, SANTA, rgb(50, 150, 70), GOLD},
    {"tuxedo_suit", Look::tuxedo, rgb(36, 36, 44), W, RED},
    {"banditshirt", Look::striped_shirt, rgb(236, 236, 240), K, W},
    {"ruby_diaper", Look::diaper, RUBY, rgb(255, 120, 150), W},
    {"crystal_diaper", Look::diaper, CRYSTAL, rgb(220, 250, 255), W},
    {"sunshirt", Look::sun_shirt, rgb(250, 150, 40), rgb(252, 236, 80), W},
    {"fireshirt", Look::fire_shirt, rgb(60, 50, 60), rgb(240, 60, 30), rgb(252, 210, 60)},
    {"spaceshirt", Look::space_suit, rgb(236, 238, 244), rgb(90, 100, 120), rgb(230, 80, 60)},
    {"police_shirt", Look::police_shirt, rgb(90, 130, 210), K, GOLD},
    {"golden_spaceshirt", Look::space_suit, GOLD, rgb(90, 70, 30), W},
    {"wedding_dress", Look::dress, rgb(250, 250, 252), rgb(250, 200, 220), W},
    {"cloak", Look::cloak, rgb(70, 50, 110), GOLD, W},
    {"running_shirt", Look::running_shirt, rgb(240, 90, 40), K, W},
    {"aliensuit", Look::alien_suit, ALIEN, rgb(200, 250, 160), W},
    {"dinosuit", Look::dino_suit, GREEN, rgb(230, 220, 140), W},
    {"krampusshirt", Look::striped_shirt, rgb(80, 50, 40), rgb(50, 30, 24), W},
    {"ghostcostume", Look::ghost_costume, rgb(240, 244, 255), K, W},
    // pants and rides
    {"black_pants", Look::pants, rgb(50, 50, 60), rgb(30, 30, 36), SILVER},
    {"banditpants", Look::striped_pants, K, rgb(20, 20, 24), rgb(236, 236, 240)},
    {"tuxedo_pants", Look::striped_pants, rgb(36, 36, 44), rgb(20, 20, 24), rgb(70, 70, 84)},
    {"santapants", Look::fur_pants, SANTA, K, W},
    {"jeans", Look::jeans, rgb(60, 100, 170), rgb(120, 80, 40), rgb(230, 180, 90)},
    {"police_pants", Look::pants, POLICE, K, SILVER},
    {"spacepants", Look::striped_pants, rgb(236, 238, 244), rgb(150, 156, 170), rgb(230, 80, 60)},
    {"running_pants", Look::striped_pants, rgb(40, 60, 130), K, W},
    {"golden_spacepants", Look::striped_pants, GOLD, rgb(170, 120, 30), W},
    {"alienpants", Look::striped_pants, rgb(110, 200, 80), rgb(60, 130, 50), rgb(200, 250, 160)},
    {"krampuspants", Look::fur_pants, rgb(80, 50, 40), K, rgb(60, 40, 30)},
    {"littleredcar", Look::car, rgb(220, 40, 40), rgb(170, 220, 250), W},
    {"ufo", Look::ufo, SILVER, rgb(140, 230, 200), rgb(200, 250, 120)},
    // shoes
    {"running_shoes", Look::sneakers, rgb(240, 90, 40), W, W},
    {"santashoes", Look::boots, K, rgb(20, 20, 24), W},
    {"tuxedo_shoes", Look::shoes, rgb(30, 30, 36), rgb(16, 16, 20), rgb(90, 90, 100)},
    {"ruby_shoes", Look::boots, RUBY, rgb(120, 10, 40), W},
    {"spaceshoes", Look::boots, rgb(236, 238, 244), rgb(120, 126, 140), rgb(230, 80, 60)},
    {"crystal_shoes", Look::boots, POLICE, K, SILVER},
    {"dinoshoes", Look::boots, GREEN, rgb(60, 120, 50), rgb(250, 170, 60)},
    {"police_shoes", Look::boots, POLICE, K, SILVER},
    {"golden_spaceshoes", Look::boots, GOLD, rgb(150, 110, 30), W},
    {"alienshoes", Look::boots, rgb(120, 210, 86), rgb(50, 110, 40), rgb(200, 250, 160)},
    // held items
    {"pickaxe", Look::pickaxe, SILVER, BROWN, W},
    {"duskscythe", Look::scythe, rgb(150, 100, 220), rgb(50, 40, 70), W},
    {"saber", Look::saber, rgb(250, 60, 60), rgb(150, 156, 170), W},
    {"crystal_saber", Look::saber, rgb(120, 230, 250), rgb(150, 156, 170), W},
    {"golden_sword", Look::sword, rgb(230, 234, 244), rgb(60, 40, 80), GOLD},
    {"scythe", Look::scythe, SILVER, BROWN, W},
    {"banhammer", Look::hammer, rgb(200, 40, 50), BROWN, GOLD},
    {"golden_pickaxe", Look::pickaxe, GOLD, BROWN, W},
    {"ruby_pickaxe", Look::pickaxe, RUBY, BROWN, W},
    {"crystal_pickaxe", Look::pickaxe, CRYSTAL, BROWN, W},
    {"silverbow", Look::bow, SILVER, BROWN, W},
    {"corvinset", Look::corvin, rgb(40, 36, 56), rgb(160, 60, 220), W},
    // back
    {"yellow_wings", Look::fairy_wings, rgb(250, 220, 90), rgb(250, 180, 220), W},
    {"fairy_wings", Look::fairy_wings, rgb(250, 220, 90), rgb(250, 180, 220), W},
    {"luciferwing", Look::bat_wings, rgb(170, 30, 40), rgb(80, 10, 20), W},
    {"frostcape", Look::cape, rgb(140, 200, 250), rgb(230, 246, 255), W},
    {"dinotail", Look::tail, GREEN, rgb(250, 170, 60), W},
    {"gastlycape", Look::cape, rgb(90, 60, 130), rgb(40, 220, 160), rgb(40, 220, 160)},
    {"blue_wings", Look::wings, rgb(80, 150, 240), rgb(150, 200, 255), W},
    {"red_wings", Look::wings, rgb(220, 60, 60), rgb(250, 150, 130), W},
    {"green_wings", Look::wings, rgb(80, 190, 90), rgb(170, 240, 160), W},
    {"cape", Look::cape, RED, rgb(120, 20, 30), GOLD},
    {"blanketcape", Look::blanket_cape, rgb(200, 80, 80), rgb(250, 220, 200), GOLD},
};

const LookRow* find_look(std::string_view item) {
    // Built once, on the first call. It holds pointers into kLooks and views of its names, both of
    // which last for the whole run. Should two rows name the same item, emplace would keep the
    // first.
    static const std::unordered_map<std::string_view, const LookRow*> index = [] {
        std::unordered_map<std::string_view, const LookRow*> m;
        for (const LookRow& r : kLooks) m.emplace(r.item, &r);
        return m;
    }();
    auto it = index.find(item);
    return it == index.end() ? nullptr : it->second;
}

// ---- hats: over the head (x 7-25, y 0-15), facing right --------------------------------

void paint_hat(Pen& p, const LookRow& r) {
    const rt::Color a = r.a, b = r.b, c = r.c;
    // A look that is not a hat matches no case and draws nothing; the painters for the other parts
    // treat foreign looks the same way.
    switch (r.look) {
    case Look::hair:
        // Spans x 6 to 26 and starts at y -2, a little past the head's 7 to 25 and its top at 0,
        // so no scalp shows round the edge.
        p.rect(6, -2, 20, 8, 5, ink(shade(a, 0.15)), ink(a));
        p.rect(6, 2, 6, 10, 3, ink(a), ink(shade(a, -0.15)));           // falls down the back
        p.poly({18, 2, 27, 3, 25, 8}, ink(shade(a, 0.05)));              // the fringe points ahead
        p.line(10, 0, 20, -1, 1, ink(shade(a, 0.45), 0.7));
        break;
    case Look::emo_hair:
        p.rect(5, -3, 21, 9, 5, ink(shade(a, 0.1)), ink(a));
        // Three pixels longer than the plain hair's back strand: 2 + 13 ends at y 15, the bottom
        // of the head.
        p.rect(5, 2, 6, 13, 3, ink(a), ink(shade(a, -0.2)));
        p.poly({15, 1, 27, 2, 26, 12, 21, 9}, ink(shade(a, 0.05)));      // the fringe over the eye
        p.line(17, 2, 24, 9, 0.8, ink(shade(a, -0.35), 0.8));
        break;
    case Look::crown:
        p.poly({9, 2, 9, -6, 13, -1, 16, -8, 19, -1, 23, -6, 23, 2}, ink(a));
        // The band covers rows 0 to 3 and so hides the flat foot of the points at row 2; the gems
        // come after it to sit on top.
        p.rect(9, 0, 14, 3, 0.5, ink(shade(a, 0.2)), ink(shade(a, -0.2)));
        p.circle(12, 1.5, 1.1, ink(b));
        p.circle(16, 1.5, 1.3, ink(c));
        p.circle(20, 1.5, 1.1, ink(b));
        break;
    case Look::santa_hat:
        p.poly({7, 3, 14, -7, 20, -9, 25, 3}, ink(a));
        p.poly({14, -7, 20, -9, 6, -3, 5, -1}, ink(shade(a, -0.15)));   // the tip droops back
        p.circle(4.5, -1.5, 2.4, ink(b));
        // The fur band comes last: its rows 1 to 5 cover the cone's lower edge at row 3.
        p.rect(6, 1, 20, 4, 2, ink(b), ink(shade(b, -0.1)));
        break;
    case Look::helmet:
        // Radius 11 round (16, 7.5) spans x 5 to 27 and y -3.5 to 18.5, enough to enclose the
        // whole head; the collar drawn last covers the globe's lower edge.
        p.circle(16, 7.5, 11, ink(a, 0.95));
        p.rect(15, 2, 11, 10, 4, ink(shade(b, 0.25)), ink(b));         // the visor faces ahead
        p.line(17, 4, 20, 3, 1, ink(W, 0.7));
        p.rect(8, 15, 16, 3, 1, ink(shade(a, -0.2)));
        break;
    case Look::bandit_mask:
        p.rect(7, 4, 19, 5, 2, ink(a));
        // The band in rows 4 to 9 covers the head's own eyes, so whites are painted again at the
        // same centres, x 18.5 and 22.5.
        p.ellipse(18.5, 6.5, 1.8, 1.4, ink(W));
        p.ellipse(22.5, 6.5, 1.8, 1.4, ink(W));
        p.poly({7, 5, 2, 3, 3, 8}, ink(a));                              // the knot behind
        break;
    case Look::dino_mask:
        // Four spikes side by side: i = 0 spans x 8 to 12 and i = 3 spans 20 to 24. They come
        // before the head shape, whose top at y -1 hides their feet at y 0.
        for (int i = 0; i < 4; ++i) p.poly({8.0 + i * 4, 0, 10.0 + i * 4, -4, 12.0 + i * 4, 0}, ink(b));
        p.rect(6, -1, 20, 17, 6, ink(a), ink(shade(a, -0.2)));
        p.rect(16, 7, 11, 7, 2, ink(shade(a, 0.1)));                     // snout
        p.circle(19, 4, 1.5, ink(W));
        p.circle(19.4, 4, 0.8, ink(K));
        // Three teeth from x 18 to 27, ending at the snout's front edge and hanging to its bottom
        // at y 14.
        for (int i = 0; i < 3; ++i) p.poly({18.0 + i * 3, 12, 19.5 + i * 3, 14, 21.0 + i * 3, 12}, ink(W));
        break;
    case Look::pumpkin_mask:
        p.ellipse(16, 7.5, 11, 9, ink(a));
        p.line(16, 0, 16, 15, 0.8, ink(shade(a, -0.25)));
        p.rect(14.5, -4, 3, 4, 1, ink(rgb(90, 130, 40)));
        // Eyes and mouth are drawn in b over the pumpkin, which covers the head's own face
        // completely.
        p.poly({17, 4, 21, 4, 19, 7}, ink(b));
        p.poly({22, 4, 25, 4, 23.5, 7}, ink(b));
        p.poly({16, 10, 26, 10, 24, 13, 18, 13}, ink(b));
        break;
    case Look::cap:
        p.rect(7, -2, 18, 6, 3, ink(a), ink(shade(a, -0.15)));
        p.rect(16, 3, 12, 2, 1, ink(b));                                 // the brim points ahead
        p.rect(14, -1, 4, 3, 1, ink(c));                                 // badge
        break;
    case Look::hood:   // over the top and the back of the head, the face left open
        p.rect(5, -3, 22, 7, 4, ink(shade(a, 0.1)), ink(a));
        // Ends at x 16, just short of the back eye's white, which begins at 18.5 - 1.8 = 16.7; a
        // wider piece would cover the eye.
        p.rect(5, -2, 11, 19, 5, ink(a), ink(shade(a, -0.25)));
        p.line(16, 3, 25, 2.5, 1, ink(shade(a, -0.3)));
        p.poly({17, -3, 19.5, -5.5, 22, -3, 19.5, -0.5}, ink(b));        // the gem
        break;
    case Look::headband:
        p.rect(7, 2, 18, 3, 1, ink(a));
        p.rect(7, 2.8, 18, 0.8, 0.2, ink(b));
        p.poly({8, 3, 2, 1, 3, 5}, ink(a));
        p.poly({8, 4, 3, 8, 5, 9}, ink(shade(a, -0.15)));
        break;
    case Look::dog_hat:
        p.rect(6, -3, 20, 8, 4, ink(a), ink(shade(a, -0.1)));
        p.ellipse(7, 6, 2.5, 6, ink(shade(a, -0.3)));                     // floppy ears
        p.ellipse(23, 5, 2.5, 5, ink(shade(a, -0.3)));
        p.circle(18, -1, 1.0, ink(b));
        p.circle(22, -1, 1.0, ink(b));
        p.ellipse(26, 1, 1.5, 1.2, ink(b));
        break;
    case Look::alien_head:
        p.ellipse(16, 6, 12, 10, ink(a));
        p.ellipse(20, 6, 3, 4, ink(K));
        p.ellipse(25, 6, 1.8, 3.5, ink(K));
        p.line(12, -3, 9, -9, 1, ink(shade(a, -0.2)));
        p.line(19, -3, 22, -9, 1, ink(shade(a, -0.2)));
        // The antenna knobs reach y -10.5. The canvas has 12 rows above the figure, so there is
        // little room for a taller hat before it is cut off.
        p.circle(9, -9, 1.5, ink(shade(a, 0.3)));
        p.circle(22, -9, 1.5, ink(shade(a, 0.3)));
        break;
    default: break;
    }
}

// ---- faces: on the face (x 16-25, y 4-15) and around the head ---------------------------

void paint_face(Pen& p, const LookRow& r) {
    const rt::Color a = r.a, b = r.b, c = r.c;
    switch (r.look) {
    case Look::mustache:
        p.poly({17, 11, 21, 10, 25, 11, 24, 12.5, 21, 11.5, 18, 12.5}, ink(a));
        break;
    case Look::beard:
        p.rect(9, 9, 17, 9, 4, ink(a), ink(shade(a, -0.1)));
        p.poly({11, 16, 24, 16, 18, 22}, ink(a));
        // The beard covers the head's mouth at row 12, so a mouth is drawn again on top of it.
        p.line(19, 11.5, 23, 11.5, 1, ink(rgb(150, 60, 60)));
        break;
    case Look::scarf:
        // Rows 13 to 17 bridge the neck, overlapping the head's bottom at 15 and the body's top at
        // 14.
        p.rect(9, 13, 15, 4, 2, ink(a), ink(shade(a, -0.15)));
        p.rect(9.5, 14, 14, 0.9, 0.3, ink(b, 0.8));
        p.rect(8, 15, 4, 8, 1.5, ink(shade(a, -0.1)));                   // the end hangs behind
        break;
    case Look::horned_mask:
        // The mask hides the head's eyes and mouth, so glowing eyes and a row of teeth are painted
        // over it.
        p.rect(14, 2, 13, 13, 4, ink(a), ink(shade(a, -0.2)));
        p.poly({9, 1, 6, -9, 13, -1}, ink(b));
        p.poly({19, 1, 24, -8, 24, 2}, ink(b));
        p.circle(19, 6.5, 1.3, ink(rgb(250, 200, 40)));
        p.circle(23, 6.5, 1.3, ink(rgb(250, 200, 40)));
        for (int i = 0; i < 3; ++i) p.poly({17.0 + i * 3, 11, 18.5 + i * 3, 14, 20.0 + i * 3, 11}, ink(W));
        break;
    case Look::dragon:   // a small dragon on the back shoulder
        p.ellipse(6, 12, 4.5, 3.5, ink(a));
        p.poly({3, 10, 0, 5, 6, 9}, ink(b));
        p.circle(9, 9, 2.8, ink(a));
        p.poly({10, 8, 14, 9, 10, 11}, ink(shade(a, 0.1)));
        p.circle(9.5, 8.2, 0.8, ink(c));
        p.line(2, 13, -2, 16, 1.3, ink(a));
        break;
    case Look::parrot:
        p.ellipse(6, 11, 3.5, 4.5, ink(a));
        p.circle(7, 6.5, 3, ink(a));
        p.poly({9, 6, 12, 7, 9.5, 9}, ink(c));
        p.circle(7.6, 5.8, 0.8, ink(K));
        p.ellipse(4, 12, 2.5, 4, ink(b));
        p.poly({4, 15, 2, 21, 6, 16}, ink(b));
        break;
    case Look::lion:
        p.circle(14, 7.5, 11, ink(b));
        for (int i = 0; i < 10; ++i) {
            // Ten tufts 0.628 radians apart make 6.28, one full turn, so they ring the mane
            // evenly: i = 5 gives 3.14 and a tuft at x 3.5. Changing the number of tufts means
            // changing this step too.
            const double t = i * 0.628;
            p.circle(14 + 10.5 * std::cos(t), 7.5 + 10 * std::sin(t), 2.6, ink(shade(b, -0.1)));
        }
        // Drawn after the mane so that the face covers its middle and leaves just the rim showing.
        p.rect(8, 0, 17, 15, 6, ink(a), ink(shade(a, -0.1)));
        p.circle(18.5, 6.5, 1.1, ink(K));
        p.circle(22.5, 6.5, 1.1, ink(K));
        p.poly({22, 9, 26, 9, 24, 11}, ink(rgb(90, 50, 30)));
        break;
    default: break;
    }
}

// ---- shirts: the body (x 10-22, y 14-26) ----------------------------------------------

void torso(Pen& p, rt::Color a, double bottom = 26) {
    // Half a pixel larger than the bare body's x 10 to 22 and top at 14, so no skin shows at the
    // sides or neck. The height is worked out from bottom, which lets a suit reach lower without
    // moving its top.
    p.rect(9.5, 13.5, 13, bottom - 13.5, 3, ink(shade(a, 0.1)), ink(shade(a, -0.12)));
}

void paint_shirt(Pen& p, const LookRow& r) {
    const rt::Color a = r.a, b = r.b, c = r.c;
    switch (r.look) {
    case Look::shirt: torso(p, a); break;
    case Look::sweater:
        torso(p, a);
        // Knit lines at y 16.5, 19.5 and 22.5, the last one above the hem that starts at 24.
        for (int i = 0; i < 3; ++i) p.line(10.5, 16.5 + i * 3, 21.5, 16.5 + i * 3, 0.7, ink(shade(a, 0.3), 0.7));
        p.rect(9.5, 24, 13, 2, 1, ink(shade(a, -0.25)));
        break;
    case Look::christmas_sweater:
        torso(p, a);
        p.rect(9.5, 17, 13, 4, 0.5, ink(b));
        for (int i = 0; i < 4; ++i) p.poly({11.0 + i * 3, 21, 12.5 + i * 3, 17, 14.0 + i * 3, 21}, ink(W, 0.9));
        p.circle(16, 15.5, 1.1, ink(c));
        break;
    case Look::led_sweater: {
        torso(p, a);
        const rt::Color lights[] = {rgb(250, 60, 60), rgb(60, 230, 90), rgb(70, 140, 255), rgb(250, 220, 50)};
        // i % 4 picks column and colour, i / 4 the row by integer division, and i % 2 lowers the
        // odd lights by one: light 5 lands at x 14.5, y 22 in the second colour.
        for (int i = 0; i < 8; ++i) p.circle(11.5 + (i % 4) * 3, 17 + (i / 4) * 4 + (i % 2), 1.0, ink(lights[i % 4]));
        break;
    }
    case Look::jacket:
        torso(p, b);
        // The torso was painted in the shirt's colour b; the two jacket pieces leave x 16 to 20
        // open, where the shirt shows through.
        p.rect(9.5, 13.5, 6.5, 12.5, 2.5, ink(a));                          // open front, ahead is the shirt
        p.poly({16, 14, 19, 14, 17, 20}, ink(shade(a, 0.1)));
        p.rect(20, 13.5, 2.5, 12.5, 1, ink(a));
        p.circle(17.5, 22, 0.7, ink(c));
        break;
    case Look::tuxedo:
        torso(p, a);
        p.poly({14, 14, 20, 14, 17, 24}, ink(b));
        p.poly({15, 14.5, 17, 16, 19, 14.5, 19, 17, 17, 16, 15, 17}, ink(c));   // bow tie
        p.circle(17, 19.5, 0.6, ink(K));
        p.circle(17, 22, 0.6, ink(K));
        break;
    case Look::vest:
        torso(p, b);
        p.rect(9.5, 13.5, 5.5, 12.5, 2, ink(a));
        p.rect(18, 13.5, 4.5, 12.5, 2, ink(a));
        // The fur hem goes over both vest halves, so it has to follow them.
        p.rect(9.5, 24, 13, 2, 1, ink(b));
        p.circle(16.5, 18, 0.7, ink(c));
        break;
    case Look::space_suit:
        torso(p, a);
        p.rect(14, 16, 7, 5, 1, ink(b));
        p.rect(15, 17, 2, 1.2, 0.3, ink(c));
        p.rect(18, 17, 2, 1.2, 0.3, ink(rgb(80, 220, 120)));
        p.rect(9.5, 23, 13, 1.5, 0.5, ink(shade(a, -0.3)));
        break;
    case Look::sun_shirt:
        torso(p, a);
        p.circle(17, 19.5, 3, ink(b));
        for (int i = 0; i < 8; ++i) {
            // Eight rays 0.785 radians apart make one full turn; they run from 3.6 to 4.8 from the
            // centre, outside the disc's radius of 3.
            const double t = i * 0.785;
            p.line(17 + 3.6 * std::cos(t), 19.5 + 3.6 * std::sin(t), 17 + 4.8 * std::cos(t), 19.5 + 4.8 * std::sin(t),
                   0.8, ink(b));
        }
        break;
    case Look::fire_shirt:
        torso(p, a);
        p.poly({9.5, 26, 10, 19, 12.5, 22, 14, 16, 16.5, 21, 18.5, 17, 20.5, 21.5, 22.5, 19, 22.5, 26}, ink(b));
        // The inner flames are smaller and drawn second, leaving the outer colour visible as a
        // rim.
        p.poly({11, 26, 13, 22, 15, 24, 17, 20, 19, 24, 21, 22, 21.5, 26}, ink(c));
        break;
    case Look::running_shirt:
        torso(p, a);
        p.line(10, 15, 22, 25, 1.6, ink(b));
        // The number plate lies over the diagonal sash, so it must come after it.
        p.rect(16, 18, 5, 4, 0.5, ink(c));
        p.line(17.5, 19, 19.5, 19, 0.7, ink(K));
        break;
    case Look::dress:
        // No torso call: the skirt widens to x 6 to 26 at y 31.5 and hides the legs and shoes,
        // which are lower layers. Worn pants are a higher layer and still show over the skirt.
        p.poly({11, 14, 21, 14, 26, 31.5, 6, 31.5}, ink(a));                  // reaches the feet
        p.rect(10, 13.5, 12, 7, 3, ink(shade(a, 0.05)));
        p.rect(10, 19, 12, 1.6, 0.5, ink(b));
        p.line(9, 27, 23, 27, 0.8, ink(b, 0.8));
        break;
    case Look::cloak:
        p.poly({9, 13, 23, 13, 25, 31.5, 7, 31.5}, ink(a));
        p.poly({16, 14, 22, 14, 23, 31.5, 18, 31.5}, ink(shade(a, -0.2)));
        p.circle(16.5, 15, 1.4, ink(b));
        break;
    case Look::ghost_costume:   // a sheet over the whole figure
        // The shirt layer is drawn after the head and hat, so the sheet covers both and needs eyes
        // of its own. The default skin's face item comes later still and lies on top of it.
        p.rect(6, -2, 20, 30, 9, ink(a), ink(shade(a, -0.08)));
        // Five circles at x 8 to 24 on the sheet's lower edge give it a wavy hem.
        for (int i = 0; i < 5; ++i) p.circle(8 + i * 4, 28, 2.2, ink(shade(a, -0.05)));
        p.ellipse(18.5, 6, 1.6, 2.4, ink(b));
        p.ellipse(23, 6, 1.6, 2.4, ink(b));
        break;
    case Look::diaper:
        // Covers the hips from row 20 to 27 alone; without a torso call the chest stays bare.
        p.rect(9.5, 20, 13, 7, 3, ink(a), ink(shade(a, -0.2)));
        p.rect(14, 21, 4, 3, 1, ink(b));
        p.line(10, 20.6, 22, 20.6, 0.8, ink(c, 0.7));
        break;
    case Look::dino_suit:
        torso(p, a, 27);
        p.ellipse(17.5, 21, 3.5, 4.5, ink(b));
        // Three plates down the back, 4 pixels apart from y 15, pointing behind the figure to x
        // 7.5, outside the suit's edge at 9.5.
        for (int i = 0; i < 3; ++i) p.poly({10.0, 15.0 + i * 4, 7.5, 16.5 + i * 4, 10.0, 18.0 + i * 4}, ink(shade(a, -0.25)));
        break;
    case Look::alien_suit:
        torso(p, a);
        p.ellipse(16, 20, 4, 4, ink(b));
        p.circle(16, 20, 1.6, ink(a));
        break;
    case Look::striped_shirt:
        torso(p, a);
        // Stripes start at y 15, 18, 21 and 24; the last ends at 25.3, still inside the torso's
        // bottom at 26.
        for (int i = 0; i < 4; ++i) p.rect(9.5, 15 + i * 3, 13, 1.3, 0.3, ink(b));
        break;
    case Look::police_shirt:
        torso(p, a);
        p.rect(15.5, 13.5, 1.2, 12.5, 0.3, ink(shade(a, -0.25)));
        p.poly({19, 16, 21, 16, 21, 18.5, 20, 19.5, 19, 18.5}, ink(c));
        p.poly({14, 14, 16, 16, 18, 14}, ink(b));
        break;
    default: break;
    }
}

// ---- pants and rides: hips and leg tops (x 10-22, y 21-27) ----------------------------

void paint_pants(Pen& p, const LookRow& r) {
    const rt::Color a = r.a, b = r.b, c = r.c;
    switch (r.look) {
    case Look::pants:
        // Covers rows 21.5 to 27.5, which takes in the bare body's underpants at 22 to 26 and the
        // tops of the legs. The trouser looks below use the same rectangle and belt line.
        p.rect(9.5, 21.5, 13, 6, 1.5, ink(a), ink(shade(a, -0.15)));
        p.rect(9.5, 21.5, 13, 1.5, 0.5, ink(b));
        p.rect(15, 21.7, 2, 1.1, 0.2, ink(c));
        break;
    case Look::jeans:
        p.rect(9.5, 21.5, 13, 6, 1.5, ink(a), ink(shade(a, -0.2)));
        p.rect(9.5, 21.5, 13, 1.4, 0.5, ink(b));
        p.rect(15, 21.6, 2.2, 1.2, 0.3, ink(c));
        p.line(16, 24, 16, 27.5, 0.6, ink(shade(a, -0.35)));
        break;
    case Look::striped_pants:
        p.rect(9.5, 21.5, 13, 6, 1.5, ink(a), ink(shade(a, -0.15)));
        p.rect(9.5, 21.5, 13, 1.4, 0.5, ink(b));
        p.line(11, 23, 11, 27.5, 0.9, ink(c));
        p.line(21, 23, 21, 27.5, 0.9, ink(c));
        break;
    case Look::fur_pants:
        p.rect(9.5, 21.5, 13, 6, 1.5, ink(a), ink(shade(a, -0.15)));
        p.rect(9.5, 21.5, 13, 1.4, 0.5, ink(b));
        // The fur cuff is half a pixel wider than the trousers on both sides and ends below them,
        // at row 28.2.
        p.rect(9, 26, 14, 2.2, 1, ink(c));
        break;
    case Look::car:   // the figure rides in a small car
        // As wide as the figure's box but ending at row 28, so legs that build still draws show
        // between the wheels. For the default skin, the shoes flag is what removes them while
        // moving.
        p.rect(0, 20, 32, 8, 3, ink(a), ink(shade(a, -0.2)));
        p.poly({19, 20, 23, 14, 28, 14, 30, 20}, ink(b, 0.9));
        p.rect(26, 22, 5, 2, 1, ink(rgb(250, 240, 150)));
        p.circle(7, 29, 3.2, ink(K));
        p.circle(25, 29, 3.2, ink(K));
        p.circle(7, 29, 1.2, ink(c));
        p.circle(25, 29, 1.2, ink(c));
        break;
    case Look::ufo:
        // Runs from x -1 to 33, past the 32-pixel box; the 8 spare columns on either side of the
        // canvas make room for it.
        p.ellipse(16, 25, 17, 4.5, ink(a));
        p.ellipse(16, 23.5, 10, 2.5, ink(shade(a, 0.3)));
        // Lights at x 4, 10, 16, 22 and 28, alternating b and c with b at both ends.
        for (int i = 0; i < 5; ++i) p.circle(4 + i * 6, 26, 1.2, ink(i % 2 ? c : b));
        // Mostly see-through at 0.35, and it reaches row 34, two rows below the feet.
        p.poly({11, 29, 21, 29, 25, 34, 7, 34}, ink(b, 0.35));             // its beam
        break;
    default: break;
    }
}

// ---- shoes: the bottom of one leg (leg 1 at x 10.5, leg 2 at x 17.5) -------------------

void paint_shoe(Pen& p, const LookRow& r, double x) {
    const rt::Color a = r.a, b = r.b, c = r.c;
    // Shapes are placed relative to x, the left edge of the bare leg. The two shoes are separate
    // sprites, which lets build lift one together with its leg while walking.
    switch (r.look) {
    case Look::shoes:
        // Spans x - 0.5 to x + 5.5 and rows 28.5 to 32, covering the bare foot, which runs from x
        // + 0.5 to x + 5 and from 29.5 to 32.
        p.rect(x - 0.5, 28.5, 6, 3.5, 1.5, ink(shade(a, 0.15)), ink(a));
        p.rect(x - 0.5, 31, 6, 1, 0.4, ink(b));
        p.circle(x + 4, 29.3, 0.6, ink(c));
        break;
    case Look::boots:
        p.rect(x - 0.5, 26, 5, 6, 1.2, ink(a), ink(shade(a, -0.15)));
        // The foot part goes over the lower end of the shaft, and the cuff and the sole follow so
        // that neither is covered.
        p.rect(x - 0.5, 28.5, 6.5, 3.5, 1.5, ink(a));
        p.rect(x - 0.5, 26, 5, 1.4, 0.5, ink(c));
        p.rect(x - 0.5, 31, 6.5, 1, 0.4, ink(b));
        break;
    case Look::sneakers:
        p.rect(x - 0.5, 28.5, 6.5, 3.5, 1.6, ink(a), ink(shade(a, -0.1)));
        p.rect(x - 0.5, 31, 6.5, 1, 0.4, ink(b));
        p.line(x + 1, 29.5, x + 4, 30.3, 0.7, ink(c));
        break;
    default: break;
    }
}

// ---- held items: the shoulder at (0, 0), the fist at (0, 7) -----------------------------

void paint_held(Pen& p, const LookRow& r) {
    const rt::Color a = r.a, b = r.b, c = r.c;
    switch (r.look) {
    case Look::pickaxe:
        p.line(-1, 11, 6, -2, 1.6, ink(b));
        p.poly({0, -4, 6, -3.5, 11, 1, 6, -1}, ink(a));
        p.poly({6, -3.5, 4, -7, 1, -6}, ink(shade(a, -0.15)));
        break;
    case Look::scythe:
        p.line(-1, 13, 3, -6, 1.5, ink(b));
        p.poly({3, -6, 12, -5, 16, 1, 10, -2.5, 3, -3.5}, ink(a));
        p.line(4, -5, 12, -4, 0.6, ink(c, 0.7));
        break;
    case Look::saber:
        p.rect(-1.5, 5.5, 3, 3, 1, ink(b));
        p.line(0, 6, 9, -8, 2.2, ink(a, 0.9));
        // The same line as the blade, thinner and in c, so the wide stroke remains as a glow on
        // both sides of a bright core.
        p.line(0, 6, 9, -8, 0.8, ink(c, 0.9));
        break;
    case Look::sword:
        p.line(-2, 9, 2, 5, 1.4, ink(b));
        p.line(-3, 5, 4, 8, 1.3, ink(c));
        p.poly({0.5, 6, 2, 7, 11, -6, 10, -7.5}, ink(a));
        break;
    case Look::bow:
        p.line(3, -4, 3, 18, 0.5, ink(c, 0.8));
        // Three strokes share their end points, (6, 2) and (6, 12), and meet the string's ends at
        // (3, -4) and (3, 18), so moving one point means moving its twin.
        p.line(3, -4, 6, 2, 1.3, ink(a));
        p.line(6, 2, 6, 12, 1.3, ink(a));
        p.line(6, 12, 3, 18, 1.3, ink(a));
        p.rect(4.5, 5.5, 3, 3, 0.5, ink(b));
        break;
    case Look::hammer:
        p.line(0, 10, 4, -2, 1.5, ink(b));
        // Drawn after the handle, whose upper end at y -2 lies inside the head's rows -7 to -1 and
        // is hidden by it.
        p.rect(0, -7, 10, 6, 1, ink(a), ink(shade(a, -0.25)));
        p.rect(0, -5, 10, 1.2, 0.3, ink(c));
        break;
    case Look::corvin:
        p.line(1, 14, 3, -8, 1.3, ink(a));
        p.circle(3.2, -9, 2.8, ink(b));
        p.circle(2.5, -9.7, 1, ink(c, 0.8));
        break;
    default: break;
    }
}

// ---- back items: behind the body; frame 0 ground, 1 rising, 2 falling -------------------

void paint_back(Pen& p, const LookRow& r, int frame) {
    const rt::Color a = r.a, b = r.b, c = r.c;
    // y grows downward, so the negative lift raises the tips. The factors on lift below set how
    // strongly a point follows: points near the body have none and stay attached.
    const double lift = frame == 1 ? -5 : frame == 2 ? 4 : 0;   // wing tips up rising, out falling
    switch (r.look) {
    case Look::wings:
        // The outer top corner moves by the full lift and the one below it by half: rising they go
        // from y 8 and 15 to 3 and 12.5, falling to 12 and 17.
        p.poly({12, 17, -1, 8 + lift, -3, 15 + lift * 0.5, 2, 22, 12, 22}, ink(a));
        // The first wing reflected with x replaced by 32 - x, so -3 becomes 35; an edit to one
        // wing has to be repeated in the other.
        p.poly({20, 17, 33, 8 + lift, 35, 15 + lift * 0.5, 30, 22, 20, 22}, ink(shade(a, -0.12)));
        p.line(11, 18, 1, 12 + lift * 0.7, 0.8, ink(b));
        p.line(21, 18, 31, 12 + lift * 0.7, 0.8, ink(b));
        break;
    case Look::fairy_wings:
        // The upper pair moves by 0.6 of the lift, from y 13 to 10 when rising; the lower pair
        // below stays still.
        p.ellipse(5, 13 + lift * 0.6, 6, 4.5, ink(a, 0.8));
        p.ellipse(27, 13 + lift * 0.6, 6, 4.5, ink(a, 0.8));
        p.ellipse(7, 21, 4, 3, ink(b, 0.8));
        p.ellipse(25, 21, 4, 3, ink(b, 0.8));
        p.circle(4, 12 + lift * 0.6, 1, ink(c, 0.9));
        p.circle(28, 12 + lift * 0.6, 1, ink(c, 0.9));
        break;
    case Look::bat_wings:
        // The two outer top corners move together by the full lift, while the scalloped lower edge
        // keeps its place, so the wing stretches or flattens.
        p.poly({12, 16, 0, 6 + lift, -4, 12 + lift, -1, 16, -3, 21, 12, 22}, ink(a));
        p.poly({20, 16, 32, 6 + lift, 36, 12 + lift, 33, 16, 35, 21, 20, 22}, ink(shade(a, -0.15)));
        p.line(12, 17, 0, 7 + lift, 0.7, ink(b));
        p.line(20, 17, 32, 7 + lift, 0.7, ink(b));
        break;
    case Look::cape: {
        // Hangs from the shoulders down the back; trails out while moving up or down.
        const double tail = frame == 1 ? 3 : frame == 2 ? -4 : 0;
        // The collar stays at row 14 and the hem's rear corner moves most: on the ground it is at
        // (3, 31), rising at (0, 34), falling at (7, 27). The front corner follows by half, which
        // tilts the hem.
        p.poly({9, 14, 21, 14, 17, 31 + tail * 0.5, 3 - tail, 31 + tail}, ink(a));
        // The darker fold uses the same rear corner as the cape itself, so both formulas must
        // change together or the fold leaves the cloth.
        p.poly({9, 14, 12, 14, 7 - tail, 31 + tail, 3 - tail, 31 + tail}, ink(shade(a, -0.2)));
        p.rect(9, 13.5, 13, 2, 1, ink(c));
        p.line(5, 29 + tail, 15, 29, 0.7, ink(b, 0.8));
        break;
    }
    case Look::blanket_cape: {
        const double tail = frame == 1 ? 3 : frame == 2 ? -4 : 0;
        p.poly({9, 14, 21, 14, 18, 30, 2 - tail, 30 + tail}, ink(a));
        // The stripes start 4 pixels apart and 2 rows lower each time, and shift sideways by half
        // the tail value, so they lean along with the cloth.
        for (int i = 0; i < 3; ++i) p.line(6 - tail * 0.5 + i * 4, 17 + i * 2, 9 - tail * 0.5 + i * 4, 29, 0.9, ink(b, 0.8));
        p.rect(9, 13.5, 13, 2, 1, ink(c));
        break;
    }
    case Look::tail:
        // The root at x 11 to 12 is fixed behind the hips. The tip takes 0.6 of the lift: from y
        // 25 it rises to 22 or drops to 27.4.
        p.poly({11, 21, 12, 26, 2, 28 + lift * 0.4, -4, 25 + lift * 0.6}, ink(a));
        // Multiplying by i makes plates further from the body move more, so they follow the
        // bending tail; the first, at i = 0, does not move.
        for (int i = 0; i < 3; ++i) p.poly({8.0 - i * 4, 23.0 + lift * 0.15 * i, 6.5 - i * 4, 20.5 + lift * 0.2 * i, 5.0 - i * 4, 23.5 + lift * 0.15 * i}, ink(b));
        break;
    default: break;
    }
}

} // namespace

// Returns false before drawing anything when the item has no row or the part has no painter. The
// painter stored by register_figure_sprites ignores the result, so such a number shows an empty
// sprite. A look unknown to the part's painter still gives true.
bool paint_wear(std::string_view item, WearPart part, int frame, rt::Pixmap& px) {
    const LookRow* r = find_look(item);
    if (r == nullptr) return false;
    if (part == WearPart::hand) {
        Pen pen(px, held_ox, held_oy + 7);   // the item is held in the fist, 7 px below the shoulder
        paint_held(pen, *r);
    } else {
        Pen pen(px, canvas_ox, canvas_oy);
        switch (part) {
        case WearPart::hat: paint_hat(pen, *r); break;
        case WearPart::face: paint_face(pen, *r); break;
        case WearPart::body: paint_shirt(pen, *r); break;
        case WearPart::pants: paint_pants(pen, *r); break;
        // 10.5 and 17.5 are the offsets the bare legs are painted with in register_skin; they must
        // stay equal or the shoes slip off the feet.
        case WearPart::leg1: paint_shoe(pen, *r, 10.5); break;
        case WearPart::leg2: paint_shoe(pen, *r, 17.5); break;
        // The frame matters here alone; the other parts look the same in whatever frame is asked
        // for.
        case WearPart::back: paint_back(pen, *r, frame); break;
        default: return false;
        }
    }
    // Runs once after the last shape, so the outline follows the finished item. For left-facing
    // sprites the mirroring in sided comes after this.
    outline(px);
    return true;
}

} // namespace game::figure_art
