/*
 * Picks the data folder by falling through from the override to XDG_DATA_HOME, then HOME, then the
 * temporary directory. An environment variable that is set but empty counts as absent.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace zeplara {

std::string resolveDataFolder(const std::string& override) {
    std::filesystem::path folder;
    if (!override.empty()) {
        folder = override;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = std::filesystem::path(xdg) / "zeplara";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::filesystem::path(home) / ".local" / "share" / "zeplara";
    } else {
        folder = std::filesystem::temp_directory_path() / "zeplara";
    }
    std::error_code ignored;
    // A failure to create the folder is not reported; the path is returned either way.
    std::filesystem::create_directories(folder, ignored);
    return folder.string();
}

}  // namespace zeplara
