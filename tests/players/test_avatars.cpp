// The avatars of other players: the 34 variables read back from the player's record, the
// layers drawn (bubble, health bar below full health only, the figure by skin, the name
// tag and flag; an invisible player shows only its bubble), the info panel's two zones,
// F10, and the local player's movement keys closing open panels.
#include "game/players/avatars/avatar_variables.h"
#include "game/players/avatars/obj_other_player.h"
#include "play_fixture.h"
#include "runtime/recording_canvas.h"

namespace {

using play_test::PlayGame;

// The avatar gets this id as a double and the player record is added under the integer, so it has
// to be a whole number that a double holds exactly.
constexpr int64_t bob_id = 4242;

// Ties an avatar instance to a player record with the same id, so that a test steers the avatar by
// publishing to the record. The constructor runs no frame: until the test calls g.frame(), the
// avatar still holds its starting values. It keeps a reference to the game, which must outlive it.
struct Avatar {
    PlayGame& g;
    game::obj_other_player* a = nullptr;
    explicit Avatar(PlayGame& game) : g(game) {
        a = dynamic_cast<game::obj_other_player*>(g.game.instance_create(0, 0, g.game.kinds.find("obj_other_player")));
        a->set("player_id", static_cast<double>(bob_id));
        publish("name", "TL_bob");   // the record's account name, which the client copies onto it
        g.ctx->orb.__player.add(bob_id).name = "TL_bob";   // as the presence message announced it
        publish("room", static_cast<double>(g.game.room()));
        publish("x", 400.0);
        publish("y", 300.0);
    }
    void publish(std::string_view name, const rt::Value& v) {
        // Called again for an id that is already known, add has to hand back the same record, or
        // the values published before would be lost.
        service::OrbOtherPlayer& p = g.ctx->orb.__player.add(bob_id);
        p.publish(name, v);
        // A position given here stands still: the smoothing's target is where it is shown.
        if (name == "x") p.motion.to_x = p.motion.last_x = v.to_number();
        if (name == "y") p.motion.to_y = p.motion.last_y = v.to_number();
    }
    // The texts and sprites its drawing uses.
    rt::RecordingCanvas draw() {
        // Each call records into a canvas of its own, so a check sees one drawing and nothing left
        // from an earlier one. The drawing uses what the last frame copied, so publish, then run a
        // frame, then draw.
        rt::RecordingCanvas c;
        g.game.set_text_metrics(&g.game.fonts);
        // The figure in the room's picture, then its bubble, tag and flag over it.
        a->on_draw(c);
        a->on_draw_labels(c);
        return c;
    }
};

// A sprite counts as drawn by any of the three sprite operations, wherever it lands and whatever
// its size; a test that cares about size reads the arguments itself.
bool drew_sprite(const rt::RecordingCanvas& c, const rt::Game& g, const char* name) {
    const rt::SpriteId s = g.sprites.find(name);
    for (const rt::DrawCall& d : c.calls())
        if ((d.op == rt::DrawCall::Op::sprite || d.op == rt::DrawCall::Op::sprite_stretched ||
             d.op == rt::DrawCall::Op::sprite_part) &&
            d.sprite == s)
            return true;
    return false;
}
// Compares whole strings, so "bob 7" has to arrive as a single text call with nothing before or
// after it.
bool drew_text(const rt::RecordingCanvas& c, const std::string& text) {
    for (const rt::DrawCall* d : c.of(rt::DrawCall::Op::text))
        if (d->text == text) return true;
    return false;
}

TEST(Avatars, ReadTheThirtyFourVariablesBack) {
    play_test::RoomPicture empty;
    // The picture has no rows, so the room gets no tiles, and no local player is spawned either.
    PlayGame g(empty);
    Avatar av(g);
    EXPECT_EQ(av.a->region, "US") << "before the first copy";
    EXPECT_EQ(av.a->skin, 2);
    EXPECT_EQ(av.a->wear[game::hat_left], game::wear_blank);
    av.publish("username", "bob");
    av.publish("skin", 5.0);
    av.publish("region", "FR");
    // Published as text on purpose: the level is kept as a value of either type and compared below
    // through to_string. The drawing test publishes the number 7.0 instead and expects it to read
    // "7".
    av.publish("level", "12");
    av.publish("hsp", -8.0);
    av.publish("facing", 0.0);
    av.publish("hat_left", 149.0);
    av.publish("body_right", 195.0);
    av.publish("tag", "disable");
    av.publish("team", "red");
    // The copy from the record to the avatar happens in this frame; the checks above it ran before
    // any copy.
    g.frame();
    EXPECT_EQ(av.a->username, "bob");
    EXPECT_EQ(av.a->skin, 5);
    EXPECT_EQ(av.a->region, "FR");
    EXPECT_EQ(av.a->level.to_string(), "12");
    EXPECT_EQ(av.a->hsp, -8);
    EXPECT_EQ(av.a->facing, 0);
    EXPECT_EQ(av.a->wear[game::hat_left], 149);
    EXPECT_EQ(av.a->wear[game::body_right], 195);
    EXPECT_EQ(av.a->wear[game::back_left], game::wear_blank)
        << "an unpublished variable reads as the client's missing value, 0, which is no wear sprite";
    EXPECT_EQ(av.a->tag, "disable");
    EXPECT_EQ(av.a->team, "red");
    // The instance was created at (0, 0), so 400 can only have come from the published x.
    EXPECT_EQ(av.a->x, 400) << "the client moves it to the player's position";
}

// The blocks build on each other: what is published stays in force until it is published again. By
// the last block the skin is 9, the health 12 and the message still "hi", so the bar, tag and
// bubble were all drawn just before the player turns invisible.
TEST(Avatars, DrawsBubbleHealthBarFigureTagAndFlagAsTheVariablesSay) {
    play_test::RoomPicture empty;
    PlayGame g(empty);
    Avatar av(g);
    av.publish("username", "bob");
    av.publish("level", 7.0);
    av.publish("message", "hi");
    av.publish("player_health", 30.0);
    av.publish("skin", 2.0);
    av.publish("facing", 1.0);
    g.frame();
    const rt::SpriteId head = g.game.sprites.find("spr_player_head_right");
    // The head stands for the whole figure. Facing is 1, so the right-hand heads are looked for,
    // and either the plain or the ghost one is accepted.
    auto figure_drawn = [&](const rt::RecordingCanvas& c) {
        for (const rt::DrawCall* d : c.of(rt::DrawCall::Op::sprite))
            if (d->sprite == head || d->sprite == g.game.sprites.find("spr_ghost_player_head_right")) return true;
        return false;
    };
    {
        const rt::RecordingCanvas c = av.draw();
        EXPECT_TRUE(drew_sprite(c, g.game, "spr_speech_fill"));
        EXPECT_FALSE(drew_sprite(c, g.game, "spr_health_bar")) << "full health shows no bar";
        EXPECT_TRUE(figure_drawn(c));
        EXPECT_TRUE(drew_text(c, "bob 7")) << "the name tag's plain outline";
        EXPECT_TRUE(drew_sprite(c, g.game, "spr_flags"));
    }
    // A published name of someone else's labels nothing: the tag is the announced name.
    av.publish("username", "Hmod 99");
    // The announced name is "TL_bob" and the tag reads "bob 7": the prefix is dropped and the
    // level follows after a space.
    g.frame();
    {
        const rt::RecordingCanvas c = av.draw();
        EXPECT_TRUE(drew_text(c, "bob 7"));
        for (const rt::DrawCall* d : c.of(rt::DrawCall::Op::text))
            EXPECT_EQ(d->text.find("Hmod"), std::string::npos) << d->text;
    }
    av.publish("player_health", 12.0);
    g.frame();
    {
        const rt::RecordingCanvas c = av.draw();
        EXPECT_TRUE(drew_sprite(c, g.game, "spr_health_bar"));
        bool stretched = false;
        // Arguments 2 and 3 are the drawn width and height, so a health of 12 gives a strip 12
        // wide and 5 high. The size is tested before the arguments are indexed.
        for (const rt::DrawCall* d : c.of(rt::DrawCall::Op::sprite_stretched))
            if (d->sprite == g.game.sprites.find("spr_health") && d->args.size() > 3 && d->args[2] == 12 && d->args[3] == 5)
                stretched = true;
        EXPECT_TRUE(stretched) << "the bar is as wide as the health";
    }
    av.publish("skin", 9.0);
    g.frame();
    {
        const rt::RecordingCanvas c = av.draw();
        EXPECT_FALSE(figure_drawn(c)) << "a skin outside 1 to 5 draws no figure";
        EXPECT_TRUE(drew_text(c, "bob 7")) << "but the name tag";
    }
    av.publish("invisible", 1.0);
    g.frame();
    {
        const rt::RecordingCanvas c = av.draw();
        EXPECT_TRUE(drew_sprite(c, g.game, "spr_speech_fill")) << "an invisible player still speaks";
        EXPECT_FALSE(drew_text(c, "bob 7"));
        EXPECT_FALSE(drew_sprite(c, g.game, "spr_health_bar"));
        EXPECT_FALSE(drew_sprite(c, g.game, "spr_flags"));
    }
}

TEST(Avatars, InfoPanelZonesOverlapBetweenYMinus16AndMinus14) {
    play_test::RoomPicture empty;
    PlayGame g(empty);
    Avatar av(g);
    // Moves the avatar from (0, 0) to its published position, which the zones are measured from.
    g.frame();
    game::obj_other_player& a = *av.a;   // at (400, 300)
    // Relative to the avatar, the trade zone runs from y - 86 to y - 14 and the friend zone from y
    // - 16 to y + 56, ends included. At y - 13 only the friend zone is left. Sideways, x - 96 is
    // still inside and x + 97 is outside.
    const struct {
        double x, y;
        bool trade, friend_zone;
    } cases[] = {
        {400, 300 - 86, true, false}, {400, 300 - 87, false, false}, {400 - 96, 250, true, false},
        {400 + 97, 250, false, false}, {400, 300 - 16, true, true},   {400, 300 - 14, true, true},
        {400, 300 - 13, false, true},  {400, 300 + 56, false, true},  {400, 300 + 57, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.in_trade_zone(c.x, c.y), c.trade) << c.x << "," << c.y;
        EXPECT_EQ(a.in_friend_zone(c.x, c.y), c.friend_zone) << c.x << "," << c.y;
    }
}

TEST(Avatars, F10NamesTheAccountAndMovementKeysClosePanels) {
    play_test::RoomPicture empty;
    empty.rows.assign(21, std::string(48, '.'));
    empty.rows[20] = std::string(48, '#');
    PlayGame g(empty);
    std::vector<std::string> chat;
    g.ctx->hooks.add_chat_line = [&](const std::string& line) { chat.push_back(line); };
    Avatar av(g);
    av.publish("username", "bob");
    g.frame();
    // F10 is nine keys after F1. No local player exists yet, so the answer does not depend on one.
    g.tap(rt::vk::f1 + 9);
    ASSERT_FALSE(chat.empty());
    EXPECT_EQ(chat.back(), "bob is TL_bob");

    // Row 20 is the floor, so the player starts at y = 20 * 32 - 32 = 608 with its feet on the
    // floor's top edge at 640.
    g.spawn(2, 20);
    g.frame(20);
    av.a->show_info = 1;
    // A frame without a key leaves the panel open, which shows that the key closes it and not the
    // mere presence of the local player.
    g.frame();
    EXPECT_EQ(av.a->show_info, 1);
    g.tap('D');
    EXPECT_EQ(av.a->show_info, 0) << "a movement key closes the info panel";
}

} // namespace
