// game/items/safe_ini_player.cpp
// The shadow-copy wrappers (see safe_ini_player.h).
#include "game/items/safe_ini_player.h"

namespace game {
namespace {

// Length of the shadow copy's prefix: three digits and "_".
constexpr size_t shadow_prefix_length = 4;

} // namespace

std::string safe_ini_section(std::string_view section) {
    std::string s = "safe_";
    s.append(section);
    return s;
}

void safe_ini_player_write(PlayerStore& store, rt::Random& random, std::string_view section, std::string_view key,
                           const rt::Value& value) {
    // The text is made once so that both entries hold the same value; numbers are stored as text
    // too. Writing 1550 gives the plain entry 1550 and a shadow copy such as 417_1550.
    const std::string text = value.to_string();
    store.orb_ini_player_write(section, key, rt::Value(text));
    // The bounds 100 and 999 keep the prefix at three digits; the reader cuts a fixed four
    // characters and relies on that.
    std::string shadow = std::to_string(random.irandom_range(100, 999));
    shadow += '_';
    shadow += text;
    store.orb_ini_player_write(safe_ini_section(section), key, rt::Value(std::move(shadow)));
}

std::string safe_ini_player_read_string(const PlayerStore& store, std::string_view section, std::string_view key) {
    const std::string shadow_section = safe_ini_section(section);
    // Once a shadow copy exists, its value is returned even when it is empty; the plain entry is
    // no fallback then.
    if (store.orb_ini_player_exists(shadow_section, key)) {
        const std::string shadow = store.orb_ini_player_read(shadow_section, key).to_string();
        // A copy shorter than its prefix (written by other code) holds no value.
        return shadow.size() > shadow_prefix_length ? shadow.substr(shadow_prefix_length) : std::string();
    }
    if (!store.orb_ini_player_exists(section, key)) return {};
    return store.orb_ini_player_read(section, key).to_string();
}

double safe_ini_player_read_real(const PlayerStore& store, std::string_view section, std::string_view key) {
    return rt::parse_number(safe_ini_player_read_string(store, section, key));
}

bool safe_ini_player_exists(const PlayerStore& store, std::string_view section, std::string_view key) {
    return store.orb_ini_player_exists(section, key);
}

// Both entries must go: a shadow copy left behind would still be returned by the readers.
void safe_ini_player_delete(PlayerStore& store, std::string_view section, std::string_view key) {
    store.orb_ini_player_delete(section, key);
    store.orb_ini_player_delete(safe_ini_section(section), key);
}

// Walks from the end, moving whole characters. For the bytes 61 C3 A9 it steps back from A9 to C3
// and appends C3 A9, then 61. The limit of four bytes bounds a run of stray continuation bytes,
// and each pass consumes at least one byte, so the loop ends.
std::string string_crypt(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t end = text.size();
    while (end > 0) {
        // Back to the first byte of the character that ends at `end` (skip continuation bytes).
        size_t begin = end - 1;
        while (begin > 0 && end - begin < 4 && (static_cast<unsigned char>(text[begin]) & 0xC0) == 0x80) --begin;
        out.append(text.substr(begin, end - begin));
        end = begin;
    }
    return out;
}

} // namespace game
