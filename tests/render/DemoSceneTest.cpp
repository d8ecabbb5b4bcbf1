/*
 * Runs the game's binary as a separate process and judges it by its exit code, its messages and
 * the screenshot it saves. Each test builds a shell command, passes it to run() and examines the
 * Outcome; the two successful screenshot tests then load the file and check that it holds a
 * plausible frame. The tests cover headless play, a window on a virtual display, output that
 * cannot be written, a missing display and scripted clicks. Game data and results go into a
 * temporary folder belonging to the test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <SDL2/SDL_image.h>

#include "RenderTestSupport.h"
#include "support/RunBinary.h"
#include "support/TempFolder.h"

namespace zeplara {
namespace {

struct Outcome {
    // Stays -1 when the command could not be started, and is -1 as well when it did not exit
    // normally, for instance when a signal ended it.
    int code = -1;
    std::string output;  // stdout and stderr together
};

// Reads the output to its end before pclose, so a command that prints a lot cannot block on a full
// pipe while its exit is awaited.
Outcome run(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, n);
    const int status = pclose(pipe);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class DemoScene : public ::testing::Test {
protected:
    void SetUp() override { data = "--data " + (folder / "data").string(); }
    // The picture must be a real frame: many colours, the light title panel at the top left.
    void expectDemoPicture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        testing::Picture picture(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
        // The conversion made a separate surface, so the loaded one is freed here, before an
        // assertion below can return early.
        SDL_FreeSurface(loaded);
        ASSERT_EQ(picture.width(), 1280);
        ASSERT_EQ(picture.height(), 720);
        std::set<int> colours;
        for (int y = 0; y < 720; y += 8) {
            for (int x = 0; x < 1280; x += 8) {
                const testing::Rgb c = picture.at(x, y);
                // Keeps the top four bits of each channel, so slight shades count as one colour:
                // (200, 100, 50) becomes 12, 6, 3, stored as 0xC63.
                colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
            }
        }
        EXPECT_GT(colours.size(), 60u);
        const testing::Rgb panel = picture.at(100, 130);
        // The channels must add up to more than 600, an average above 200 each.
        EXPECT_GT(panel.r + panel.g + panel.b, 3 * 200) << "title panel " << panel;
    }

    testing::TempFolder folder{"demo"};
    std::string data;
};

TEST_F(DemoScene, TheHeadlessScreenshotShowsTheDemo) {
    const auto file = folder / "demo.png";
    const Outcome outcome =
        run(std::string(ZEPLARA_BINARY) + " --headless --scene Demo --steps 100 " + data + " --screenshot " + file.string());
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    expectDemoPicture(file);
}

TEST_F(DemoScene, PlaysInAWindowUnderXvfbAndSavesItsLastFrame) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto file = folder / "window.png";
    const Outcome outcome =
        run(testing::onVirtualDisplay() + std::string(ZEPLARA_BINARY) + " --scene Demo --steps 30 " + data + " --screenshot " + file.string());
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    expectDemoPicture(file);
}

// /dev/full takes the file's opening and refuses its bytes: a run whose picture or summary was
// never written fails, naming what it could not write.
TEST_F(DemoScene, AScreenshotOrASummaryThatCannotBeWrittenFailsTheRun) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "this machine has no /dev/full";
    // A machine without xvfb-run loses just the window case, not the whole test.
    const bool window = std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
    const std::string headless = std::string(ZEPLARA_BINARY) + " --headless --scene Demo --steps 3 " + data;
    struct Case {
        const char* name;
        std::string command;
        const char* says;
    };
    // The braces in the stdout case matter because run() appends 2>&1. Applied to the group, it
    // sends the error message to the pipe while the game's stdout stays on /dev/full; without them
    // both would go to /dev/full and the message would be lost.
    const std::vector<Case> cases = {
        {"headless screenshot", headless + " --screenshot /dev/full --summary " + (folder / "s.json").string(), "cannot write '/dev/full'"},
        {"summary file", headless + " --summary /dev/full", "cannot write '/dev/full'"},
        {"summary on stdout", "{ " + headless + " > /dev/full; }", "cannot write the summary to stdout"},
        // The game's own exit status, told apart from xvfb-run's, which now and then fails to
        // clean up its own folder after a good run.
        {"window screenshot", window ? testing::onVirtualDisplay() + "sh -c '" + std::string(ZEPLARA_BINARY) + " --scene Demo --steps 3 " + data +
                                            " --screenshot /dev/full; echo game-exit=$?'" : std::string(), "cannot write '/dev/full'"},
    };
    for (const Case& c : cases) {
        if (c.command.empty()) continue;
        const Outcome outcome = run(c.command);
        const size_t told = outcome.output.find("game-exit=");
        // The marker "game-exit=" is 10 characters long, so the number starts at told + 10.
        // Commands that do not print it are judged by their own exit code.
        const int code = told == std::string::npos ? outcome.code : std::atoi(outcome.output.c_str() + told + 10);
        EXPECT_EQ(code, 1) << c.name << ": " << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.name << ": " << outcome.output;
    }
}

TEST_F(DemoScene, PlayingWithoutADisplayFailsAtOnceNamingTheHeadlessOption) {
    // Clears the display variables and the SDL driver choice from the environment, so the result
    // does not depend on the machine that runs the test.
    const Outcome outcome = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(ZEPLARA_BINARY) +
                                " --scene Demo " + data);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.output.find("--headless"), std::string::npos) << outcome.output;
}

TEST_F(DemoScene, ScriptedClicksPressButtonsAndFailClearlyOnOtherObjects) {
    struct Case {
        const char* path;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"Canvas/Controls/ClickButton", 0, ""},
        {"Canvas/Controls/DisabledButton", 1, "not interactable"},
        {"Canvas/Title", 1, "has no UIButton"},
        {"Canvas/Nothing", 1, "no object 'Canvas/Nothing'"},
    };
    for (const Case& c : cases) {
        const auto script = folder / "input.txt";
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before the game starts. Opening it again for the next case replaces the
        // old content.
        std::ofstream(script) << "3 click " << c.path << "\n";
        const Outcome outcome = run(std::string(ZEPLARA_BINARY) + " --headless --scene Demo --steps 5 " + data +
                                    " --input " + script.string() + " --summary " + (folder / "summary.json").string());
        EXPECT_EQ(outcome.code, c.code) << c.path << ": " << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.path << ": " << outcome.output;
    }
}

}  // namespace
}  // namespace zeplara
