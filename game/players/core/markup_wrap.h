// game/players/core/markup_wrap.h
// Breaks a text with colour codes into rows that fit a width when drawn: at blanks where
// it can, inside a word wider than the whole width. A row that continues a line starts
// with the colour code in effect where it was cut, so each row draws in its own colours.
#pragma once

#include "runtime/canvas.h"
#include "runtime/text_metrics.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

std::vector<std::string> wrap_marked_up(const rt::TextMetrics& m, rt::FontId font, std::string_view text,
                                        double width);

} // namespace game
