// runtime/dialogs.cpp: dialogs answered from a script.
#include "runtime/dialogs.h"
#include "runtime/game.h"
#include "runtime/value.h"

#include <cstdio>

namespace rt {
namespace {

// Answers dialogs at once from one queue of scripted texts and logs each call in asked_. Questions
// and prompts, blocking or not, take from the front in the order they are asked, so an answer goes
// to whichever comes next. The asynchronous calls settle their result immediately but park it in
// ready_ and return its id; poll later passes these events to the game. A fatal error is only
// flagged when shown, and poll turns the flag into a request to end the game.
bool is_yes(const std::string& a) { return a == "yes" || a == "y" || a == "1" || a == "true" || a == "Yes"; }
constexpr const char* kCancel = "<cancel>";

} // namespace

// Leaves out untouched when the queue is empty, so callers test the result before they look at the
// text.
bool ScriptedDialogs::take(std::string& out) {
    if (answers_.empty()) return false;
    out = std::move(answers_.front());
    answers_.pop_front();
    return true;
}

// Another text stays queued: with "yes" at the front, the message passes and the next question
// gets it.
void ScriptedDialogs::show_message(std::string_view text) {
    asked_.push_back({Kind::message, std::string(text), {}, false});
    // A message box takes an answer only if the script gave one for it ("ok").
    if (!answers_.empty() && (answers_.front() == "ok" || answers_.front() == "OK")) answers_.pop_front();
}

bool ScriptedDialogs::show_question(std::string_view text) {
    asked_.push_back({Kind::question, std::string(text), {}, false});
    std::string a;
    // The answer is used up even when it means no.
    return take(a) && is_yes(a);
}

std::string ScriptedDialogs::get_string(std::string_view prompt, std::string_view def) {
    asked_.push_back({Kind::get_string, std::string(prompt), std::string(def), false});
    std::string a;
    if (!take(a) || a == kCancel) return std::string(def);
    return a;
}

double ScriptedDialogs::get_integer(std::string_view prompt, double def) {
    asked_.push_back({Kind::get_integer, std::string(prompt), format_number(def), false});
    std::string a;
    if (!take(a) || a == kCancel) return def;
    return parse_number(a);
}

int ScriptedDialogs::get_string_async(std::string_view prompt, std::string_view def) {
    asked_.push_back({Kind::get_string, std::string(prompt), std::string(def), true});
    DialogEvent e;
    // Ids start at 1 and are shared by all the asynchronous kinds, so one id names one dialog.
    e.dialog = next_id_++;
    std::string a;
    const bool got = take(a) && a != kCancel;
    e.status = got ? 1 : 0;
    // The default is filled in on a cancel too, so status, not result, tells whether an answer was
    // given.
    e.result = got ? a : std::string(def);
    ready_.push_back(std::move(e));
    return ready_.back().dialog;
}

int ScriptedDialogs::get_integer_async(std::string_view prompt, double def) {
    asked_.push_back({Kind::get_integer, std::string(prompt), format_number(def), true});
    DialogEvent e;
    e.dialog = next_id_++;
    std::string a;
    const bool got = take(a) && a != kCancel;
    e.status = got ? 1 : 0;
    e.value = got ? parse_number(a) : def;
    e.result = format_number(e.value);
    ready_.push_back(std::move(e));
    return ready_.back().dialog;
}

int ScriptedDialogs::show_question_async(std::string_view text) {
    asked_.push_back({Kind::question, std::string(text), {}, true});
    DialogEvent e;
    e.dialog = next_id_++;
    std::string a;
    e.status = take(a) && is_yes(a) ? 1 : 0;
    ready_.push_back(std::move(e));
    return ready_.back().dialog;
}

// Takes nothing from the queue and reports status 1.
int ScriptedDialogs::show_message_async(std::string_view text) {
    asked_.push_back({Kind::message, std::string(text), {}, true});
    DialogEvent e;
    e.dialog = next_id_++;
    e.status = 1;
    ready_.push_back(std::move(e));
    return ready_.back().dialog;
}

void ScriptedDialogs::show_error(std::string_view text, bool fatal) {
    asked_.push_back({Kind::error, std::string(text), {}, false});
    std::fprintf(stderr, "%s: %.*s\n", fatal ? "fatal error" : "error", static_cast<int>(text.size()), text.data());
    if (fatal) fatal_ = true;
}

void ScriptedDialogs::poll(Game& g) {
    for (auto& e : ready_) g.post_dialog(std::move(e));
    // Emptied after posting, so an event is delivered once; fatal_ stays set, and later polls ask
    // for the end again.
    ready_.clear();
    if (fatal_) g.game_end();
}

} // namespace rt
