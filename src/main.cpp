#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/PlayRunner.h"
#include "app/Runner.h"
#include "platform/base/Log.h"
#include "platform/render/Screenshot.h"
#include "platform/services/DataFolder.h"

namespace {

const char* USAGE =
    "Usage: zeplara [options]\n"
    "  (no options)            play in a window\n"
    "  --headless              run without window or sound and print a JSON summary\n"
    "  --scene NAME|INDEX      scene to start (default: the first of the build list)\n"
    "  --steps N               physics steps to run, then quit\n"
    "  --frames N              in a window: quit after N presented frames\n"
    "  --report-first-frame    in a window: print 'first-frame <monotonic seconds>' once it is shown\n"
    "  --seed S                seed of the random source (default 1)\n"
    "  --input FILE            scripted input: '<step> press|release left|right|up|power', '<step> click PATH'\n"
    "  --summary FILE          write the summary there instead of stdout\n"
    "  --screenshot FILE.png   save the last frame as a PNG\n"
    "  --content DIR           read the content from DIR\n"
    "  --data DIR              keep save store, settings and logs in DIR\n";

bool parseNumber(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    zeplara::RunOptions options;
    options.contentDir = ZEPLARA_CONTENT_DIR;
    bool headless = false;
    long long frames = 0;
    bool reportFirstFrame = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "zeplara: " << name << " needs a value\n" << USAGE;
                std::exit(2);
            }
            return argv[++i];
        };
        long long number = 0;
        if (arg == "--headless") headless = true;
        else if (arg == "--report-first-frame") reportFirstFrame = true;
        else if (arg == "--scene") options.scene = value("--scene");
        else if (arg == "--steps") {
            if (!parseNumber(value("--steps"), number)) return std::cerr << "zeplara: --steps needs a whole number\n", 2;
            options.steps = number;
        } else if (arg == "--frames") {
            if (!parseNumber(value("--frames"), number)) return std::cerr << "zeplara: --frames needs a whole number\n", 2;
            frames = number;
        } else if (arg == "--seed") {
            if (!parseNumber(value("--seed"), number)) return std::cerr << "zeplara: --seed needs a whole number\n", 2;
            options.seed = static_cast<uint64_t>(number);
        } else if (arg == "--input") options.inputFile = value("--input");
        else if (arg == "--summary") options.summaryFile = value("--summary");
        else if (arg == "--screenshot") options.screenshotFile = value("--screenshot");
        else if (arg == "--content") options.contentDir = value("--content");
        else if (arg == "--data") options.dataDir = value("--data");
        else if (arg == "--help" || arg == "-h") return std::cout << USAGE, 0;
        else return std::cerr << "zeplara: unknown option '" << arg << "'\n" << USAGE, 2;
    }
    options.dataDir = zeplara::resolveDataFolder(options.dataDir.empty()
                                                     ? std::nullopt
                                                     : std::optional<std::filesystem::path>(options.dataDir))
                          .string();
    zeplara::Log::openFile(options.dataDir + "/zeplara.log");
    if (options.scene.empty()) options.scene = "0";

    if (!headless) return zeplara::playInWindow(options, frames, reportFirstFrame);
    zeplara::HeadlessRunner runner(options);
    bool ok = runner.run();
    if (ok && !options.screenshotFile.empty()) {
        // Headless screenshots are 1280 x 720, the window's default size.
        std::string error;
        if (!zeplara::saveScreenshot(runner.engine(), options.screenshotFile, 1280, 720, error)) {
            std::cerr << "zeplara: screenshot: " << error << "\n";
            ok = false;
        }
    }
    const std::string text = runner.summaryText();
    if (options.summaryFile.empty()) {
        std::cout << text;
    } else {
        std::ofstream out(options.summaryFile);
        out << text;
        if (!out) return std::cerr << "zeplara: cannot write '" << options.summaryFile << "'\n", 1;
    }
    if (!ok) {
        if (!runner.error().empty()) std::cerr << "zeplara: " << runner.error() << "\n";
        return 1;
    }
    return 0;
}
