// tests/support/scratch_dir.h
// A fresh folder under the system's temporary folder for one test's files (a game's save
// folder, say), removed again with everything in it at the end. Header-only; include as
// "tests/support/scratch_dir.h".
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

// A fresh folder "planets-<tag>-XXXXXX" under the system's temporary folder; "" when
// none could be made.
inline std::string make_scratch_dir(const std::string& tag) {
    std::string t = (std::filesystem::temp_directory_path() / ("planets-" + tag + "-XXXXXX")).string();
    return ::mkdtemp(t.data()) ? t : std::string();
}

// make_scratch_dir for the span of a scope.
struct ScratchDir {
    std::string path;
    explicit ScratchDir(const std::string& tag) : path(make_scratch_dir(tag)) {}
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

} // namespace test_support
