#include "platform/services/DataFolder.h"

#include <SDL.h>

#include <system_error>

#include "platform/base/Log.h"

namespace zeplara {
namespace {

std::filesystem::path platformFolder() {
    char* path = SDL_GetPrefPath("Zeplara", "Zeplara");
    if (path == nullptr) return "zeplara-data";
    std::filesystem::path folder(path);
    SDL_free(path);
    // SDL ends it with a separator; drop it so names compose the usual way.
    return folder.has_filename() ? folder : folder.parent_path();
}

}  // namespace

std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& chosen) {
    std::filesystem::path folder = chosen && !chosen->empty() ? *chosen : platformFolder();
    std::error_code error;
    folder = std::filesystem::absolute(folder, error).lexically_normal();
    if (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        Log::error("data folder: cannot create " + folder.string());
    }
    return folder;
}

}  // namespace zeplara
