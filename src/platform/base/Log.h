#pragma once

#include <string>
#include <string_view>

namespace zeplara {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The engine's own reports (failed loads, bad content, service failures). The game logic logs
// nothing. Messages at or above the threshold go to stderr and, once opened, to the log file.
class Log final {
public:
    // Appends to the file at `path` from now on; creates its folder. Returns false if it cannot.
    static bool openFile(const std::string& path);
    static void closeFile();
    static void setThreshold(LogLevel level);
    // Lets tests keep stderr quiet while still recording to the file and the capture.
    static void setStderrEnabled(bool enabled);

    static void write(LogLevel level, std::string_view message);
    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }

    // Everything written since the last call, whatever the threshold; for tests.
    static std::string takeCaptured();
};

}  // namespace zeplara
