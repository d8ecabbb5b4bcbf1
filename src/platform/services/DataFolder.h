#pragma once

#include <filesystem>
#include <optional>

namespace zeplara {

// The folder where the game keeps its save store, settings, logs and shared pictures: the
// caller's choice when given (the runner's --data DIR), else the platform's per-user folder
// (SDL's pref path, i.e. $XDG_DATA_HOME/Zeplara/Zeplara on Linux), else ./zeplara-data.
// The folder is created; the result is absolute. A folder that cannot be created is logged and
// still returned, and the services then fall back as each of them documents.
// Only the windowed game asks for the per-user folder: every other run without a folder of its
// own works in a TemporaryDataFolder, so no tool or test can ever touch the player's save.
std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& chosen = std::nullopt);

// A fresh, empty data folder under the system's temporary folder ($TMPDIR), removed with
// everything in it when this goes.
class TemporaryDataFolder final {
public:
    TemporaryDataFolder();
    ~TemporaryDataFolder();
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    // Absolute. If no folder could be made (logged), a path that can never exist, so the
    // services keep their data in memory or drop it, as each of them documents.
    const std::filesystem::path& path() const { return path_; }
    // Logs that the run keeps its data here and only for the run (once the log is open).
    void announce() const;

private:
    std::filesystem::path path_;
    bool owned_ = false;
};

}  // namespace zeplara
