// service/windows/doc_lists.cpp
// The four list windows (achievements, friends, highscores, statistics) from one
// template: the framed window with a title and a close arrow, and one scroll list whose
// rows the show operation writes. Each document adds the block of its list: the list,
// a row, the row's two columns (the right one floats to the row's right end) and, for
// achievements and friends, the colour variants of both columns.
#include "service/windows/doc_frame.h"
#include "service/windows/window_documents.h"

#include <string>

namespace service::windows {

namespace {

struct ListDocument {
    const char* key;          // the block's name and the list's name prefix
    const char* left;         // left column style (nested in `item`)
    const char* right;        // right column style
    const char* variants;     // colour variants nested in both columns ("" for none)
    const char* title_name;
    const char* title_text;
};

constexpr ListDocument achievements = {"achievements", "title", "reached",
                                       " reached: { color: 0; } notreached: { color: @c_grey_text; }",
                                       "titlebar.title", "@txt_achievements"};
constexpr ListDocument friends = {"friends", "name", "status",
                                  " online: { color: @c_good_color; } offline: { color: @c_grey_text; }",
                                  "titlebar.title", "@txt_friends"};
constexpr ListDocument highscores = {"highscores", "name", "score", "", "highscores.title", "Titlebar"};
constexpr ListDocument statistics = {"statistics", "title", "value", "", "titlebar.title", "@txt_statistics"};

std::string list_document(const ListDocument& d) {
    const std::string key = d.key;
    FrameLook look;
    look.fixed_height = true;
    std::string styles = frame_styles(look);
    styles += key + ": {\n    container: { width: max; height: max; }\n";
    styles += "    item: {\n        width: max; height: min;\n";
    styles += std::string("        ") + d.left + ": { font: @f_text; horizontal-float: false;" + d.variants + " }\n";
    styles += std::string("        ") + d.right + ": { font: @f_text; horizontal-float: true;" + d.variants + " }\n";
    styles += "    }\n}\n";
    const std::string tree = frame_open(d.title_name, d.title_text, key + ".close") +
                             "    <canvas name[contents] style[contents]>\n      <scrollbox name[" + key +
                             ".container] style[" + key + ".container]></scrollbox>\n    </canvas>\n" + frame_close();
    return "<constants></constants>\n<styles>" + styles + "</styles>\n<layout>" + tree + "</layout>\n";
}

}  // namespace

std::string_view doc_list(WindowType type) {
    static const std::string texts[] = {list_document(achievements), list_document(friends),
                                        list_document(highscores), list_document(statistics)};
    switch (type) {
    case wt_achievements: return texts[0];
    case wt_friends: return texts[1];
    case wt_highscore: return texts[2];
    case wt_statistics: return texts[3];
    default: return {};
    }
}

}  // namespace service::windows
