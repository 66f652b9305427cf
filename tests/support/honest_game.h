// tests/support/honest_game.h
// What every end-to-end player checks as it goes: an honest game never trips a tamper
// check that bans (stories that tamper clear `honest`). Header-only; include as
// "tests/support/honest_game.h".
#pragma once

#include <gtest/gtest.h>

#include "game/players/core/game_context.h"

namespace test_support {

inline void expect_no_tamper_ban(bool honest, const game::GameContext* ctx) {
    if (!honest || ctx == nullptr || ctx->tamper.banned == 0) return;
    ADD_FAILURE() << "banned by a tamper check in an honest game: "
                  << (ctx->tamper.lines.empty() ? std::string("(no line)") : ctx->tamper.lines.back());
}

} // namespace test_support
