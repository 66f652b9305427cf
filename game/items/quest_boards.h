// game/items/quest_boards.h
// The three quest boards, as state and rules apart from their objects: the random board
// (one of five quests drawn by a click, counted by the actions of quest_progress.h, paid by
// a click once the goal is met) and the two chains (steps in a fixed order, each asking
// the player to hold a number of one item; the claim takes them and pays the step's
// reward). Everything lives in the player store, so a board rebuilds itself from it.
//
// A finished chain (`current2` one past its last step) stays finished: its board shows
// nothing and ignores clicks, so the chain's rewards are paid once. A chain claim checks
// the held count when it acts: a player who gave the items away since the step was
// complete is paid nothing, and the step runs again until the goal is held again.
#pragma once

#include "game/items/items_context.h"
#include "game/items/quest_progress.h"

#include <span>
#include <string>
#include <string_view>

namespace game {

inline constexpr std::string_view halloween_section = "halloweenquests";
inline constexpr std::string_view winter_section = "winterquests";

struct QuestReward {
    std::string_view item;   // "" for gems
    double amount;
};

struct QuestInfo {
    std::string_view text;   // a '#' starts a new line on the board
    double goal;
    QuestReward reward;
};

struct QuestChain {
    std::string_view section;
    std::string_view item;   // the item the steps ask for
    std::span<const QuestInfo> steps;
};

std::span<const QuestInfo> random_quests();   // quests 1 to 5
const QuestChain& halloween_chain();
const QuestChain& winter_chain();

// The board's picture: 0 idle, 1 goal reached and claimable, 2 running.
enum class BoardFrame { idle = 0, claimable = 1, running = 2 };

// The random board `obj_quests`.
struct RandomBoard {
    int current = 0;   // the shown quest, 0 for none

    void create(ItemsContext& items);
    void step(ItemsContext& items);
    void click(ItemsContext& items);
    BoardFrame frame(const ItemsContext& items) const;
    // The quest's text and its counter ("Break 1000 #Blocks, ...#12/1000"); "" when idle.
    std::string text(const ItemsContext& items) const;
};

// A chain board (`obj_halloweenquests`, `obj_winterquests`).
struct ChainBoard {
    explicit ChainBoard(const QuestChain& c) : chain(&c) {}
    const QuestChain* chain;
    int current2 = 0;   // the shown step, 0 for none
    bool finished_here = false;   // this board claimed the last step: it ignores clicks

    void create(ItemsContext& items);
    void step(ItemsContext& items);
    void click(ItemsContext& items);
    BoardFrame frame(const ItemsContext& items) const;
    std::string text(const ItemsContext& items) const;
};

// The text as drawn: every '#' a line break.
std::string board_lines(std::string_view text);

} // namespace game
