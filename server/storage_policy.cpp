// Store write policy, rights lookup and the registration and address checks.
#include "server/storage_policy.h"

#include <algorithm>
#include <cstdint>

namespace server {

// Judges store writes by splitting a storage key at its first '>' and weighing the section, the
// record after it, the account and its rights. Sections compare through same_section, apart from
// the exact match on the ban section. The store checks are independent: store_write_allowed
// doesn't look at creator sections or the name registry, so a caller has to combine it with
// store_creator_allowed, picked by in_creator_section, and username_entry_allowed. store_section
// returns a view into its argument, valid only while that text lives.
std::string_view store_section(std::string_view storage_key) {
    const auto gt = storage_key.find('>');
    return gt == std::string_view::npos ? storage_key : storage_key.substr(0, gt);
}

// Changes the bytes A-Z only, whatever the locale, so UTF-8 sequences pass through intact and the
// length stays the same.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

namespace {

std::string_view trim_blanks(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Sections name the same thing whatever their letter case and surrounding blanks, so "System" and
// " system" must not slip past a rule about "system".
bool same_section(std::string_view a, std::string_view b) {
    return ascii_lower(trim_blanks(a)) == ascii_lower(trim_blanks(b));
}

}  // namespace

bool store_write_allowed(const StoreWritePolicy& policy, std::string_view storage_key, StoreOp op,
                         int rights, std::string_view account_name) {
    // Tested before the rights, so even an account with rights > 0 can't touch these records.
    if (is_creator_record(storage_key)) return false;
    if (rights > 0) return true;
    const auto section = store_section(storage_key);
    const bool restricted = std::any_of(policy.restricted_sections.begin(), policy.restricted_sections.end(),
                                        [&](const std::string& s) { return same_section(s, section); });
    if (!restricted) return true;
    // The own-ban exception holds for the ban section exactly as the game spells it.
    if (op != StoreOp::write || section != policy.ban_section || account_name.empty()) return false;
    // Also keeps the next substr in range: it would throw for a start past the end. A key ending
    // in '>' passes and gives an empty record.
    if (storage_key.size() == section.size()) return false;  // no '>' at all
    const auto record = storage_key.substr(section.size() + 1);
    if (record == ascii_lower(account_name)) return true;
    const auto& prefix = policy.name_prefix;
    // For account "TL_Bob" the record may be "tl_bob" or, with the prefix cut, "bob". The name
    // must be longer than the prefix, or an account named just "TL_" would match an empty record.
    if (!prefix.empty() && account_name.size() > prefix.size() && account_name.starts_with(prefix))
        return record == ascii_lower(account_name.substr(prefix.size()));
    return false;
}

// The whole key follows the section, as in "store_creator>planet_lock_owner>7"; the split at the
// first '>' still finds the creator section.
std::string creator_record_key(std::string_view storage_key) {
    std::string k(creator_record_section);
    k += '>';
    k += storage_key;
    return k;
}

bool is_creator_record(std::string_view storage_key) { return same_section(store_section(storage_key), creator_record_section); }

bool in_creator_section(const StoreWritePolicy& policy, std::string_view storage_key) {
    const auto section = store_section(storage_key);
    return std::any_of(policy.creator_sections.begin(), policy.creator_sections.end(),
                       [&](const std::string& s) { return same_section(s, section); });
}

bool store_creator_allowed(bool entry_exists, const std::int64_t* creator, std::int64_t player_id, int rights) {
    if (rights > 0 || !entry_exists) return true;
    // A null creator means no record, and id 0 never counts as an owner, even against a recorded
    // 0.
    return creator != nullptr && *creator == player_id && player_id != 0;
}

bool username_entry_allowed(const StoreWritePolicy& policy, std::string_view storage_key, StoreOp op,
                            int64_t player_id, std::string_view account_name, std::string_view value) {
    const auto section = store_section(storage_key);
    if (!same_section(section, policy.username_section)) return true;
    if (storage_key.size() == section.size() || player_id <= 0) return false;
    // The id must be in plain decimal: player 7 may use "7" but not "07" or " 7".
    if (storage_key.substr(section.size() + 1) != std::to_string(player_id)) return false;
    if (op == StoreOp::erase) return true;
    // The game registers the name it shows, which lacks the account prefix; letter case may differ.
    const auto& prefix = policy.name_prefix;
    const auto shown = !prefix.empty() && account_name.size() > prefix.size() && account_name.starts_with(prefix)
                           ? account_name.substr(prefix.size())
                           : account_name;
    return !shown.empty() && ascii_lower(value) == ascii_lower(shown);
}

int rights_for_account(std::string_view account_name, const std::vector<RightsEntry>& table) {
    const auto key = ascii_lower(account_name);
    // The first matching entry wins if a name is listed twice; an unlisted account gets 0.
    for (const auto& e : table)
        if (ascii_lower(e.name) == key) return e.rights;
    return 0;
}

bool valid_name_characters(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool valid_email(std::string_view email) {
    const auto at = email.find('@');
    return at != std::string_view::npos && email.find('.', at) != std::string_view::npos;
}

bool is_loopback_address(std::string_view a) {
    if (a == "::1" || a == "0:0:0:0:0:0:0:1") return true;
    if (a.starts_with("::ffff:")) a.remove_prefix(7);
    return a.starts_with("127.");
}

bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
        else return false;
        // i + n is the index of the sequence's last byte, so a cut-off sequence fails here before
        // the loop reads past the end.
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds 6 bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000)) return false;
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += n + 1;
    }
    return true;
}

std::size_t utf8_length(std::string_view s) {
    // Counts the bytes that aren't continuation bytes, one per character: C3 A9 counts as 1.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace server
