// tests/support/screenshot_path.h
// Where a test writes its screenshots: the folder the build names in
// PLANETS_SCREENSHOT_DIR (made when missing). Header-only; include as
// "tests/support/screenshot_path.h" in a target that defines PLANETS_SCREENSHOT_DIR.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

inline std::string screenshot_path(const std::string& name) {
    std::filesystem::create_directories(PLANETS_SCREENSHOT_DIR);
    return std::string(PLANETS_SCREENSHOT_DIR) + "/" + name;
}

} // namespace test_support
