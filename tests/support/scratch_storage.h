// tests/support/scratch_storage.h
// A server database in a fresh folder under the system's temporary folder, named after
// the caller and this process, opened from a Settings and removed again at the end.
// For fuzz targets and benchmarks that need the real storage behind a Hub.
// Header-only; include as "tests/support/scratch_storage.h".
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "server/account_settings.h"
#include "server/password_hash.h"
#include "server/storage.h"

namespace test_support {

class ScratchStorage {
public:
    // tag names the folder ("planets-<tag>-<pid>"). full_sync off trades durability on a
    // power cut, which no test or benchmark needs, for speed. storage is null when the
    // database did not open; error then says why.
    ScratchStorage(const std::string& tag, const server::Settings& settings, bool full_sync) {
        dir = std::filesystem::temp_directory_path() / ("planets-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::string problem;
        server::StorageOptions o = server::storage_options_from(settings, problem);
        o.full_sync = full_sync;
        salts = o.salts;
        auto opened = server::Storage::open(dir, std::move(o));
        if (opened)
            storage = std::move(opened).value();
        else
            error = opened.error().message;
    }
    ~ScratchStorage() {
        storage.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    ScratchStorage(const ScratchStorage&) = delete;
    ScratchStorage& operator=(const ScratchStorage&) = delete;

    std::filesystem::path dir;
    server::LoginSalts salts;   // what the server salts login digests with
    std::unique_ptr<server::Storage> storage;
    std::string error;
};

} // namespace test_support
