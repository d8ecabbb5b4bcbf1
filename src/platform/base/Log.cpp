#include "platform/base/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

namespace zeplara {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    LogLevel threshold = LogLevel::Info;
    bool toStderr = true;
    std::string captured;
};

LogState& state() {
    static LogState instance;
    return instance;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

bool Log::openFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    s.file.close();
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void Log::setThreshold(LogLevel level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.threshold = level;
}

void Log::setStderrEnabled(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::string line = std::string("[") + levelName(level) + "] " + std::string(message) + "\n";
    // Bounded so a long test run cannot grow it without end.
    if (s.captured.size() < (1u << 20)) s.captured += line;
    if (level < s.threshold) return;
    if (s.toStderr) std::cerr << line << std::flush;
    if (s.file.is_open()) s.file << line << std::flush;
}

std::string Log::takeCaptured() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::string out;
    out.swap(s.captured);
    return out;
}

}  // namespace zeplara
