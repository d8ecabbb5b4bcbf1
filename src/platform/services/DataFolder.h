#pragma once

#include <filesystem>
#include <optional>

namespace zeplara {

// The folder where the game keeps its save store, settings, logs and shared pictures: the
// caller's choice when given (the runner's --data DIR), else the platform's per-user folder
// (SDL's pref path, i.e. $XDG_DATA_HOME/Zeplara/Zeplara on Linux), else ./zeplara-data.
// The folder is created; the result is absolute. A folder that cannot be created is logged and
// still returned, and the services then fall back as each of them documents.
std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& chosen = std::nullopt);

}  // namespace zeplara
