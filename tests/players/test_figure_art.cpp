// The figure art: every wear sprite number the rules name exists with its frames, the
// five skins' body sprites carry their names, pictures of different items differ, and a
// sheet of dressed figures in every skin and pose is written to the screenshots folder.
#include "game/players/avatars/draw_character.h"
#include "../support/screenshot_path.h"
#include "game/players/avatars/figure_art.h"
#include "game/players/avatars/wear_rules.h"
#include "runtime/fonts.h"
#include "runtime/sdl_canvas.h"
#include "runtime/sprites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

uint64_t picture_hash(const rt::SpriteTable& t, rt::SpriteId s, int frame) {
    const rt::Pixmap* p = t.frame_pixels(s, frame);
    uint64_t h = 1469598103934665603ull;
    if (!p) return 0;
    for (int i = 0; i < p->width() * p->height(); ++i) h = (h ^ p->data()[i]) * 1099511628211ull;
    return h;
}

int painted_pixels(const rt::SpriteTable& t, rt::SpriteId s, int frame) {
    const rt::Pixmap* p = t.frame_pixels(s, frame);
    int n = 0;
    for (int i = 0; p && i < p->width() * p->height(); ++i) n += (p->data()[i] >> 24) > 0;
    return n;
}

TEST(FigureArt, EveryWearNumberIsPaintedAndSkinsHaveTheirNames) {
    rt::SpriteTable t;
    game::register_figure_sprites(t);
    std::set<rt::SpriteId> numbers;
    for (const game::WearRule& r : game::wear_rules())
        for (int i = 0; i < r.set_count; ++i)
            for (rt::SpriteId n : {r.sets[static_cast<size_t>(i)].left, r.sets[static_cast<size_t>(i)].right})
                if (n != game::wear_blank) numbers.insert(n);
    ASSERT_EQ(numbers.size(), 194u);
    for (rt::SpriteId n : numbers) {
        ASSERT_TRUE(t.exists(n)) << n;
        const game::WearSpriteInfo info = game::wear_sprite_info(n);
        const bool back = info.part == static_cast<int>(game::WearPart::back);
        EXPECT_EQ(t.frame_count(n), back ? 3 : 1) << n;
        EXPECT_GT(painted_pixels(t, n, 0), 6) << n << " " << info.item;
    }
    ASSERT_TRUE(t.exists(game::wear_blank));
    EXPECT_EQ(painted_pixels(t, game::wear_blank, 0), 0);
    EXPECT_EQ(game::skin_sprite_name(game::skin_default, "head", 0), "spr_player_head_left");
    EXPECT_EQ(game::skin_sprite_name(game::skin_brown, "leg_1", 0), "spr_brown_player_leg_1_left");
    EXPECT_EQ(game::skin_sprite_name(game::skin_ghost, "body", 1), "spr_ghost_player_body_right");
    for (int skin = 1; skin <= 5; ++skin) {
        const game::SkinSprites s = game::find_skin_sprites(t, skin);
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(t.frame_count(s.head[side]), 3) << skin;
            for (rt::SpriteId id : {s.body[side], s.hand[side], s.leg1[side], s.leg2[side]}) EXPECT_GE(id, 0) << skin;
        }
    }
    // A second registration changes nothing.
    const rt::SpriteId size = t.size();
    game::register_figure_sprites(t);
    EXPECT_EQ(t.size(), size);
}

TEST(FigureArt, ItemsOfOnePartLookDifferentAndLeftMirrorsRight) {
    rt::SpriteTable t;
    game::register_figure_sprites(t);
    // Different items on the same part never share a picture (the shared numbers aside).
    std::map<uint64_t, std::string_view> seen;
    for (const game::WearRule& r : game::wear_rules())
        for (int i = 0; i < r.set_count; ++i) {
            const rt::SpriteId n = r.sets[static_cast<size_t>(i)].right;
            if (n == game::wear_blank) continue;
            const uint64_t h = picture_hash(t, n, 0);
            auto [it, fresh] = seen.emplace(h, game::wear_sprite_info(n).item);
            EXPECT_TRUE(fresh || it->second == game::wear_sprite_info(n).item)
                << n << " " << r.item << " looks like " << it->second;
        }
    // Rising and falling frames of a back item differ from the ground frame.
    EXPECT_NE(picture_hash(t, 314, 0), picture_hash(t, 314, 1));
    EXPECT_NE(picture_hash(t, 317, 0), picture_hash(t, 317, 2));
    // The left picture of a shirt is the right one mirrored about the figure's middle, the
    // line halfway between the hands (x 15.5 of the figure, 23.5 of the sprite).
    const rt::Pixmap* l = t.frame_pixels(220, 0);   // tuxedo, left
    const rt::Pixmap* r = t.frame_pixels(221, 0);   // tuxedo, right
    ASSERT_TRUE(l && r);
    for (int y = 0; y < l->height(); ++y)
        for (int x = 0; x < l->width(); ++x) ASSERT_EQ(l->get(x, y), r->get(46 - x, y)) << x << "," << y;
}

// A sheet for the reviewer: one outfit in the five skins, one skin in the five poses, then
// ten outfits in the default skin.
TEST(FigureArt, SheetOfDressedFigures) {
    rt::SpriteTable t;
    game::register_figure_sprites(t);
    rt::FontTable fonts;
    rt::OffscreenCanvas c(960, 480, &t, &fonts);
    c.clear(rt::make_color_rgb(120, 170, 230));
    auto outfit = [](std::map<std::string, std::string> worn) {
        return game::character_look([worn](std::string_view slot) {
            auto it = worn.find(std::string(slot));
            return it == worn.end() ? std::string() : it->second;
        });
    };
    const std::map<std::string, std::string> outfits[] = {
        {{"hat", "santahat"}, {"shirt", "santavest"}, {"pants", "santapants"}, {"legs", "santashoes"},
         {"hand", "pickaxe"}, {"face", "santabeard"}, {"back", "cape"}},
        {{"hat", "spacehelmet"}, {"shirt", "spaceshirt"}, {"pants", "spacepants"}, {"legs", "spaceshoes"},
         {"back", "blue_wings"}, {"hand", "crystal_saber"}},
        {{"hat", "police_hat"}, {"shirt", "police_shirt"}, {"pants", "police_pants"}, {"legs", "police_shoes"},
         {"hand", "banhammer"}},
        {{"hat", "blondehair"}, {"shirt", "wedding_dress"}, {"face", "parrot"}, {"back", "fairy_wings"}},
        {{"hat", "dinomask"}, {"shirt", "dinosuit"}, {"legs", "dinoshoes"}, {"back", "dinotail"}, {"hand", "scythe"}},
        {{"hat", "alienhead"}, {"shirt", "aliensuit"}, {"pants", "ufo"}},
        {{"hat", "male_hair"}, {"shirt", "tuxedo_suit"}, {"pants", "littleredcar"}, {"face", "mustache"}},
        {{"shirt", "ghostcostume"}, {"back", "luciferwing"}},
        {{"hat", "golden_crown"}, {"shirt", "cloak"}, {"face", "lion"}, {"hand", "golden_sword"}},
        {{"hat", "redemohair"}, {"shirt", "fireshirt"}, {"pants", "jeans"}, {"legs", "running_shoes"},
         {"face", "scarf"}, {"hand", "silverbow"}},
    };
    auto draw = [&](int skin, const game::CharacterLook& look, double hsp, double vsp, double facing, double x,
                    double y) {
        game::FigureState f;
        f.x = x;
        f.y = y;
        f.hsp = hsp;
        f.vsp = vsp;
        f.facing = facing;
        f.hand_1 = -40;
        f.hand_2 = 40;
        f.wear = look.wear;
        game::draw_layers(c, game::character_layers(skin, game::find_skin_sprites(t, skin), f, look.shoes));
    };
    // Drawn at 1:1 on a surface, then shown three times larger.
    const rt::SurfaceId surface = c.surface_create(320, 160);
    ASSERT_TRUE(c.surface_set_target(surface));
    c.clear(rt::make_color_rgb(120, 170, 230));
    for (int skin = 1; skin <= 5; ++skin) draw(skin, outfit(outfits[0]), 0, 0, 1, 8 + (skin - 1) * 30, 14);
    const double poses[][3] = {{0, 0, 0}, {-8, 0, 0}, {8, 0, 1}, {0, -10, 1}, {0, 8, 0}};
    for (int i = 0; i < 5; ++i)
        draw(game::skin_brown, outfit(outfits[1]), poses[i][0], poses[i][1], poses[i][2], 168 + i * 30, 14);
    for (int i = 0; i < 10; ++i) draw(game::skin_default, outfit(outfits[i]), 0, 0, i % 2, 8 + i * 30, 80);
    c.surface_reset_target();
    c.draw_surface_ext(surface, 0, 0, 3, 3, rt::c_white, 1);
    c.surface_free(surface);
    EXPECT_GT(c.count_pixels_not(rt::make_color_rgb(120, 170, 230)), 20000) << "figures are drawn";
    ASSERT_TRUE(c.save_png(test_support::screenshot_path("figures_outfits.png")));

    // The santa figure and the space figure, both in the default skin, differ in many pixels.
    int differing = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 90; ++x) {
            const rt::Color a = c.pixel(3 * 8 - 24 + x, 3 * 80 - 36 + y), b = c.pixel(3 * 38 - 24 + x, 3 * 80 - 36 + y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(differing, 1500) << "two outfits are told apart";
}

} // namespace
