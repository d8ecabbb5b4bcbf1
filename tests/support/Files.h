#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zeplara::testing {

// All bytes of a file; empty when it cannot be read.
inline std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Calls `visit(relativePath, text)` for every C++ source and header under the game's src/, the
// path relative to src/ with forward slashes; returns how many there were.
template <class Visit>
int forEachGameSource(Visit visit) {
    const std::filesystem::path src = std::filesystem::path(ZEPLARA_SOURCE_DIR) / "src";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        ++files;
        visit(std::filesystem::relative(entry.path(), src).generic_string(), fileText(entry.path()));
    }
    return files;
}

}  // namespace zeplara::testing
