// server/account_settings.cpp
// Settings to storage options, store write policy and account rights.
#include "server/account_settings.h"

#include <openssl/evp.h>

#include <vector>

namespace server {

std::optional<std::string> decode_base64(std::string_view text) {
    // Padded Base64 comes in groups of four characters. The cap of 1 MiB of text also keeps the
    // size well within the int that EVP_DecodeBlock takes.
    if (text.size() % 4 != 0 || text.size() > (1u << 20)) return std::nullopt;
    if (text.empty()) return std::string();
    std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the bytes that padding stands for; they are not data.
    size_t len = static_cast<size_t>(n);
    // Each "=" at the end stands for one byte to take off. "TQ==" decodes to a count of 3, and its
    // two "=" leave the single byte "M".
    if (text.back() == '=') --len;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --len;
    return std::string(reinterpret_cast<const char*>(out.data()), len);
}

// Returns filled-in options even when problem is set; o.salts.first then keeps its default, so a
// caller has to look at problem before using the result.
StorageOptions storage_options_from(const Settings& s, std::string& problem) {
    StorageOptions o;
    problem.clear();
    if (auto salt = decode_base64(s.login_salt1_base64)) o.salts.first = *salt;
    else problem = "accounts.salt1 is not Base64 text";
    // Used as it is written in the settings; only the first salt is Base64.
    o.salts.second = s.login_salt2;
    o.hash_cost = HashCost{s.hash_memory_kib, s.hash_passes};
    o.registration.max_accounts_per_address = s.max_accounts_per_address;
    o.registration.exempt_loopback = s.registration_exempt_loopback;
    o.throttle_loopback = s.throttle_loopback;
    o.limits.game_store_size = s.game_store_limit;
    o.limits.player_store_size = s.player_store_limit;
    o.busy_timeout_ms = s.write_wait_ms;
    return o;
}

StoreWritePolicy store_policy_from(const Settings& s) {
    StoreWritePolicy p;
    p.restricted_sections = s.restricted_sections;
    p.creator_sections = s.creator_sections;
    return p;
}

std::string define_social_lists(const Settings& s, Storage& storage) {
    std::string problems;
    // Collects failures without stopping, so one bad entry does not keep the later ones from being
    // defined. Two failures read like "achievement 3: ...; statistic 7: ...", with the storage's
    // own message after each id.
    auto note = [&](const DbStatus& st, const char* what, uint32_t id) {
        if (!st) problems += std::string(problems.empty() ? "" : "; ") + what + " " + std::to_string(id) + ": " + st.error().message;
    };
    for (const auto& d : s.achievements)
        note(storage.define_achievement({d.id, d.short_name, d.text}), "achievement", d.id);
    for (const auto& d : s.statistics) note(storage.define_statistic({d.id, d.short_name, d.text}), "statistic", d.id);
    for (const auto& d : s.highscore_lists) note(storage.define_highscore_list({d.id, d.text}), "highscore list", d.id);
    return problems;
}

int account_rights(const Settings& s, std::string_view account_name) {
    const std::string key = ascii_lower(account_name);
    // Both names are lowered, so "Bob" in the settings matches "BOB". When names differ only in
    // case, the first entry listed wins.
    for (const auto& [name, rights] : s.rights)
        if (ascii_lower(name) == key) return rights;
    return 0;
}

} // namespace server
