// game/items/item_icons_art.h
// The painters of the item icons, one per look, each taking up to three colours, and the
// art table that picks a painter and colours for every icon key (item_icons_art.cpp).
// Private to game/items: the rest of the game asks item_icons.h.
#pragma once

#include "game/items/item_icons_brush.h"

#include <string_view>

namespace game::icon_art {

using Painter = void (*)(Brush&, rt::Color, rt::Color, rt::Color);

// Paints the icon of `key` (an icon key with its own picture) into a cleared pixmap:
// frame 1 the cell picture (with its shadow), frame 0 the world and shop picture.
// Returns false, leaving the pixmap empty, for a key the art table has no row for.
bool paint_item_icon(std::string_view key, rt::Pixmap& p, int frame);
// Whether the art table has a row for the key.
bool item_icon_has_art(std::string_view key);
// The tile looks that no icon shows (see paint_tile_look in item_icons.h).
bool paint_look(std::string_view kind, int frame, rt::Pixmap& p);

// The shared signature is what lets these functions be stored as a Painter, so a painter that
// needs fewer colours still takes three and leaves the rest unnamed in its definition. This one
// reads the first; whatever is passed for the other two changes nothing.
void tile_solid(Brush&, rt::Color, rt::Color, rt::Color);
void tile_pixel(Brush&, rt::Color, rt::Color, rt::Color);
void tile_dirt(Brush&, rt::Color, rt::Color, rt::Color);
// Takes the earth and then the pebble colour, as tile_dirt does, and darkens the earth by a tenth
// itself, so both painters can be given the same pair.
void tile_dirt_buried(Brush&, rt::Color, rt::Color, rt::Color);
// The grass comes first and the earth second, so the earth sits in another slot than in tile_dirt.
// Swapping the two gives earth-coloured blades over grass-coloured ground.
void tile_grass(Brush&, rt::Color, rt::Color, rt::Color);
void tile_stone(Brush&, rt::Color, rt::Color, rt::Color);
// The second colour is the mortar. It is used as given, without noise, while the bricks vary a
// little around the first.
void tile_brick(Brush&, rt::Color, rt::Color, rt::Color);
void tile_planks(Brush&, rt::Color, rt::Color, rt::Color);
// Reads the first colour and paints the pane at 0.42 alpha, so whatever lies behind the icon shows
// through its middle.
void tile_glass(Brush&, rt::Color, rt::Color, rt::Color);
void tile_glass_tile(Brush&, rt::Color, rt::Color, rt::Color);
void tile_ice(Brush&, rt::Color, rt::Color, rt::Color);
void tile_moon(Brush&, rt::Color, rt::Color, rt::Color);
void tile_soil(Brush&, rt::Color, rt::Color, rt::Color);
void tile_metal(Brush&, rt::Color, rt::Color, rt::Color);
void tile_gold(Brush&, rt::Color, rt::Color, rt::Color);
void tile_crystal(Brush&, rt::Color, rt::Color, rt::Color);
// Ignores all three colours: the six bands are fixed in the painter.
void tile_rainbow(Brush&, rt::Color, rt::Color, rt::Color);
void tile_lava(Brush&, rt::Color, rt::Color, rt::Color);
// The first colour is the sky and the second the cloud in front of it.
void tile_cloud(Brush&, rt::Color, rt::Color, rt::Color);
void tile_candy(Brush&, rt::Color, rt::Color, rt::Color);
void tile_snow(Brush&, rt::Color, rt::Color, rt::Color);
void tile_leaves(Brush&, rt::Color, rt::Color, rt::Color);
void tile_bush(Brush&, rt::Color, rt::Color, rt::Color);
// The first colour is the top of the sky and the second the bottom. The first is used again for
// the disc that cuts the moon to a crescent, so it must stay the colour near the top.
void tile_sky_night(Brush&, rt::Color, rt::Color, rt::Color);
void tile_sky_space(Brush&, rt::Color, rt::Color, rt::Color);
void tile_mars_backdrop(Brush&, rt::Color, rt::Color, rt::Color);
void tile_wallpaper_snow(Brush&, rt::Color, rt::Color, rt::Color);
void tile_dry_grass(Brush&, rt::Color, rt::Color, rt::Color);
void tile_bedrock(Brush&, rt::Color, rt::Color, rt::Color);
// Reads all three colours: rock, crevice and plate. The first two go on to tile_bedrock, so the
// same pair gives the same cobbles as the plain block, with the plate over them.
void tile_bedrock_plate(Brush&, rt::Color, rt::Color, rt::Color);
// Reads all three colours: the rock, the seams between its layers and the pebbles.
void tile_rock_wall(Brush&, rt::Color, rt::Color, rt::Color);
// Reads all three colours: the ground, the pits and the specks.
void tile_pitted_wall(Brush&, rt::Color, rt::Color, rt::Color);
// The first colour fills the disc behind the arrow and the second the ring around it. The metal
// block they lie on has its own fixed grey.
void tile_spawn(Brush&, rt::Color, rt::Color, rt::Color);
void tile_display(Brush&, rt::Color, rt::Color, rt::Color);
void tile_pvp(Brush&, rt::Color, rt::Color, rt::Color);
void tile_rock(Brush&, rt::Color, rt::Color, rt::Color);
// Takes no colour from its arguments: the wood is fixed in the painter, as it is in tile_trunk,
// tile_ladder and tile_sign. Changing the colours of such a look means changing the painter.
void tile_stump(Brush&, rt::Color, rt::Color, rt::Color);
void tile_trunk(Brush&, rt::Color, rt::Color, rt::Color);
void tile_vine(Brush&, rt::Color, rt::Color, rt::Color);
void tile_ladder(Brush&, rt::Color, rt::Color, rt::Color);
void tile_platform(Brush&, rt::Color, rt::Color, rt::Color);
void tile_candy_platform(Brush&, rt::Color, rt::Color, rt::Color);
void tile_door(Brush&, rt::Color, rt::Color, rt::Color);
void tile_sign(Brush&, rt::Color, rt::Color, rt::Color);
void tile_dice(Brush&, rt::Color, rt::Color, rt::Color);
// The first colour is the body and the second the keyhole; the shackle is a fixed grey.
void tile_lock(Brush&, rt::Color, rt::Color, rt::Color);
void tile_flag(Brush&, rt::Color, rt::Color, rt::Color);
void tile_race_flag(Brush&, rt::Color, rt::Color, rt::Color);
void tile_checkpoint(Brush&, rt::Color, rt::Color, rt::Color);
void tile_bed(Brush&, rt::Color, rt::Color, rt::Color);
// Skips the first colour and reads the second, for the cushion; the frame is fixed wood. A lone
// colour passed in the first slot would not show. tile_table and tile_snowman also read the second
// colour alone.
void tile_chair(Brush&, rt::Color, rt::Color, rt::Color);
void tile_table(Brush&, rt::Color, rt::Color, rt::Color);
void tile_toilet(Brush&, rt::Color, rt::Color, rt::Color);
void tile_tv(Brush&, rt::Color, rt::Color, rt::Color);
void tile_fireplace(Brush&, rt::Color, rt::Color, rt::Color);
// The first colour is the frame and the second the sitter's clothes; the face and the background
// are fixed.
void tile_portrait(Brush&, rt::Color, rt::Color, rt::Color);
void tile_web(Brush&, rt::Color, rt::Color, rt::Color);
void tile_pumpkin(Brush&, rt::Color, rt::Color, rt::Color);
void tile_grave(Brush&, rt::Color, rt::Color, rt::Color);
void tile_snowman(Brush&, rt::Color, rt::Color, rt::Color);
void tile_star(Brush&, rt::Color, rt::Color, rt::Color);
void tile_wreath(Brush&, rt::Color, rt::Color, rt::Color);
void tile_gift(Brush&, rt::Color, rt::Color, rt::Color);
// Ignores all three colours: the wire and the five bulb colours are fixed in the painter.
void tile_lights(Brush&, rt::Color, rt::Color, rt::Color);
void tile_snowglobe(Brush&, rt::Color, rt::Color, rt::Color);
void tile_chest(Brush&, rt::Color, rt::Color, rt::Color);
// The two colours are the ends of one blend that swirls between them, so swapping them exchanges
// the arms of the spiral and leaves the rest of the picture alone.
void tile_portal(Brush&, rt::Color, rt::Color, rt::Color);
void tile_atm(Brush&, rt::Color, rt::Color, rt::Color);
void tile_buzzsaw(Brush&, rt::Color, rt::Color, rt::Color);
void tile_seed(Brush&, rt::Color, rt::Color, rt::Color);
// The first colour is the gingerbread and the second the icing, which edges the roof and hangs in
// drops along the eaves.
void tile_gingerbread(Brush&, rt::Color, rt::Color, rt::Color);
void tile_drop(Brush&, rt::Color, rt::Color, rt::Color);
void wear_santa_hat(Brush&, rt::Color, rt::Color, rt::Color);
void wear_cap(Brush&, rt::Color, rt::Color, rt::Color);
void wear_dog_hat(Brush&, rt::Color, rt::Color, rt::Color);
void wear_headband(Brush&, rt::Color, rt::Color, rt::Color);
void wear_crown(Brush&, rt::Color, rt::Color, rt::Color);
void wear_hair(Brush&, rt::Color, rt::Color, rt::Color);
void wear_emo_hair(Brush&, rt::Color, rt::Color, rt::Color);
void wear_helmet(Brush&, rt::Color, rt::Color, rt::Color);
void wear_bandit_mask(Brush&, rt::Color, rt::Color, rt::Color);
void wear_dino_mask(Brush&, rt::Color, rt::Color, rt::Color);
void wear_alien_head(Brush&, rt::Color, rt::Color, rt::Color);
void wear_horned_mask(Brush&, rt::Color, rt::Color, rt::Color);
void wear_pumpkin_mask(Brush&, rt::Color, rt::Color, rt::Color);
void wear_mustache(Brush&, rt::Color, rt::Color, rt::Color);
void wear_beard(Brush&, rt::Color, rt::Color, rt::Color);
void wear_scarf(Brush&, rt::Color, rt::Color, rt::Color);
void wear_no_eyes(Brush&, rt::Color, rt::Color, rt::Color);
void wear_parrot(Brush&, rt::Color, rt::Color, rt::Color);
void wear_dragon(Brush&, rt::Color, rt::Color, rt::Color);
void wear_lion(Brush&, rt::Color, rt::Color, rt::Color);
void wear_shirt(Brush&, rt::Color, rt::Color, rt::Color);
void wear_sweater(Brush&, rt::Color, rt::Color, rt::Color);
void wear_christmas_sweater(Brush&, rt::Color, rt::Color, rt::Color);
void wear_led_sweater(Brush&, rt::Color, rt::Color, rt::Color);
void wear_jacket(Brush&, rt::Color, rt::Color, rt::Color);
void wear_tuxedo(Brush&, rt::Color, rt::Color, rt::Color);
void wear_vest(Brush&, rt::Color, rt::Color, rt::Color);
void wear_space_suit(Brush&, rt::Color, rt::Color, rt::Color);
void wear_sun_shirt(Brush&, rt::Color, rt::Color, rt::Color);
void wear_fire_shirt(Brush&, rt::Color, rt::Color, rt::Color);
void wear_running_shirt(Brush&, rt::Color, rt::Color, rt::Color);
void wear_dress(Brush&, rt::Color, rt::Color, rt::Color);
void wear_cloak(Brush&, rt::Color, rt::Color, rt::Color);
void wear_ghost_costume(Brush&, rt::Color, rt::Color, rt::Color);
void wear_diaper(Brush&, rt::Color, rt::Color, rt::Color);
void wear_dino_suit(Brush&, rt::Color, rt::Color, rt::Color);
void wear_alien_suit(Brush&, rt::Color, rt::Color, rt::Color);
void wear_bandit_shirt(Brush&, rt::Color, rt::Color, rt::Color);
void wear_police_shirt(Brush&, rt::Color, rt::Color, rt::Color);
void wear_pants(Brush&, rt::Color, rt::Color, rt::Color);
void wear_jeans(Brush&, rt::Color, rt::Color, rt::Color);
void wear_striped_pants(Brush&, rt::Color, rt::Color, rt::Color);
void wear_fur_pants(Brush&, rt::Color, rt::Color, rt::Color);
void wear_car(Brush&, rt::Color, rt::Color, rt::Color);
void wear_ufo(Brush&, rt::Color, rt::Color, rt::Color);
void wear_shoes(Brush&, rt::Color, rt::Color, rt::Color);
void wear_boots(Brush&, rt::Color, rt::Color, rt::Color);
void wear_sneakers(Brush&, rt::Color, rt::Color, rt::Color);
void tool_pickaxe(Brush&, rt::Color, rt::Color, rt::Color);
void tool_sword(Brush&, rt::Color, rt::Color, rt::Color);
void tool_saber(Brush&, rt::Color, rt::Color, rt::Color);
void tool_katana(Brush&, rt::Color, rt::Color, rt::Color);
void tool_scythe(Brush&, rt::Color, rt::Color, rt::Color);
void tool_bow(Brush&, rt::Color, rt::Color, rt::Color);
void tool_hammer(Brush&, rt::Color, rt::Color, rt::Color);
void tool_corvin(Brush&, rt::Color, rt::Color, rt::Color);
void tool_breaking(Brush&, rt::Color, rt::Color, rt::Color);
void tool_editing(Brush&, rt::Color, rt::Color, rt::Color);
void wear_wings(Brush&, rt::Color, rt::Color, rt::Color);
void wear_fairy_wings(Brush&, rt::Color, rt::Color, rt::Color);
void wear_bat_wings(Brush&, rt::Color, rt::Color, rt::Color);
void wear_cape(Brush&, rt::Color, rt::Color, rt::Color);
void wear_blanket_cape(Brush&, rt::Color, rt::Color, rt::Color);
void wear_tail(Brush&, rt::Color, rt::Color, rt::Color);
void special_blast(Brush&, rt::Color, rt::Color, rt::Color);
void special_ghost(Brush&, rt::Color, rt::Color, rt::Color);
void special_snowball(Brush&, rt::Color, rt::Color, rt::Color);

} // namespace game::icon_art
