// game/items/obj_quest_boards.h
// The three quest boards as room objects: `obj_quests` (the random board) and the two
// chains `obj_halloweenquests` and `obj_winterquests`, over the rules of quest_boards.h.
// Each rebuilds itself from the player store when created; every frame a left release
// over the board clicks it (before the step, so the click's change shows in the same
// frame), the step checks the goal, and the board shows its state's frame with the text
// in fnt_big at its position. A release that lands on the raised drawer is the drawer's.
#pragma once

#include "game/items/quest_boards.h"
#include "runtime/game.h"
#include "runtime/instance.h"

#include <string>
#include <vector>

namespace game {

class obj_quests final : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;

    RandomBoard board;
    void click();   // also called by tests

protected:
    bool get_own(std::string_view name, rt::Value& out) const override;
};

class obj_chain_board final : public rt::Instance {
public:
    explicit obj_chain_board(const QuestChain& chain) : board(chain) {}
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;

    ChainBoard board;
    void click();

protected:
    bool get_own(std::string_view name, rt::Value& out) const override;
};

// Registers the three kinds and their pictures (once per game).
void register_quest_boards(rt::Game& g);
// The boards one above the other, at the middle of the room.
std::vector<rt::RoomInfo::Placement> quest_board_instances(const rt::Game& g);

namespace board_layout {
inline constexpr double x = 520, top = 136, pitch = 176;
} // namespace board_layout

} // namespace game
