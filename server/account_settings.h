// server/account_settings.h
// Turns the server's settings into what the account, store and admin families use: the
// storage options (login salts, hash cost, registration and throttling rules, store
// limits), the game-store write policy and the rights of an account.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/settings.h"
#include "server/storage.h"
#include "server/storage_policy.h"

namespace server {

// Standard Base64 (with padding) to bytes; nullopt for malformed text.
std::optional<std::string> decode_base64(std::string_view text);

// Storage options as the settings ask; `problem` names a setting that cannot be used
// (a first salt that is not Base64) and is empty otherwise.
StorageOptions storage_options_from(const Settings& s, std::string& problem);
StoreWritePolicy store_policy_from(const Settings& s);
// Makes the achievement, statistic and highscore-list definitions the settings list;
// answers the problems found (empty: none).
std::string define_social_lists(const Settings& s, Storage& storage);

// The rights the settings give this account name (ignoring case), 0 when unlisted.
int account_rights(const Settings& s, std::string_view account_name);

} // namespace server
