// service/orb_chat.h
// The chat box: the chat log (five parallel lists, kept across logouts, the oldest line
// dropped past chat_log_max_lines so a flood of lines cannot grow it without bound),
// sending chat lines (message 10) and the team-only mode (message 11), and the box that
// orb_chat_draw handles and draws once per frame.
#pragma once

#include "service/orb_state.h"

#include <string>

namespace service {

inline constexpr int64_t chat_sender_local = -77;
inline constexpr int64_t chat_sender_server = 65535;
inline constexpr int64_t chat_sender_anonymous = 65534;
// Drawn chat texts are bounded (bytes) so a hostile line cannot cost a frame.
inline constexpr size_t chat_draw_limit = 1024;
// The log keeps this many newest lines; line 0 is the oldest one kept.
inline constexpr size_t chat_log_max_lines = 500;
// A logged text is kept at most this many bytes (a frame carries up to 64 KiB).
inline constexpr size_t chat_log_max_bytes = 4096;

void orb_chat(Orb& o, const rt::Value& text, const rt::Value& colour);
void orb_chat_local(Orb& o, const rt::Value& text, const rt::Value& colour);
void XRelay_chat_send_message(Orb& o, const std::string& text, double colour);
void orb_chat_team_only_set(Orb& o, const rt::Value& flag);
void XRelay_chat_set_mode(Orb& o, int flag);
int orb_chat_team_only_get(Orb& o);
void orb_chat_toggle(Orb& o, const rt::Value& flag);
void orb_draw_toggle(Orb& o, const rt::Value& flag);
void orb_chat_bind_pos(Orb& o, const rt::Value& x1, const rt::Value& y1, const rt::Value& x2, const rt::Value& y2);
void orb_chat_bind_room(Orb& o, const rt::Value& position, const rt::Value& height);
void orb_chat_bind_view(Orb& o, const rt::Value& view, const rt::Value& position, const rt::Value& height);
void orb_chat_colors(Orb& o, const rt::Value& text, const rt::Value& background, const rt::Value& alpha);
void orb_chat_keys(Orb& o, int toggle, int submit, int team);
void orb_chat_set_font(Orb& o, int font);
int orb_chat_istyping(const Orb& o);
int orb_chat_num(Orb& o);
std::string orb_chat_get_text(Orb& o, int line);
double orb_chat_get_color(Orb& o, int line);
double orb_chat_get_sender(Orb& o, int line);
std::string orb_chat_get_sendername(Orb& o, int line);
double orb_chat_get_time(Orb& o, int line);

// Appends one line to the log (its text bounded), dropping the oldest past the limit.
void XRelay_chat_log_add(Orb& o, double time_ms, const std::string& text, double colour, int64_t sender,
                         const std::string& sender_name);
// The name shown before a received line of this sender.
std::string XRelay_chat_sender_name(const Orb& o, int64_t sender);
// The text as the box draws it: every "#" (a line break to the runtime's text drawing)
// escaped so that it shows as itself, and the text bounded.
std::string XRelay_chat_escape(std::string_view text);

// Per-frame keys, animation and drawing of the box.
void orb_chat_draw(Orb& o);

} // namespace service
