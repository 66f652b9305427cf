// game/items/fuse_recipes.h
// The fuse recipes: 86 ordered pairs of item keys, each fusing into a third key. A pair
// fuses only in the order of its row (B, A is a recipe only where its own row exists);
// keys compare exactly, letter case included. `on_fuse` answers the fuse stations and
// the world object alike.
#pragma once

#include "runtime/value.h"

#include <concepts>
#include <span>
#include <string>
#include <string_view>

namespace game {

struct FuseRecipe {
    std::string_view first, second, result;
};

// Every row in table order; the first row whose pair matches wins.
std::span<const FuseRecipe> fuse_recipes();

// The result key of the row with exactly this ordered pair, "" when there is none.
std::string on_fuse(std::string_view first, std::string_view second);
// Either argument may be a number, taken as its decimal text. (A template so that texts
// pick the overload above.)
template <std::same_as<rt::Value> V>
std::string on_fuse(const V& first, const V& second) {
    return on_fuse(std::string_view(first.to_string()), std::string_view(second.to_string()));
}

} // namespace game
