// game/items/quest_boards.cpp
// The quest boards' rules (see quest_boards.h).
#include "game/items/quest_boards.h"

#include "game/items/safe_ini_player.h"
#include "game/items/shop_cards.h"
#include "runtime/platform.h"

namespace game {

namespace {

// A quest's number is its place here plus one and must match QuestNumber, since quest_progress
// counts by that number while the board reads goal and reward at current - 1. A sixth quest also
// means raising the 5 in create and click.
constexpr QuestInfo kRandom[] = {
    {"Break 1000 #Blocks, to get #1250 gems", 1000, {"", 1250}},
    {"Fuse 10 #items, to get #1 Planet Lock", 10, {"obj_block_qj", 1}},
    {"Levelup 1 #time, to get #1 atm", 1, {"obj_wall_a0", 1}},
    {"Place 300 #blocks, to get #1 pickaxe", 300, {"pickaxe", 1}},
    {"Collect 1000 gems #blocks, to get #5 Gold Blocks", 1000, {"obj_block_qx", 5}},
};

// The stored current2 is a place in this list, so inserting or reordering steps moves players who
// are midway. Each claim takes its own goal, so the whole chain costs 5 + 10 + 20 + 30 + 50 + 100
// = 215 ghosts.
constexpr QuestInfo kHalloween[] = {
    {"Gather 5 Ghosts, #for 3 spider webs.", 5, {"obj_block_ss", 3}},
    {"Gather 10#ghosts, to get #5 Pumpkins", 10, {"obj_block_pu", 5}},
    {"Gather 20 #ghosts, to get #1 Ghost Costume", 20, {"ghostcostume", 1}},
    {"Gather 30 #ghosts, to get #2 Grave Stones", 30, {"obj_block_gs", 2}},
    {"Gather 50 #ghosts, to get #a Ghastly Cape", 50, {"gastlycape", 1}},
    {"Gather 100 #ghosts, to get #Lucifer's Wings", 100, {"luciferwing", 1}},
};

constexpr QuestInfo kWinter[] = {
    {"Gather 10 #Snowballs,# for a snowman.", 10, {"obj_block_sm", 1}},
    {"Gather 25#snowballs, to get #1 Snowglobe", 25, {"obj_block_sg", 1}},
    {"Gather 50 #snowballs, to get #1 LED Sweater", 50, {"ledsweater", 1}},
    {"Gather 100 #snowballs, to get #1 frost cape", 100, {"frostcape", 1}},
};

const QuestChain kHalloweenChain{halloween_section, "ghost", kHalloween};
const QuestChain kWinterChain{winter_section, "snowball", kWinter};

// Dereferences the store unchecked, so the board methods test items.inventory.store before they
// reach a helper that uses it.
PlayerStore& store_of(const ItemsContext& items) { return *items.inventory.store; }

double read(const ItemsContext& items, std::string_view section, std::string_view key) {
    return store_of(items).orb_ini_player_read(section, key).to_number();
}
bool exists(const ItemsContext& items, std::string_view section, std::string_view key) {
    return store_of(items).orb_ini_player_exists(section, key);
}

// The stored quest or step number when it is one of 1..n, else 0.
int stored_step(const ItemsContext& items, std::string_view section, std::string_view key, int n) {
    if (!exists(items, section, key)) return 0;
    const double v = read(items, section, key);
    // The range test runs first so that the cast stays within int. With n = 4, a stored 3 gives 3,
    // while 0, 2.5 and 5 give 0; a finished chain stores n + 1 and so reads as no step.
    return v >= 1 && v <= n && v == static_cast<int>(v) ? static_cast<int>(v) : 0;
}

// Whether the reward fits once `taken` of the chain item are gone; the player is told when not.
bool reward_fits(ItemsContext& items, const QuestReward& r, std::string_view taken_key = {}, double taken = 0) {
    if (r.item.empty()) return true;
    // The removal is part of the check, so it covers the inventory as the claim will leave it.
    // Without a taken key, subspan(1) drops that entry and just the reward is checked.
    const ItemChange change[] = {{taken_key, -taken}, {r.item, r.amount}};
    return inventory_room_or_tell(items.inventory, std::span(change).subspan(taken_key.empty() ? 1 : 0));
}

void pay(ItemsContext& items, const QuestReward& r) {
    Inventory& inv = items.inventory;
    if (!r.item.empty()) {
        inventory_item_add(inv, rt::Value(r.item), r.amount);
        return;
    }
    // Reads by way of the shadow copy and writes both copies back, so they stay equal. With 300
    // gems and the reward of quest 1, 1550 is stored and the hook gets the change 1250 and the new
    // balance 1550.
    const double balance = safe_ini_player_read_real(store_of(items), gems_section, gems_key) + r.amount;
    safe_ini_player_write(store_of(items), items.game.platform().random, gems_section, gems_key, rt::Value(balance));
    if (items.hooks.gems_changed) items.hooks.gems_changed(r.amount, balance);
}

std::string counter(double shown, double goal) {
    std::string text = "\n";
    text += rt::Value(shown).to_string();
    text += '/';
    text += rt::Value(goal).to_string();
    return text;
}

} // namespace

std::span<const QuestInfo> random_quests() { return kRandom; }
const QuestChain& halloween_chain() { return kHalloweenChain; }
const QuestChain& winter_chain() { return kWinterChain; }

std::string board_lines(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch == '#') ch = '\n';
    return out;
}

// --- the random board ---

void RandomBoard::create(ItemsContext& items) {
    current = items.inventory.store ? stored_step(items, quests_section, "current", 5) : 0;
}

void RandomBoard::step(ItemsContext& items) {
    if (!items.inventory.store || current == 0) return;
    // Runs again on each step while the goal is met; the store sends the flag once because its
    // value stays the same. The flag, not the counter, makes the board claimable.
    if (read(items, quests_section, "progress") >= kRandom[current - 1].goal)
        store_of(items).orb_ini_player_write(quests_section, "completed", rt::Value(1));
}

void RandomBoard::click(ItemsContext& items) {
    if (!items.inventory.store) return;
    PlayerStore& store = store_of(items);
    if (current == 0) {
        // Clears a leftover flag before the new quest starts. Otherwise the check below would find
        // it in this same click, and the board would show as claimable with progress at 0.
        store.orb_ini_player_delete(quests_section, "completed");
        current = static_cast<int>(items.game.platform().random.irandom_range(1, 5));
        store.orb_ini_player_write(quests_section, "current", rt::Value(current));
        store.orb_ini_player_write(quests_section, "progress", rt::Value(0));
    }
    if (current > 0 && store.orb_ini_player_exists(quests_section, "completed")) {
        const QuestInfo& q = kRandom[current - 1];
        // The claim acts on the goal as it stands, and keeps the quest while its reward has no room.
        if (read(items, quests_section, "progress") < q.goal) {
            store.orb_ini_player_delete(quests_section, "completed");
            return;
        }
        // Returning here leaves current, progress and the flag alone, so the player can make room
        // and click again.
        if (!reward_fits(items, q.reward)) return;
        pay(items, q.reward);
        current = 0;
        store.orb_ini_player_write(quests_section, "current", rt::Value(0));
        store.orb_ini_player_delete(quests_section, "completed");
    }
}

BoardFrame RandomBoard::frame(const ItemsContext& items) const {
    if (current == 0 || !items.inventory.store) return BoardFrame::idle;
    // The presence of the flag decides, not its value or the counter; a goal just reached shows as
    // running until the next step() sets the flag.
    return exists(items, quests_section, "completed") ? BoardFrame::claimable : BoardFrame::running;
}

std::string RandomBoard::text(const ItemsContext& items) const {
    if (current == 0 || !items.inventory.store) return {};
    const QuestInfo& q = kRandom[current - 1];
    // Quest 3 has goal 1, but quest_progress adds 1 per level-up: three of them would show as 3/1
    // without the cap below. The stored number is left as it is.
    double progress = read(items, quests_section, "progress");
    if (current == 3 && progress > 0) progress = 1;   // a level-up counts once
    return board_lines(q.text) + counter(progress, q.goal);
}

// --- the chains ---

void ChainBoard::create(ItemsContext& items) {
    const int n = static_cast<int>(chain->steps.size());
    current2 = items.inventory.store ? stored_step(items, chain->section, "current2", n) : 0;
}

void ChainBoard::step(ItemsContext& items) {
    if (!items.inventory.store) return;
    const int n = static_cast<int>(chain->steps.size());
    // The store wins over the member, so a board picks up a valid step written by another board of
    // the same chain.
    if (const int k = stored_step(items, chain->section, "current2", n)) current2 = k;
    if (current2 == 0) return;
    if (inventory_item_get(items.inventory, rt::Value(chain->item)) >= chain->steps[current2 - 1].goal)
        store_of(items).orb_ini_player_write(chain->section, "completed", rt::Value(1));
}

void ChainBoard::click(ItemsContext& items) {
    if (!items.inventory.store) return;
    PlayerStore& store = store_of(items);
    const int n = static_cast<int>(chain->steps.size());
    if (current2 == 0) {
        // A finished chain starts again at step 1 on a board created after its last claim; the
        // board of that claim ignores clicks.
        if (finished_here) return;
        store.orb_ini_player_delete(chain->section, "completed");
        current2 = 1;
        store.orb_ini_player_write(chain->section, "current2", rt::Value(1));
        store.orb_ini_player_write(chain->section, "progress", rt::Value(0));
    } else if (const int k = stored_step(items, chain->section, "current2", n)) {
        current2 = k;
    }
    if (current2 == 0 || !store.orb_ini_player_exists(chain->section, "completed")) return;
    const QuestInfo& s = chain->steps[current2 - 1];
    Inventory& inv = items.inventory;
    const double held = inventory_item_get(inv, rt::Value(chain->item));
    if (held < s.goal) {   // given away since the step was complete: no pay, the step runs on
        store.orb_ini_player_delete(chain->section, "completed");
        return;
    }
    // At a full inventory the step stays claimable and nothing is taken.
    if (!reward_fits(items, s.reward, chain->item, s.goal)) return;
    // From here the claim goes through. With 12 snowballs at the first winter step, the count
    // becomes 2, one obj_block_sm is paid and current2 is stored as 2. Dropping the flag makes the
    // next step wait until step() finds its own goal held.
    store.orb_ini_player_delete(chain->section, "completed");
    // Taken before the reward is paid, since the room check counted on these items being gone.
    inventory_item_set(inv, rt::Value(chain->item), held - s.goal);
    pay(items, s.reward);
    const int next = current2 + 1;
    // After the last step the stored value is one past the list, 5 for winter, which stored_step
    // turns into 0.
    store.orb_ini_player_write(chain->section, "current2", rt::Value(next));
    current2 = next > n ? 0 : next;
    finished_here = next > n;
}

BoardFrame ChainBoard::frame(const ItemsContext& items) const {
    if (current2 == 0 || !items.inventory.store) return BoardFrame::idle;
    return exists(items, chain->section, "completed") ? BoardFrame::claimable : BoardFrame::running;
}

std::string ChainBoard::text(const ItemsContext& items) const {
    if (current2 == 0 || !items.inventory.store) return {};
    const QuestInfo& s = chain->steps[current2 - 1];
    // The counter shows the items held now, not a stored progress, and may pass the goal, as in
    // 14/10.
    return board_lines(s.text) + counter(inventory_item_get(items.inventory, rt::Value(chain->item)), s.goal);
}

} // namespace game
