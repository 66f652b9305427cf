// Pure rules the server applies around its storage: who may write which store section, the rights an
// account holds, the registration checks on names, e-mail addresses and passwords, and which addresses
// count as loopback. None of them touches the database, so the network layer and tests call them freely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Game-store sections that only accounts with rights > 0 may write or delete.
struct StoreWritePolicy {
    std::vector<std::string> restricted_sections{"system", "Locked", "qk5m3tzv9pbxn4c"};
    // The ban section: anyone may write (not delete) the record of their own lower-case name there.
    std::string ban_section = "qk5m3tzv9pbxn4c";
    // The account-name prefix the game adds ("TL_"); the own-ban exception accepts the name with or
    // without it, because the game keys ban records by the name it shows, which lacks the prefix.
    std::string name_prefix = "TL_";
    // Sections whose entries are created once and then changed or deleted only by the account
    // that created them or by one with rights > 0 (store_creator_allowed).
    std::vector<std::string> creator_sections{"planet_bdb_index", "bdb_planet_index", "planet_lock_owner"};
    // The name registry (player id as text -> the player's name): each account writes only the entry
    // of its own id, and only with its own name, so no account can give another player a name.
    std::string username_section = "player_username";
};

enum class StoreOp { write, erase };

// Where the server keeps who created an entry of a creator section: the section of these
// records takes no write or delete from any client, and is never pushed to one.
inline constexpr std::string_view creator_record_section = "store_creator";
std::string creator_record_key(std::string_view storage_key);
bool is_creator_record(std::string_view storage_key);
// Whether the key lies in one of the policy's creator sections (compared as restricted ones are).
bool in_creator_section(const StoreWritePolicy& policy, std::string_view storage_key);
// The creator rule for a key of a creator section: a missing entry may be created (or
// deleted: nothing happens) by anyone; an existing one is changed or deleted only by its
// recorded creator, or by an account with rights > 0. An entry with no creator record (one
// older than the rule) is left to accounts with rights > 0.
bool store_creator_allowed(bool entry_exists, const std::int64_t* creator, std::int64_t player_id, int rights);

// The section of a storage key: the text before its first '>' (the whole key when there is none).
std::string_view store_section(std::string_view storage_key);

// Whether an account of this name and rights may apply the operation to this game-store key. Sections
// compare with the restricted ones ignoring ASCII letter case and surrounding blanks. The creator
// records take nothing from any client.
bool store_write_allowed(const StoreWritePolicy& policy, std::string_view storage_key, StoreOp op,
                         int rights, std::string_view account_name);

// Whether the account of this id and name may apply the operation to this name-registry key with this
// value (a write's value as text). Holds for rights of every level; keys of other sections pass.
bool username_entry_allowed(const StoreWritePolicy& policy, std::string_view storage_key, StoreOp op,
                            int64_t player_id, std::string_view account_name, std::string_view value);

// Rights per account name, from the server's settings; names compare ignoring ASCII case.
struct RightsEntry {
    std::string name;
    int rights = 0;
};
int rights_for_account(std::string_view account_name, const std::vector<RightsEntry>& table);

// Registration checks. Length and character rules apply to the name after the game's prefix.
struct RegistrationRules {
    std::string name_prefix = "TL_";
    std::size_t min_name_chars = 4;
    std::size_t max_name_chars = 24;
    std::size_t min_password_chars = 6;
    std::size_t max_password_bytes = 1024;
    std::size_t max_email_bytes = 254;
    int max_accounts_per_address = 5;
    bool exempt_loopback = true;
};

bool valid_name_characters(std::string_view name);  // letters a-z A-Z, digits, '_'
bool valid_email(std::string_view email);            // an '@', and a '.' from the first '@' on
bool is_loopback_address(std::string_view address);  // 127.0.0.0/8, ::1, ::ffff:127.x.x.x
bool valid_utf8(std::string_view text);
std::size_t utf8_length(std::string_view text);      // characters (code points) of valid UTF-8
std::string ascii_lower(std::string_view text);

}  // namespace server
