#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/Files.h"

// Code that differs by machine lives in the machine's own sources, which the build picks by
// name: Desktop*.cpp or *Desktop.cpp for the desktop, Browser*.cpp or *Web.cpp for the browser.
// Anywhere else (a header above all) a test of the machine would make a class or a rule differ
// between builds where no one looks.

namespace zeplara {
namespace {

namespace fs = std::filesystem;

bool machineOwnSource(const std::string& path) {
    static const std::regex own(R"re((^|/)(Desktop[^/]*|[^/]*Desktop|Browser[^/]*|[^/]*Web)\.cpp$)re");
    return std::regex_search(path, own);
}

// One message per preprocessor test of the machine in `text` (the file `path` under src/) that
// is not in a machine's own source.
std::vector<std::string> misplacedMachineTests(const std::string& path, const std::string& text) {
    std::vector<std::string> faults;
    if (machineOwnSource(path)) return faults;
    static const std::regex test(
        R"re(^\s*#\s*(if|ifdef|ifndef|elif)\b.*?\b(__EMSCRIPTEN__|EMSCRIPTEN|__linux__|_WIN32|__APPLE__|__ANDROID__|SDL_VIDEO_DRIVER_\w+)\b)re");
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (line.find('#') == std::string::npos) continue;
        if (std::regex_search(line, match, test)) {
            faults.push_back(path + ":" + std::to_string(number) + ": tests " + match[2].str() +
                             " outside a machine's own source");
        }
    }
    return faults;
}

TEST(MachineFiles, OnlyAMachinesOwnSourcesTestWhichMachineTheyAreBuiltFor) {
    const int files = testing::forEachGameSource([](const std::string& path, const std::string& text) {
        for (const std::string& fault : misplacedMachineTests(path, text)) ADD_FAILURE() << fault;
    });
    EXPECT_GT(files, 0) << "no sources found under src/";
}

TEST(MachineFiles, TheCheckNamesTheLineOfATestOutsideAMachinesSource) {
    struct Case {
        const char* path;
        const char* text;
        std::vector<std::string> faults;
    } cases[] = {
        {"platform/services/Store.cpp", "#include <map>\n#ifdef __EMSCRIPTEN__\n#endif\n",
         {"platform/services/Store.cpp:2: tests __EMSCRIPTEN__ outside a machine's own source"}},
        {"platform/services/Store.h", "  #  if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)\n",
         {"platform/services/Store.h:1: tests SDL_VIDEO_DRIVER_X11 outside a machine's own source"}},
        {"platform/render/Window.cpp", "#if 1\n#elif defined(_WIN32)\n",
         {"platform/render/Window.cpp:2: tests _WIN32 outside a machine's own source"}},
        // A machine's own sources, by either end of their names; a header never is one.
        {"platform/services/StoreWeb.cpp", "#ifdef __EMSCRIPTEN__\n", {}},
        {"platform/services/DesktopLauncher.cpp", "#ifdef __linux__\n", {}},
        {"platform/render/WatchDesktop.cpp", "#ifdef SDL_VIDEO_DRIVER_X11\n", {}},
        {"platform/services/BrowserTabs.cpp", "#ifndef __EMSCRIPTEN__\n", {}},
        {"platform/services/StoreWeb.h", "#ifdef __EMSCRIPTEN__\n",
         {"platform/services/StoreWeb.h:1: tests __EMSCRIPTEN__ outside a machine's own source"}},
        {"platform/services/WebAddress.cpp", "#ifdef __EMSCRIPTEN__\n",
         {"platform/services/WebAddress.cpp:1: tests __EMSCRIPTEN__ outside a machine's own source"}},
        // Other tests, and the machine named anywhere but a test.
        {"platform/services/Journal.cpp", "#ifndef SQLITE_OPEN_SUPER_JOURNAL\n// unlike __EMSCRIPTEN__\n", {}},
        {"platform/services/Feedback.cpp", "extern \"C\" EMSCRIPTEN_KEEPALIVE void answered();\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(misplacedMachineTests(c.path, c.text), c.faults) << c.path << "\n" << c.text;
}

}  // namespace
}  // namespace zeplara
