// service/windows/orb_show_lists.cpp
// The list windows' shows and their row mark-up.
#include "service/windows/orb_show_lists.h"

#include "runtime/value.h"
#include "service/orb_errors.h"
#include "service/orb_social.h"
#include "service/orb_state.h"
#include "service/windows/orb_show.h"
#include "service/windows/windows_attach.h"
#include "ui/layout/wle_reader.h"
#include "ui/layout/wle_store.h"
#include "ui/layout/wle_tween.h"

#include <string>

namespace service::windows {

namespace {

// One row: a multielement of two labels; with a variant, each label's column style is
// followed by that column's variant style.
void append_row(std::string& out, std::string_view key, const char* left, const char* right,
                std::string_view left_text, std::string_view right_text, const char* variant) {
    // With key "friends", left column "name" and variant "online", the left label gets the styles
    // friends.item.name and friends.item.name.online. The window's document has to define them, or
    // the row fails to load.
    const std::string item = std::string(key) + ".item";
    auto label = [&](const char* column, std::string_view text) {
        const std::string style = item + "." + column;
        out += "<label style[" + style;
        if (variant) out += ", " + style + "." + variant;
        // Just the text is escaped. The key, column and variant go into the mark-up as they are,
        // so pass fixed names there, not text from the service.
        out += "]>" + escape_row_text(text) + "</label>";
    };
    out += "<multielement style[" + item + "]>";
    label(left, left_text);
    label(right, right_text);
    out += "</multielement>";
}

// Rebuilds the list's rows and shows the window; `rows` is built only once the
// window's elements are known to be there.
template <class BuildRows>
void show_list(Windows& w, WindowType type, const char* container, const char* missing, BuildRows&& rows) {
    // Steps run from the least to the most visible: load the root, find the container, build the
    // rows, swap them in, then show. A failure at any step returns before the window is shown or
    // its open flag is set.
    const wle::ElementId root = window_root_loaded(w, type);
    if (root == wle::none) return;
    const wle::ElementId list = wle::wle_find(w.engine, root, container);
    if (list == wle::none) {
        XRelay_error_always(w.orb, missing);
        return;
    }
    // Built in full as one string first, so the old rows stay until the whole new list is ready to
    // replace them.
    const std::string markup = rows();
    // A document error in the rows (a row style the document lacks) is reported as
    // fatal; the window is not shown.
    if (!windows_guard([&] { wle::wle_replace_children(w.engine, root, list, markup); })) return;
    wle::wle_show(w.engine, root);
    w.open(type) = 1;
}

// The constant's name includes the "@". An unknown name gives the text of the number 0 rather than
// an error.
std::string state_text(const Windows& w, const char* constant) { return global_constant(w, constant).to_string(); }

}  // namespace

std::string escape_row_text(std::string_view text) {
    std::string out;
    // The 8 extra bytes leave room for a few backslashes; the string grows if more are needed.
    out.reserve(text.size() + 8);
    int chars = 0;
    bool leading = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // UTF-8 continuation bytes have the top bits 10 and are not counted. A two-byte character
        // C3 A9 adds one to the count at C3 and none at A9. The loop stops at the first byte of
        // the 65th character, so the 64th is kept whole. Added backslashes do not count towards
        // the limit.
        if ((c & 0xC0) != 0x80 && ++chars > row_text_limit) break;  // a new code point past the limit
        switch (c) {
        case '<': case '>': case '/': case '\\': case '[': case ']': case ',':
            out += '\\';
            out += static_cast<char>(c);
            break;
        case '\t': out += ' '; break;
        case '@':
            // "  @name" becomes "  \@name", while "a@b" stays as it is, because the "a" has
            // already ended the leading part.
            if (leading) out += '\\';
            out += '@';
            break;
        default: out += static_cast<char>(c); break;
        }
        // Tabs count as blank here too, since they are written out as spaces: an "@" after a
        // leading tab still needs its backslash.
        if (c != ' ' && c != '\t') leading = false;
    }
    return out;
}

void orb_show_achievements(Windows& w) {
    show_list(w, wt_achievements, "achievements.container",
              "The achievement screen needs an 'achievements.container' element to function properly", [&] {
                  std::string rows;
                  // With a count of 0 the rows are an empty string: the list is emptied and the
                  // window still opens. The other lists behave the same way.
                  const int n = static_cast<int>(orb_achievement_count(w.orb));
                  for (int i = 0; i < n; ++i) {
                      const std::string a = orb_achievement_find(w.orb, i);
                      // One flag picks both the text and the style variant, so the wording and the
                      // look of a row cannot disagree.
                      const bool reached = orb_achievement_isreached(w.orb, a) == 1;
                      append_row(rows, "achievements", "title", "reached", orb_achievement_description(w.orb, a),
                                 state_text(w, reached ? "@txt_reached" : "@txt_not_reached"),
                                 reached ? "reached" : "notreached");
                  }
                  return rows;
              });
}

void orb_show_friends(Windows& w) {
    show_list(w, wt_friends, "friends.container",
              "The friends screen needs an 'friends.container' element to function properly", [&] {
                  std::string rows;
                  const int n = static_cast<int>(orb_friend_count(w.orb));
                  for (int i = 0; i < n; ++i) {
                      // The index is just for walking the list; the online state and the name are
                      // asked for by the friend's own number.
                      const double f = orb_friend_get(w.orb, i).to_number();
                      const bool online = orb_friend_isonline(w.orb, f) == 1;
                      append_row(rows, "friends", "name", "status", orb_friend_name(w.orb, f),
                                 state_text(w, online ? "@txt_online" : "@txt_offline"), online ? "online" : "offline");
                  }
                  return rows;
              });
}

void orb_show_statistics(Windows& w) {
    show_list(w, wt_statistics, "statistics.container",
              "The statistics screen needs an 'statistics.container' element to function properly", [&] {
                  std::string rows;
                  const int n = static_cast<int>(orb_statistic_count(w.orb));
                  for (int i = 0; i < n; ++i) {
                      const std::string s = orb_statistic_find(w.orb, i);
                      // No variant: a statistic has no state to show, so each label gets its plain
                      // column style.
                      append_row(rows, "statistics", "title", "value", orb_statistic_description(w.orb, s),
                                 rt::format_number(orb_statistic_get(w.orb, s)), nullptr);
                  }
                  return rows;
              });
}

// Unlike the other three shows, this one checks the list and both elements itself before calling
// show_list, because it changes the title first. An unknown list or a missing container therefore
// leaves the old title in place.
void orb_show_highscore(Windows& w, double list) {
    const wle::ElementId root = window_root_loaded(w, wt_highscore);
    if (root == wle::none) return;
    if (!orb_highscore_list_exists(w.orb, list)) {
        XRelay_error_always(w.orb, "orb_show_highscore: Highscore list does not exist");
        return;
    }
    const wle::ElementId title = wle::wle_find(w.engine, root, "highscores.title");
    if (title == wle::none || wle::wle_find(w.engine, root, "highscores.container") == wle::none) {
        XRelay_error_always(w.orb, "The highscore screen needs a 'highscores.container' and a 'highscores.title' "
                                   "element to function properly");
        return;
    }
    // A plain property: the title goes into no mark-up.
    wle::wle_put(w.engine, title, wle::slot::text, orb_highscore_list_title(w.orb, list));
    // Goes with the text written just before it, marking the label's content as changed; set_text
    // in the login windows writes the same pair.
    wle::wle_put(w.engine, title, wle::slot::content_changed, 1);
    // The container was already found above, so show_list has no use for its message about a
    // missing one and gets an empty text.
    show_list(w, wt_highscore, "highscores.container", "", [&] {
        std::string rows;
        const int n = static_cast<int>(orb_highscore_count(w.orb, list));
        for (int i = 0; i < n; ++i)
            append_row(rows, "highscores", "name", "score", orb_highscore_name(w.orb, list, i),
                       orb_highscore_score(w.orb, list, i).to_string(), nullptr);
        return rows;
    });
}

}  // namespace service::windows
