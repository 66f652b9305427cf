// service/orb_chat.cpp
// The chat log, chat lines out (10) and the team-only mode (11), and the chat box.
#include "service/orb_chat.h"

#include "runtime/canvas.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "runtime/text_layout.h"
#include "service/orb_actions.h"
#include "service/orb_errors.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <algorithm>
#include <cmath>

namespace service {

namespace {

// The division is in floating point, so parts of a millisecond survive: 1500 microseconds give
// 1.5.
double now_ms(Orb& o) { return static_cast<double>(o.platform().clock->micros()) / 1000.0; }

double flag_number(const rt::Value& v) { return v.to_number(); }

bool all_numbers(std::initializer_list<const rt::Value*> vs) {
    return std::all_of(vs.begin(), vs.end(), [](const rt::Value* v) { return v->is_number(); });
}

// Testing __chattext alone is enough for all five lists, because XRelay_chat_log_add grows and
// trims them together. With 3 lines logged, 0 to 2 pass while -1 and 3 fail.
bool line_ok(const Orb& o, int line) { return line >= 0 && static_cast<size_t>(line) < o.__chattext.size(); }

} // namespace

std::string XRelay_chat_escape(std::string_view text) {
    // The limit counts bytes before escaping, so the returned text can be longer than
    // chat_draw_limit.
    if (text.size() > chat_draw_limit) {
        size_t cut = chat_draw_limit;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        // The loop above steps back over UTF-8 continuation bytes so that no character is split. A
        // three-byte character starting at byte 1023 moves the cut from 1024 to 1023 and is
        // dropped whole.
        text = text.substr(0, cut);
    }
    // The runtime's text drawing breaks lines at "#" and shows its escape as the character.
    return rt::escape_hashes(text);
}

void XRelay_chat_log_add(Orb& o, double time_ms, const std::string& text, double colour, int64_t sender,
                         const std::string& sender_name) {
    // Room is made before the new line goes in, so the log never passes the limit through this
    // function. Every drop moves the remaining lines down by one, so a line number held from
    // earlier then names the next newer line.
    if (o.__chattext.size() >= chat_log_max_lines) {
        // All five lists must lose their front entry together; otherwise one index would mix the
        // text of one line with the sender or colour of another.
        const auto drop = [](auto& list) { list.erase(list.begin()); };
        drop(o.__chattime);
        drop(o.__chattext);
        drop(o.__chatcol);
        drop(o.__chatsender);
        drop(o.__chatsendername);
    }
    o.__chattime.push_back(time_ms);
    // A text within the limit is kept whole. A longer one is cut at a character boundary, as in
    // XRelay_chat_escape, but it is stored unescaped so that the getters return the plain text.
    size_t keep = std::min(text.size(), chat_log_max_bytes);
    while (keep < text.size() && keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    o.__chattext.push_back(text.substr(0, keep));
    o.__chatcol.push_back(rt::color_from_number(colour));
    o.__chatsender.push_back(sender);
    o.__chatsendername.push_back(sender_name);
}

// An unknown player, or one without a name, gives an empty string, and draw_line then leaves out
// the "name: " prefix.
std::string XRelay_chat_sender_name(const Orb& o, int64_t sender) {
    if (sender == chat_sender_server) return "SERVER";
    if (sender == chat_sender_anonymous) return "";
    const OrbOtherPlayer* p = o.__player.find(sender);
    const rt::Value* n = p ? p->slot(OtherSlot::name) : nullptr;
    return n ? n->to_string() : std::string();
}

void XRelay_chat_send_message(Orb& o, const std::string& text, double colour) {
    XRelay_preparesend(o);
    // The colour passes through int64_t because converting a negative double straight to an
    // unsigned type is undefined. This way -1 wraps to 0xFFFFFFFF, and a fraction is cut off.
    o._b.u32(static_cast<uint32_t>(static_cast<int64_t>(colour)));
    o._b.string(text);
    XRelay_send(o, wire::msg_chat);
}

void orb_chat(Orb& o, const rt::Value& text, const rt::Value& colour) {
    XRelay_verify(o);
    if (!text.is_string() || !colour.is_number()) {
        XRelay_error(o, "orb_chat: Expected the first argument to be a string, and the second one to be a real");
        return;
    }
    if (text.text().empty()) return;
    // The verify script can only pass or refuse the line, not change it: the original text is sent
    // and logged below.
    if (o.scripts.exists(o.__chat_verify_script)) {
        const rt::Value ok = XRelay_call_script(o, o.__chat_verify_script, {{text}});
        if (!ok.is_number()) {
            XRelay_error(o, "The script set by orb_script_set_chat_verify returns a string instead of true or false.");
            return;
        }
        // A refusal is silent: the line is neither sent nor logged. Exactly 0.5 still counts as
        // false.
        if (ok.number() <= 0.5) return;
    }
    XRelay_chat_send_message(o, text.text(), colour.number());
    // The player's own line enters the log right here, under the own id and name, without waiting
    // for an answer from the service.
    XRelay_chat_log_add(o, now_ms(o), text.text(), colour.number(), o.__player_id, o.__name);
}

// Shows a line to this player only. The empty name keeps it free of a prefix, and the highlight
// makes the newest row flash until animate has faded it.
void orb_chat_local(Orb& o, const rt::Value& text, const rt::Value& colour) {
    XRelay_verify(o);
    if (!text.is_string() || !colour.is_number()) {
        XRelay_error(o, "server_chat_local: One or more arguments are not of the right type (string, real)");
        return;
    }
    if (text.text().empty()) return;
    XRelay_chat_log_add(o, now_ms(o), text.text(), colour.number(), chat_sender_local, "");
    o.__chat_highl = 1;
}

// Only tells the service; __chat_teamonly is stored by orb_chat_team_only_set, which sends the
// mode even when it has not changed.
void XRelay_chat_set_mode(Orb& o, int flag) {
    XRelay_preparesend(o);
    o._b.u8(static_cast<uint8_t>(flag ? 1 : 0));
    XRelay_send(o, wire::msg_chat_mode);
}

void orb_chat_team_only_set(Orb& o, const rt::Value& flag) {
    XRelay_verify(o);
    o.__chat_teamonly = flag_number(flag) > 0.5 ? 1 : 0;
    XRelay_chat_set_mode(o, o.__chat_teamonly);
}

int orb_chat_team_only_get(Orb& o) {
    XRelay_verify(o);
    return o.__chat_teamonly;
}

// Switching the chat off makes orb_chat_draw return before it handles keys or animation, but lines
// are still added to the log.
void orb_chat_toggle(Orb& o, const rt::Value& flag) {
    XRelay_verify(o);
    o.__chat = flag_number(flag) > 0.5 ? 1 : 0;
}

void orb_draw_toggle(Orb& o, const rt::Value& flag) { o.__draw_enabled = flag_number(flag) > 0.5 ? 1 : 0; }

// The corners may come in any order: (300, 200) and (100, 50) are stored as x 100 to 300 and y 50
// to 200.
void orb_chat_bind_pos(Orb& o, const rt::Value& x1, const rt::Value& y1, const rt::Value& x2, const rt::Value& y2) {
    XRelay_verify(o);
    if (!all_numbers({&x1, &y1, &x2, &y2})) {
        XRelay_error(o, "orb_chat_bind_pos: Expected all arguments to be reals, but found one or more strings.");
        return;
    }
    o.__chat_bind = 0;
    o.__chat_x1 = std::min(x1.number(), x2.number());
    o.__chat_x2 = std::max(x1.number(), x2.number());
    o.__chat_y1 = std::min(y1.number(), y2.number());
    o.__chat_y2 = std::max(y1.number(), y2.number());
}

// Only the choice and the height are stored; place computes the box every frame, so it follows the
// room's size. Position 0 means the top edge and any other value the bottom, after the fraction is
// cut off, so 0.5 is also the top.
void orb_chat_bind_room(Orb& o, const rt::Value& position, const rt::Value& height) {
    XRelay_verify(o);
    if (!all_numbers({&position, &height})) {
        XRelay_error(o, "orb_chat_bind_room: Expected all arguments to be reals, but found one or more strings.");
        return;
    }
    o.__chat_bind = 1;
    o.__chat_pos = static_cast<int>(position.number());
    o.__chat_height = height.number();
}

void orb_chat_bind_view(Orb& o, const rt::Value& view, const rt::Value& position, const rt::Value& height) {
    XRelay_verify(o);
    if (!all_numbers({&view, &position, &height})) {
        XRelay_error(o, "orb_chat_bind_view: Expected all arguments to be reals, but found one or more strings.");
        return;
    }
    if (view.number() < 0 || view.number() > 7) {
        XRelay_error(o, "orb_chat_bind_view: There are only 8 views (0-7), but got view " + view.to_string() +
                            " as argument.");
        return;
    }
    // Bind values 0 and 1 are taken by the fixed and room boxes, so views 0 to 7 are stored as 2
    // to 9. View 3 becomes 5, and place subtracts the 2 again.
    o.__chat_bind = static_cast<int>(view.number()) + 2;
    o.__chat_pos = static_cast<int>(position.number());
    o.__chat_height = height.number();
}

// The text colour is also the one that keys sends with each submitted line. The alpha is stored
// without clamping.
void orb_chat_colors(Orb& o, const rt::Value& text, const rt::Value& background, const rt::Value& alpha) {
    XRelay_verify(o);
    if (!all_numbers({&text, &background, &alpha})) {
        XRelay_error(o, "orb_chat_colors: Expected all arguments to be reals, but found one or more strings.");
        return;
    }
    o.__chat_textcol = rt::color_from_number(text.number());
    o.__chat_bgcol = rt::color_from_number(background.number());
    o.__chat_bgalpha = alpha.number();
}

void orb_chat_keys(Orb& o, int toggle, int submit, int team) {
    XRelay_verify(o);
    o.__chat_togglekey = toggle;
    o.__chat_submitkey = submit;
    o.__chat_teamkey = team;
}

void orb_chat_set_font(Orb& o, int font) { o.__chat_font = font; }
int orb_chat_istyping(const Orb& o) { return o.__chat_typing; }

int orb_chat_num(Orb& o) {
    XRelay_verify(o);
    return static_cast<int>(o.__chattext.size());
}

std::string orb_chat_get_text(Orb& o, int line) {
    XRelay_verify(o);
    return line_ok(o, line) ? o.__chattext[static_cast<size_t>(line)] : std::string();
}

// An index outside the log gives 0, which alone does not tell a missing line from a stored value;
// orb_chat_num gives the bound.
double orb_chat_get_color(Orb& o, int line) {
    XRelay_verify(o);
    return line_ok(o, line) ? rt::color_to_number(o.__chatcol[static_cast<size_t>(line)]) : 0.0;
}

double orb_chat_get_sender(Orb& o, int line) {
    XRelay_verify(o);
    return line_ok(o, line) ? static_cast<double>(o.__chatsender[static_cast<size_t>(line)]) : 0.0;
}

std::string orb_chat_get_sendername(Orb& o, int line) {
    XRelay_verify(o);
    return line_ok(o, line) ? o.__chatsendername[static_cast<size_t>(line)] : std::string();
}

double orb_chat_get_time(Orb& o, int line) {
    XRelay_verify(o);
    return line_ok(o, line) ? o.__chattime[static_cast<size_t>(line)] : 0.0;
}

namespace {

struct Box {
    double x1, y1, x2, y2;
};

// Turns the bind mode into this frame's rectangle. For a view at y 100 with height 480 and a chat
// height of 150, the bottom box runs from 430 to 580.
bool place(Orb& o, Box& b) {
    const int bind = o.__chat_bind;
    const bool top = o.__chat_pos == 0;
    if (bind == 0) {
        b = {o.__chat_x1, o.__chat_y1, o.__chat_x2, o.__chat_y2};
        return true;
    }
    if (bind == 1) {
        const double w = o.game.room_width(), h = o.game.room_height();
        b = top ? Box{0, 0, w, o.__chat_height} : Box{0, h - o.__chat_height, w, h};
    } else if (bind >= 2 && bind <= 9) {
        const rt::View& v = o.game.views[bind - 2];
        b = top ? Box{v.x, v.y, v.x + v.w, v.y + o.__chat_height}
                : Box{v.x, v.y + v.h - o.__chat_height, v.x + v.w, v.y + v.h};
    } else {
        XRelay_error(o, "Unknown way to draw chat set. Maybe the view index was outside the range [0, 7]?");
        return false;
    }
    // Room and view boxes are written back to the fields of orb_chat_bind_pos, so a rectangle set
    // there earlier is overwritten.
    o.__chat_x1 = b.x1;
    o.__chat_y1 = b.y1;
    o.__chat_x2 = b.x2;
    o.__chat_y2 = b.y2;
    return true;
}

// At most one branch acts per frame. Submit is tested first, so one key can serve as both submit
// and toggle: it submits while typing and opens the box otherwise.
void keys(Orb& o) {
    rt::Input& in = o.game.input;
    if (o.__chat_typing && in.keyboard_check_pressed(o.__chat_submitkey)) {
        if (!in.keyboard_string.empty()) {
            orb_chat(o, rt::Value(in.keyboard_string), rt::Value(rt::color_to_number(o.__chat_textcol)));
            // The typed text is about to be cleared, so the input row is hidden at once instead of
            // shrinking away empty.
            o.__chat_directclose = 1;
            o.__chat_highl = 1;
        }
        in.keyboard_string.clear();
        o.__chat_typing = 0;
    } else if (in.keyboard_check_pressed(o.__chat_togglekey)) {
        // Clearing here keeps keys pressed before the box opened out of the new line, and discards
        // an unfinished line on closing.
        in.keyboard_string.clear();
        o.__chat_typing = o.__chat_typing ? 0 : 1;
        o.__chat_directclose = 0;
    } else if (o.__chat_typing && in.keyboard_check_pressed(o.__chat_teamkey)) {
        orb_chat_team_only_set(o, rt::Value(o.__chat_teamonly ? 0.0 : 1.0));
    }
}

// Steps are scaled by room speed, so durations stay the same: opening takes a fifth of a second
// and the highlight fades in a third. At speed 30 that is 6 and 10 frames.
void animate(Orb& o) {
    const double speed = std::max(1, o.game.room_speed());
    const double target = o.__chat_typing ? 1.0 : 0.0;
    const double step = 5.0 / speed;
    if (o.__chat_openani < target) o.__chat_openani = std::min(target, o.__chat_openani + step);
    else o.__chat_openani = std::max(target, o.__chat_openani - step);
    o.__chat_highl = std::max(0.0, o.__chat_highl - 3.0 / speed);
}

void draw_line(Orb& o, rt::Canvas& c, double x, double y, const std::string& name, int64_t id,
               const std::string& text, double width, double yscale, rt::Color colour) {
    // An existing colour script replaces the default drawing entirely and receives name and text
    // separately.
    if (o.scripts.exists(o.__chat_colorscript)) {
        XRelay_call_script(o, o.__chat_colorscript,
                           {{x, y, name, static_cast<double>(id), text, width, yscale, rt::color_to_number(colour)}});
        return;
    }
    c.set_color(colour);
    const std::string shown = name.empty() ? text : name + ": " + text;
    c.draw_text_ext_transformed(x, y, shown, -1, width, 1, yscale, 0);
}

} // namespace

void orb_chat_draw(Orb& o) {
    XRelay_verify(o);
    if (!o.__chat) return;
    Box b{};
    if (!place(o, b)) return;
    // Keys and animation run before the canvas check, so typing and fading go on even in a frame
    // without a canvas.
    keys(o);
    animate(o);
    rt::Canvas* c = o.game.canvas();
    if (!c) return;
    const rt::TextMetrics& m = o.game.text_metrics();
    const int font = o.__chat_font;
    c->set_font(font);
    const double box_w = b.x2 - b.x1;

    c->set_color(o.__chat_bgcol);
    c->set_alpha(o.__chat_bgalpha);
    c->draw_rectangle(b.x1, b.y1, b.x2, b.y2, false);
    c->draw_rectangle(b.x1, b.y1, b.x2, b.y2, true);

    // Rows are stacked upwards from the bottom edge: y is the top of the last row placed, and each
    // row subtracts its own height first.
    double y = b.y2;
    const double open = o.__chat_openani;
    if (open > 0 && o.__chat_directclose == 0) {
        // The draw-chat script gets the line as typed; the default drawing shows its "#".
        const std::string& raw = o.game.input.keyboard_string;
        const std::string typed = XRelay_chat_escape(raw);
        const std::string measured =
            o.__name + " " + (o.__chat_teamonly ? o.__language_team : std::string()) + ": " + typed;
        // Scaling by the opening progress makes the row grow and push the log up smoothly. The
        // cursor is left out of the measured text, so its blinking cannot change the height.
        const double h = m.string_height(font, measured, -1, box_w - 10) * open;
        y -= h;
        const char* cursor = std::fmod(now_ms(o), 1200.0) < 600 ? "|" : "";
        c->set_alpha(1);
        const bool scripted = o.scripts.exists(o.__chat_colorscript);
        draw_line(o, *c, b.x1 + 5, y, o.__name, o.__player_id, (scripted ? raw : typed) + cursor, box_w - 10, open,
                  o.__chat_textcol);
        c->set_color(o.__chat_bgcol);
        c->set_alpha(o.__chat_bgalpha / (open + 1));
        c->draw_rectangle(b.x1, y, b.x2, b.y2, false);
    }
    if (open <= 0) o.__chat_directclose = 0;

    // The log fades while the input row is open: alpha is 1 when closed and 0.5 when fully open.
    const double base_alpha = 1 / (1 + open);
    // Only a highlight on the newest line dims the older ones to the background's opacity.
    const double older_alpha = o.__chat_highl > 0 ? o.__chat_bgalpha / (1 + open) : base_alpha;
    // Runs from the newest line to the oldest and stops once the box is full, so hidden lines cost
    // no measuring.
    for (size_t k = o.__chattext.size(); k-- > 0 && y > b.y1;) {
        const std::string text = XRelay_chat_escape(o.__chattext[k]);
        const std::string& name = o.__chatsendername[k];
        const std::string prefix = name.empty() ? std::string() : name + ": ";
        const double h = m.string_height(font, prefix + text, -1, box_w);
        y -= h;
        double yscale = 1;
        if (y < b.y1 + 5) {
            const double overhang = b.y1 - y;
            // Squeezes the row that crosses the top edge. With the edge at 100, y at 90 and h at
            // 20, the overhang is 10 and the scale 0.5. A row just below the edge has a negative
            // overhang, which the clamp turns into full scale.
            yscale = h > 0 ? std::clamp(1 - overhang / h, 0.0, 1.0) : 0;
            y += m.string_height(font, text + "xXgYg", -1, box_w) * (1 - yscale);
        }
        const bool newest = k + 1 == o.__chattext.size();
        c->set_alpha(newest ? base_alpha : older_alpha);
        draw_line(o, *c, b.x1 + 5, std::max(y, b.y1), name, o.__chatsender[k], text, box_w, yscale, o.__chatcol[k]);
        if (newest && o.__chat_highl > 0) {
            c->set_color(rt::c_white);
            // The flash fades with the highlight: a background alpha of 0.6 gives 0.3 at first and
            // 0.15 at half.
            c->set_alpha(o.__chat_bgalpha / 2 * o.__chat_highl);
            c->draw_rectangle(b.x1, y, b.x2, b.y2, false);
        }
    }
    // Restores full opacity so that later drawing on this canvas does not inherit the chat's
    // alpha; font and colour stay as last set.
    c->set_alpha(1);
}

} // namespace service
