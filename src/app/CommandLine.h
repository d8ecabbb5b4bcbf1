#pragma once

#include <string>
#include <string_view>

#include "app/GameRun.h"

namespace zeplara {

// The most physics steps (and window frames) one run may ask for: about 46 hours of play.
constexpr unsigned long long MAX_RUN_STEPS = 10'000'000;

// The sides a --window size may have, in pixels.
constexpr int MIN_WINDOW_SIDE = 100;
constexpr int MAX_WINDOW_SIDE = 8192;

// The display rates --refresh takes, in frames a second.
constexpr int MIN_REFRESH_HZ = 24;
constexpr int MAX_REFRESH_HZ = 500;

// What the command line asks for.
struct CommandLine {
    RunOptions options;
    bool headless = false;
    long long frames = 0;
    bool reportFirstFrame = false;
    int refreshHz = 0;
    std::string frameLogFile;
    bool reportStepTime = false;
    bool help = false;
    bool seedGiven = false;
};

// Reads a whole number the way the command line takes one: decimal digits only (no sign, no
// blanks, not empty) and at most `max`; false with the reason otherwise.
bool parseWholeNumber(std::string_view text, unsigned long long max, unsigned long long& out, std::string& why);

// "1280x720": two whole numbers, each from MIN_WINDOW_SIDE to MAX_WINDOW_SIDE.
bool parseWindowSize(std::string_view text, int& width, int& height);

// Parses the arguments after the program name; false with a message naming the option on a
// usage error. Leaves the data folder as given (empty when --data is absent).
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

// Fills in what an --input script's header names (scene, seed, frames, difficulty, game speed,
// upgrades) where the command line left it open; false with a message naming the file and the
// header field when a value is damaged.
bool applyInputHeader(CommandLine& command, std::string& error);

// The --help text.
const char* commandLineUsage();

}  // namespace zeplara
