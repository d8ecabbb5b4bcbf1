/*
 * Picks and creates the folder in which a run keeps its data, lasting or temporary.
 * resolveDataFolder turns the first available choice into an absolute path, while
 * TemporaryDataFolder makes a uniquely named folder and deletes it on destruction. A failure is
 * logged and a path is still handed back.
 */
#include "platform/services/DataFolder.h"

#include <SDL.h>

#include <stdlib.h>

#include <string>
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
    // A trailing separator survives normalising as an empty file name, so "/srv/data/" becomes
    // "/srv/data" here; the root "/" has no relative part and stays whole.
    if (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        Log::error("data folder: cannot create " + folder.string());
    }
    return folder;
}

TemporaryDataFolder::TemporaryDataFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    // mkdtemp overwrites the six X's in place, so this must be a writable string, and it holds the
    // real folder name afterwards.
    std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / "zeplara-data-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        // A path below a file can never be made, so every service keeps to memory rather than
        // falling back to the working folder.
        path_ = "/dev/null/zeplara-data";
        Log::error("data folder: cannot make a temporary folder in " + base.string() +
                   "; this run keeps nothing");
        return;
    }
    path_ = pattern;
    // Set only after mkdtemp succeeds, so the destructor never tries to remove the placeholder
    // path.
    owned_ = true;
}

void TemporaryDataFolder::announce() const {
    if (owned_) {
        Log::info("data folder: none was given, so this run keeps its data in " + path_.string() +
                  ", removed at exit");
    }
}

TemporaryDataFolder::~TemporaryDataFolder() {
    if (!owned_) return;
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    if (error) Log::warning("data folder: cannot remove " + path_.string() + ": " + error.message());
}

}  // namespace zeplara
