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
    "  --window WxH            the window's size in pixels (default 1280x720), headless screenshots too\n"
    "  --content DIR           read the content from DIR\n"
    "  --data DIR              keep save store, settings and logs in DIR\n";

bool parseNumber(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && out >= 0;
}

// "1280x720": two whole numbers, each within what a window can be.
bool parseWindowSize(const char* text, int& width, int& height) {
    const std::string size = text;
    const size_t cross = size.find('x');
    if (cross == std::string::npos) return false;
    long long w = 0;
    long long h = 0;
    const std::string first = size.substr(0, cross);
    const std::string second = size.substr(cross + 1);
    if (first.empty() || second.empty() || first.size() > 5 || second.size() > 5) return false;
    if (first.find_first_not_of("0123456789") != std::string::npos) return false;
    if (second.find_first_not_of("0123456789") != std::string::npos) return false;
    if (!parseNumber(first.c_str(), w) || !parseNumber(second.c_str(), h)) return false;
    if (w < 100 || h < 100 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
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
        else if (arg == "--window") {
            if (!parseWindowSize(value("--window"), options.windowWidth, options.windowHeight)) {
                return std::cerr << "zeplara: --window needs a size like 1280x720, each side 100 to 8192\n", 2;
            }
        }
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
        // Headless screenshots are taken at the window's size.
        std::string error;
        if (!zeplara::saveScreenshot(runner.engine(), options.screenshotFile, options.windowWidth,
                                     options.windowHeight, error)) {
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
