#pragma once

#include <string>

namespace zeplara {

// The folder for the save store, logs and settings: `override` when given, else the
// platform's per-user data folder. Created if missing.
std::string resolveDataFolder(const std::string& override);

}  // namespace zeplara
