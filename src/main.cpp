/*
 * Turns the command line into one game run and the process's exit code. Registration comes first,
 * then parsing, then the input header; a failure in either of the last two ends with code 2. A
 * windowed run hands ownership of the GameRun to playInWindow, while a headless one is started,
 * played and finished here.
 */
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/PlayRunner.h"
#include "app/RegisterGame.h"
#include "platform/core/Registry.h"

int main(int argc, char** argv) {
    zeplara::registerGame(zeplara::Registry::instance());
    zeplara::CommandLine command;
    command.options.contentDir = ZEPLARA_CONTENT_DIR;
    std::string usageError;
    if (!zeplara::parseCommandLine(argc - 1, argv + 1, command, usageError)) {
        std::cerr << "zeplara: " << zeplara::messageText(usageError) << "\n" << zeplara::commandLineUsage();
        return 2;
    }
    if (command.help) return std::cout << zeplara::commandLineUsage(), 0;
    if (!zeplara::applyInputHeader(command, usageError)) {
        std::cerr << "zeplara: " << zeplara::messageText(usageError) << "\n";
        return 2;
    }
    zeplara::RunOptions& options = command.options;
    options.windowed = !command.headless;
    options.logToDataFolder = true;
    auto run = std::make_unique<zeplara::GameRun>(options);
    if (options.windowed) {
        zeplara::WindowPlay play;
        play.frames = command.frames;
        play.reportFirstFrame = command.reportFirstFrame;
        play.refreshHz = command.refreshHz;
        play.frameLogFile = command.frameLogFile;
        return zeplara::playInWindow(std::move(run), play);
    }

    // Benchmarks compare the frames alone: loading content and the store would drown them.
    if (run->start()) {
        const auto stepping = std::chrono::steady_clock::now();
        // play() stands first in the condition, so the frames run whether or not timing was asked
        // for. Testing steps > 0 keeps the division below from dividing by zero; 500 steps in 1000
        // ms print 2.000000.
        if (run->play() && command.reportStepTime && options.steps > 0) {
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - stepping;
            std::fprintf(stderr, "step-time %.6f\n", took.count() / static_cast<double>(options.steps));
        }
    }
    // Reached even when start() failed, so finish() decides the exit code in both cases.
    return run->finish();
}
