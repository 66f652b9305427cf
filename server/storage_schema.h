// Internal to the storage files: the schema migrations. Migration i (from 0) brings a database from
// schema version i to i + 1; a new version appends a step and never edits an old one.
#pragma once

#include <span>

namespace server {
std::span<const char* const> storage_migrations();
}
