// runtime/dialogs.h
// ScriptedDialogs answers every dialog from a queue of scripted answers and records
// what was asked, for headless runs and tests. Answers are texts: a question takes
// "yes", "y", "1" or "true" as yes and anything else as no; a number prompt parses
// its answer (0 when it is no number); "<cancel>" cancels a prompt (the default is
// returned, an asynchronous prompt reports status 0). With the queue empty, every
// prompt returns its default and a question answers no.
#pragma once

#include "runtime/instance.h"
#include "runtime/platform.h"

#include <deque>
#include <string>
#include <vector>

namespace rt {

class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { message, question, get_string, get_integer, error };
    struct Asked {
        Kind kind;
        std::string text;
        std::string def;   // default of a prompt, as text
        bool async = false;
    };

    void answer(std::string a) { answers_.push_back(std::move(a)); }
    const std::vector<Asked>& asked() const { return asked_; }
    size_t pending_answers() const { return answers_.size(); }
    // Set when a fatal error was shown; the runner ends the game.
    bool fatal_shown() const { return fatal_; }

    void show_message(std::string_view text) override;
    bool show_question(std::string_view text) override;
    std::string get_string(std::string_view prompt, std::string_view def) override;
    double get_integer(std::string_view prompt, double def) override;
    int get_string_async(std::string_view prompt, std::string_view def) override;
    int get_integer_async(std::string_view prompt, double def) override;
    int show_question_async(std::string_view text) override;
    int show_message_async(std::string_view text) override;
    void show_error(std::string_view text, bool fatal) override;
    void poll(Game& g) override;

private:
    bool take(std::string& out);   // false when the queue is empty
    std::deque<std::string> answers_;
    std::vector<Asked> asked_;
    std::vector<DialogEvent> ready_;
    int next_id_ = 1;
    bool fatal_ = false;
};

} // namespace rt
