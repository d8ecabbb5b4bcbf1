#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/PlayRunner.h"
#include "app/RegisterGame.h"
#include "app/Runner.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/core/Registry.h"
#include "platform/render/Screenshot.h"
#include "platform/services/DataFolder.h"

namespace {

// Closes the log before the temporary data folder holding it goes.
struct LogFileCloser {
    ~LogFileCloser() { zeplara::Log::closeFile(); }
};

}  // namespace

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

    // Only the windowed game uses the player's own folder; a headless run without --data is a
    // tool's or a test's, and works in a folder of its own that goes at exit.
    std::unique_ptr<zeplara::TemporaryDataFolder> scratch;
    if (options.dataDir.empty() && command.headless) {
        scratch = std::make_unique<zeplara::TemporaryDataFolder>();
        options.dataDir = scratch->path().string();
    } else {
        options.dataDir = zeplara::resolveDataFolder(options.dataDir.empty()
                                                         ? std::nullopt
                                                         : std::optional<std::filesystem::path>(options.dataDir))
                              .string();
    }
    zeplara::Log::openFile(options.dataDir + "/zeplara.log");
    const LogFileCloser closeLogFirst;
    if (scratch) scratch->announce();
    if (options.scene.empty()) options.scene = "0";

    if (!command.headless) return zeplara::playInWindow(options, command.frames, command.reportFirstFrame);
    zeplara::HeadlessRunner runner(options);
    // Benchmarks compare the frames alone: loading content and the store would drown them.
    bool ok = runner.start();
    const auto stepping = std::chrono::steady_clock::now();
    ok = ok && runner.run();
    if (ok && command.reportStepTime && options.steps > 0) {
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - stepping;
        std::fprintf(stderr, "step-time %.6f\n", took.count() / static_cast<double>(options.steps));
    }
    if (ok && !options.screenshotFile.empty()) {
        // Headless screenshots are taken at the window's size.
        std::string error;
        if (!zeplara::saveScreenshot(runner.engine(), options.screenshotFile, options.windowWidth,
                                     options.windowHeight, error)) {
            std::cerr << "zeplara: screenshot: " << zeplara::messageText(error) << "\n";
            ok = false;
        }
    }
    std::string recordError;
    if (!runner.writeRecord(recordError)) {
        std::cerr << "zeplara: " << zeplara::messageText(recordError) << "\n";
        ok = false;
    }
    const std::string text = runner.summaryText();
    if (options.summaryFile.empty()) {
        // A full disk or a closed pipe behind stdout loses the summary: that is a failed run.
        std::cout << text << std::flush;
        if (!std::cout) return std::cerr << "zeplara: cannot write the summary to stdout\n", 1;
    } else if (!zeplara::writeSummary(text, options.summaryFile)) {
        return std::cerr << "zeplara: cannot write '" << zeplara::printableText(options.summaryFile, 200) << "'\n", 1;
    }
    if (!ok) {
        if (!runner.error().empty()) std::cerr << "zeplara: " << runner.error() << "\n";
        return 1;
    }
    return 0;
}
