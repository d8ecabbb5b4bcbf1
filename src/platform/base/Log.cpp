/*
 * Sends each message to a capture buffer, stderr and a file. The settings and streams sit in one
 * LogState, and each public method here takes its mutex before touching it, so lines from several
 * threads do not mix. write captures a line before testing the threshold, so takeCaptured also
 * returns messages too minor for the other outputs.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

#include "platform/base/Text.h"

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
    // Built on first use, so logging also works while other static objects are still being set up.
    static LogState instance;
    return instance;
}

// Messages quote content, scripts and command lines: keep the log valid UTF-8 and free of
// control characters that would forge lines or drive the terminal.
std::string cleanMessage(std::string_view message) {
    static const char* const HEX = "0123456789abcdef";
    std::string out;
    for (const char c : validUtf8(message)) {
        // Where char is signed, bytes above 0x7F are negative and would count as control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7F) {
            out += std::string("\\x") + HEX[u >> 4] + HEX[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace

bool Log::openFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::error_code ignored;
    // A failure here is ignored because the open below decides the result.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Opening a stream that is already open fails, so the previous file is closed first.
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
    std::string line = std::string("[") + levelName(level) + "] " + cleanMessage(message) + "\n";
    // Bounded so a long test run cannot grow it without end.
    if (s.captured.size() < (1u << 20)) s.captured += line;
    if (level < s.threshold) return;
    // Flushed line by line, so a crash right afterwards does not hold back the last message.
    if (s.toStderr) std::cerr << line << std::flush;
    if (s.file.is_open()) s.file << line << std::flush;
}

std::string Log::takeCaptured() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::string out;
    // The swap hands over the text and empties the capture, which also makes room under its size
    // bound.
    out.swap(s.captured);
    return out;
}

}  // namespace zeplara
