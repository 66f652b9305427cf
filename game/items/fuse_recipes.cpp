// game/items/fuse_recipes.cpp
// The recipe table (see fuse_recipes.h). Two rows name keys the catalogue does not have;
// they use the catalogue's keys instead, so that what they give can be placed: row 10
// gives the Chest (`obj_wall_c0`), and row 72 fuses the Trunk (`obj_wall_dd`) with dirt
// into the Stump (`obj_wall_dc`).
#include "game/items/fuse_recipes.h"

#include <iterator>

namespace game {

namespace {

// Each row reads first slot, second slot, result, and order matters: obj_block_qt with
// obj_block_qy gives obj_block_qa, while the swapped pair has its own row giving obj_block_qs.
// Results feed other fuses, so renaming a key means changing it in every column where it occurs.
// No row pairs a key with itself, and fuse_station relies on that: it reads both counts before
// lowering either, then writes each back less one, so a row with two equal inputs would use up one
// piece instead of two. A repeated pair would never be reached, since on_fuse stops at the first
// match.
constexpr FuseRecipe kRecipes[] = {
    {"obj_block_qe", "obj_block_wp", "obj_block_qt"},
    {"obj_block_wl", "obj_block_wj", "obj_block_rb"},
    {"obj_block_rb", "obj_block_wl", "obj_block_bc"},
    {"obj_block_sd", "obj_block_sw", "obj_block_sr"},
    {"obj_block_qw", "obj_block_qe", "obj_block_qy"},
    {"obj_block_qr", "obj_block_qw", "obj_block_qu"},
    {"obj_block_qr", "obj_block_qe", "obj_block_qi"},
    {"obj_block_qe", "obj_block_qw", "obj_block_qo"},
    {"obj_block_qe", "obj_block_qr", "obj_block_qp"},
    {"obj_block_qx", "obj_block_qh", "obj_wall_c0"},
    {"obj_block_wp", "obj_block_qh", "obj_block_qz"},
    {"obj_block_qw", "obj_block_wp", "obj_block_qr"},
    {"obj_block_qi", "obj_block_cf", "obj_block_ic"},
    {"obj_block_pu", "obj_block_qy", "pumpkinmask"},
    {"obj_block_qt", "obj_block_qy", "obj_block_qa"},
    {"obj_block_qy", "obj_block_qt", "obj_block_qs"},
    {"obj_block_qu", "obj_block_qt", "obj_block_qd"},
    {"obj_block_qi", "obj_block_qu", "obj_block_qf"},
    {"obj_block_qo", "obj_block_qp", "obj_block_qg"},
    {"obj_block_qp", "obj_block_qo", "obj_block_qh"},
    {"obj_block_qa", "obj_block_qs", "obj_block_qv"},
    {"obj_block_qs", "obj_block_qa", "obj_block_qb"},
    {"obj_block_qd", "obj_block_qf", "obj_block_qn"},
    {"obj_block_qf", "obj_block_qd", "obj_block_qm"},
    {"obj_block_qg", "obj_block_qh", "obj_block_wq"},
    {"obj_block_qh", "obj_block_qg", "obj_block_ww"},
    {"obj_block_ql", "obj_block_qr", "obj_block_we"},
    {"obj_block_qe", "obj_block_qg", "obj_block_wl"},
    {"obj_block_qh", "obj_block_qr", "obj_block_qk"},
    {"obj_block_wp", "obj_block_qe", "obj_block_wf"},
    {"obj_block_qg", "obj_block_wl", "obj_block_wo"},
    {"obj_block_qg", "obj_block_qo", "obj_block_ql"},
    {"obj_block_qo", "obj_wall_i0", "obj_block_wj"},
    {"obj_wall_u0", "obj_block_qi", "obj_wall_f0"},
    {"obj_block_qt", "obj_block_qw", "obj_block_cb"},
    {"obj_block_qu", "obj_block_qw", "obj_block_ca"},
    {"obj_block_qo", "obj_block_qw", "obj_block_cc"},
    {"obj_block_qp", "obj_block_qw", "obj_block_cd"},
    {"obj_block_qf", "obj_block_qw", "obj_block_ce"},
    {"obj_block_qi", "obj_block_qw", "obj_block_cf"},
    {"obj_block_qy", "obj_block_qw", "obj_block_cg"},
    {"obj_block_qd", "obj_block_qw", "obj_block_ch"},
    {"obj_block_qg", "obj_block_qw", "obj_block_ci"},
    {"obj_block_qh", "obj_block_qw", "obj_block_cj"},
    {"obj_block_wf", "obj_block_qg", "obj_block_wz"},
    {"obj_wall_q0", "obj_wall_w0", "obj_wall_r0"},
    {"obj_wall_w0", "obj_wall_q0", "obj_wall_t0"},
    {"obj_wall_e0", "obj_wall_q0", "obj_wall_y0"},
    {"obj_wall_q0", "obj_wall_e0", "obj_wall_u0"},
    {"obj_wall_w0", "obj_wall_e0", "obj_wall_i0"},
    {"obj_wall_e0", "obj_wall_w0", "obj_wall_o0"},
    {"obj_wall_t0", "obj_block_qy", "obj_wall_p0"},
    {"obj_block_qh", "obj_block_wl", "pickaxe"},
    {"obj_block_qh", "obj_block_wj", "dog_hat"},
    {"obj_block_qw", "obj_block_qy", "black_jacket"},
    {"obj_block_qw", "obj_block_qt", "black_pants"},
    {"spaceshirt", "obj_block_mg", "golden_spaceshirt"},
    {"spacepants", "obj_block_mg", "golden_spacepants"},
    {"spaceshoes", "obj_block_mg", "golden_spaceshoes"},
    {"spacehelmet", "obj_block_mg", "golden_spacehelmet"},
    {"obj_block_mu", "obj_block_qs", "alienhead"},
    {"obj_block_qg", "obj_block_ma", "aliensuit"},
    {"obj_block_qs", "obj_block_qg", "alienpants"},
    {"obj_block_mu", "obj_block_qg", "alienshoes"},
    {"obj_block_wl", "obj_block_qh", "silverbow"},
    {"obj_block_wj", "obj_block_qo", "wedding_dress"},
    {"obj_block_qu", "obj_block_qd", "blondehair"},
    {"obj_block_wp", "obj_block_qw", "sunshirt"},
    {"obj_block_qi", "obj_block_qg", "jeans"},
    {"obj_block_qy", "obj_block_da", "obj_block_db"},
    {"obj_block_qy", "obj_block_qu", "obj_block_da"},
    {"obj_wall_dd", "obj_block_qw", "obj_wall_dc"},
    {"obj_block_qy", "obj_block_wp", "obj_block_de"},
    {"obj_block_qp", "obj_block_qe", "sleekcut"},
    {"obj_block_qp", "obj_block_qg", "tuxedo_shoes"},
    {"obj_block_qg", "obj_block_qp", "tuxedo_pants"},
    {"obj_block_qp", "obj_block_qt", "tuxedo_suit"},
    {"obj_block_qh", "obj_block_qp", "mustache"},
    {"obj_block_gs", "obj_block_qp", "cloak"},
    {"obj_block_ss", "obj_block_gs", "scythe"},
    {"obj_block_qt", "obj_block_wp", "fireshirt"},
    {"obj_block_wo", "obj_block_qg", "banditpants"},
    {"obj_block_qo", "obj_block_qg", "banditshirt"},
    {"obj_block_qp", "obj_block_wo", "banditmask"},
    {"obj_block_qa", "obj_block_qt", "redemohair"},
    {"obj_block_wl", "obj_block_qg", "saber"},
};

} // namespace

// The span views the static array itself, so it stays valid for the whole run, and its length
// follows the number of rows with no count to maintain. The keys inside are views of string
// literals, so callers may keep them as well.
std::span<const FuseRecipe> fuse_recipes() { return kRecipes; }

// Scans the table from the top and compares both keys byte for byte, so a key in another letter
// case matches nothing here even though the inventory store would find it. The answer is a fresh
// string rather than a view, so it depends neither on the table nor on the arguments, and
// fuse_station can clear its two slot strings without touching the result.
std::string on_fuse(std::string_view first, std::string_view second) {
    for (const FuseRecipe& r : kRecipes)
        if (r.first == first && r.second == second) return std::string(r.result);
    // An empty string means no recipe, so a row must never have an empty result: fuse_station
    // tests for it and leaves before it looks at any count. A slot it has cleared ends here too,
    // as no row holds an empty key.
    return {};
}

} // namespace game
