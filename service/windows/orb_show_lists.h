// service/windows/orb_show_lists.h
// The four list windows (achievements, friends, highscores, statistics): each show
// rebuilds the window's scroll list from the client's present list, one two-column
// row per entry, and slides the window in. Row texts come from the service and other
// players, so each is bounded in length and escaped: the reader shows it as it
// stands, never as mark-up or a constant.
#pragma once

#include "service/windows/windows_state.h"

#include <string>
#include <string_view>

namespace service::windows {

void orb_show_achievements(Windows& w);
void orb_show_friends(Windows& w);
void orb_show_statistics(Windows& w);
void orb_show_highscore(Windows& w, double list);

// Characters of a row text kept; a longer text is cut there.
inline constexpr int row_text_limit = 64;

// A row text as a label's content: cut to row_text_limit characters (UTF-8 code
// points, never inside one), then escaped for the reader: a backslash before each of
// < > / \ [ ] and the comma, a tab written as a space, and a backslash before an "@"
// that is the first character other than a space.
std::string escape_row_text(std::string_view text);

}  // namespace service::windows
