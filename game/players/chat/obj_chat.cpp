// game/players/chat/obj_chat.cpp
// obj_chat, chat_add and chat_send (see obj_chat.h).
#include "game/players/chat/obj_chat.h"

#include "game/planets/local_player.h"
#include "game/players/chat/chat_art.h"
#include "game/players/chat/on_command.h"
#include "game/players/chat/peer_kinds.h"
#include "game/players/chat/peer_names.h"
#include "game/players/core/draw_helpers.h"
#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/core/markup_wrap.h"
#include "game/players/core/rlog.h"
#include "game/players/core/screen_keyboard.h"
#include "game/players/core/text_markup.h"
#include "runtime/game.h"
#include "runtime/text_layout.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"

#include <algorithm>

namespace game {

namespace {
constexpr const char* kind_name = "obj_chat";
constexpr double drag_min = 16, drag_max = 304;
// Drawn rows start at x 216 in the panel of 560 at x 208.
constexpr double chat_row_width = chat_panel_width - 16;

obj_chat* find_chat(rt::Game& g) {
    const rt::KindIndex k = g.kinds.find(kind_name);
    return k == rt::kind_none ? nullptr : dynamic_cast<obj_chat*>(g.instance_first(k));
}

// History lines are drawn one per row: a "#" in one is shown, never a break into the next row.
void draw_line(DrawContext& dc, double x, double y, const std::string& text) {
    draw_string(dc, x, y, rt::Value(rt::escape_hashes(text)), rt::c_white, 0, fnt_main);
}
} // namespace

GameContext& obj_chat::ctx() const { return context(*game); }

const std::vector<std::string>& obj_chat::rows_of(int index) {
    const auto i = static_cast<size_t>(index);
    if (messages[i].empty()) {
        wrapped_[i].clear();
    } else if (wrapped_from_[i] != messages[i] || wrapped_[i].empty()) {
        wrapped_[i] = wrap_marked_up(game->text_metrics(), fnt_main, messages[i], chat_row_width);
        wrapped_from_[i] = messages[i];
    }
    return wrapped_[i];
}

void obj_chat::on_create() {
    p = dragPosY - drag_max;
    a = 0;
}

void obj_chat::on_key_pressed(int key) {
    if (key == rt::vk::enter) alarm[0] = 1;
}

void obj_chat::on_alarm(int index) {
    if (index != 0) return;
    if (typing == 1) {
        typing = 0;
        keyboard_virtual_hide(*game);
        const std::string text = game->input.keyboard_string;
        if (!text.empty()) {
            GameContext& c = ctx();
            rlog_log(c, "ChatLogs", own_username(c), text);
            chat_send(c, rt::Value(text));
        }
    } else {
        typing = 1;
        keyboard_virtual_show(*game, "");
    }
}

void obj_chat::on_step() {
    // A keyboard closed some other way (Escape) ends the typing and drops the text. Its
    // return key is Enter here, which the panel's alarm handles.
    if (typing == 1 && keyboard_virtual_poll(*game).hidden) {
        typing = 0;
        game->input.keyboard_string.clear();
    }
    a = typing == 1 ? 32 : 0;
    const rt::Input& in = game->input;
    if (in.mouse_check_button(rt::MouseButton::left) && std::abs(in.gui_mouse_x - dragPosX) <= 64 &&
        std::abs(in.gui_mouse_y - dragPosY) <= 32)
        dragPosY = std::clamp(in.gui_mouse_y, drag_min, drag_max);
    p = dragPosY - drag_max;
}

void obj_chat::on_draw_gui(rt::Canvas& c) {
    static const DrawAssets assets;
    DrawContext dc{c, game->text_metrics(), assets};
    c.set_font(fnt_main);
    c.set_color(rt::c_white);
    if (typing == 1) {
        // The field shows the end of a line longer than itself.
        c.draw_sprite(game->sprites.find("spr_chat_input"), 0, 240, p + 256);
        const std::string& typed = game->input.keyboard_string;
        const double room = chat_input_width - (264 - 240) - 10;
        const double over = game->text_metrics().string_width(fnt_main, string_keywords_remove(rt::Value(typed))) - room;
        c.push_clip(264 - 4, static_cast<int>(p + 256), static_cast<int>(room) + 8, chat_input_height);
        draw_line(dc, 264 - std::max(0.0, over), p + 256 + 4, typed);
        c.pop_clip();
    }
    c.draw_sprite(game->sprites.find("spr_chat"), 0, 208, p - a);
    // The rows of the panel, newest lowest: a line wider than the panel takes as many rows
    // as it needs, and the oldest rows give way.
    int row = 0;
    for (int k = 1; k <= chat_history_lines && row < chat_history_lines; ++k) {
        const std::vector<std::string>& rows = rows_of(k - 1);
        for (auto r = rows.rbegin(); r != rows.rend() && row < chat_history_lines; ++r, ++row)
            draw_line(dc, 216, p + 260 - 20 * row - a, *r);
    }
    c.draw_sprite(game->sprites.find("spr_chat_drag"), 0, dragPosX, dragPosY);
    c.set_color(rt::c_white);
}

bool obj_chat::get_own(std::string_view name, rt::Value& out) const {
    if (name == "typing") out = typing;
    else if (name == "dragPosX") out = dragPosX;
    else if (name == "dragPosY") out = dragPosY;
    else return false;
    return true;
}

bool obj_chat::set_own(std::string_view name, const rt::Value& v) {
    if (name == "typing") typing = v.to_number();
    else return false;
    return true;
}

void chat_add(rt::Game& g, std::string_view text) {
    obj_chat* chat = find_chat(g);
    if (!chat) return;
    std::rotate(chat->messages.rbegin(), chat->messages.rbegin() + 1, chat->messages.rend());
    chat->messages[0] = std::string(bound_drawn_text(text, chat_line_max_bytes));
}

void chat_send(GameContext& ctx, const rt::Value& value) {
    std::string text = value.to_string();
    std::erase(text, '#');
    if (!text.starts_with("/")) {
        const std::string own = service::orb_self_name(ctx.orb);
        service::orb_p2p_send(ctx.orb, p2p_chat_line, service::p2p_target_session,
                              {rt::Value("`9<`1" + own + "`9>`1 " + text)});
        // The line is shown when the service brings it back; the speech bubble shows it now.
        if (rt::Instance* player = local_player(ctx.game)) {
            player->set("message", rt::Value(text));
            player->alarm[0] = 180;
        }
        return;
    }
    chat_add(ctx.game, "`3" + string_keywords_remove(rt::Value(text)));
    on_command(ctx, text);
}

void register_obj_chat(rt::Game& g) {
    register_chat_sprites(g.sprites);
    if (g.kinds.find(kind_name) != rt::kind_none) return;
    g.kinds.add<obj_chat>(kind_name);
}

} // namespace game
