// The game's program in a real window on a virtual display (xvfb-run), as a player runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/KeyValueStore.h"
#include "support/RunBinary.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace zeplara {
namespace {

namespace fs = std::filesystem;

bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

std::string readFile(const fs::path& file) { return testing::fileText(file); }

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    }

    fs::path write(const std::string& name, const std::string& text) const { return folder.write(name, text); }
    // A fresh data folder of its own for each run.
    fs::path dataFolder(const std::string& name) const {
        fs::create_directories(folder / name);
        return folder / name;
    }
    // Runs a shell command line on a virtual display of its own; returns its exit status.
    static int onDisplay(const std::string& command) {
        return std::system((testing::onVirtualDisplay() + command + " > /dev/null 2>&1").c_str());
    }

    testing::TempFolder folder{"window"};
};

// The simulation runs on fixed game frames, never on the display's frame rate: a script of
// presses, a pause and a resume plays the same game in a window as headless, to the last digit.
TEST_F(WindowRun, AScriptPlaysTheSameGameInAWindowAsHeadless) {
    const fs::path script = write("script.txt",
                                  "1 press right\n60 release right\n70 press up\n120 release up\n"
                                  "150 click LevelController/HUD/ButtonMenu\n"
                                  "175 click LevelController/HUD/MenuPanel/ResumeButton\n"
                                  "180 press left\n260 release left\n270 press right\n300 press power\n");
    const std::string common =
        std::string(ZEPLARA_BINARY) + " --scene Level_1 --steps 400 --seed 7 --input " + script.string();
    const fs::path headless = folder / "headless.json";
    ASSERT_EQ(std::system((common + " --headless --data " + dataFolder("h").string() + " --summary " +
                           headless.string() + " > /dev/null 2>&1")
                              .c_str()),
              0);
    const fs::path windowed = folder / "window.json";
    ASSERT_EQ(onDisplay(common + " --data " + dataFolder("w").string() + " --summary " + windowed.string()), 0);
    ASSERT_TRUE(fs::exists(windowed)) << "the window wrote no summary";
    const nlohmann::json expected = nlohmann::json::parse(readFile(headless));
    const nlohmann::json seen = nlohmann::json::parse(readFile(windowed));
    EXPECT_EQ(seen["frames"], 400);
    EXPECT_EQ(seen["steps"], expected["steps"]);
    EXPECT_EQ(seen["seed"], 7);
    // The whole summary, every object's place included.
    EXPECT_EQ(seen.dump(), expected.dump());
}

// Drawing between steps is drawing only: at any display rate the window plays the same game.
TEST_F(WindowRun, AtEveryDisplayRateTheWindowPlaysTheSameGame) {
    const fs::path script = write("rates.txt", "1 press right\n80 press up\n140 release up\n");
    const std::string common =
        std::string(ZEPLARA_BINARY) + " --scene Level_1 --steps 200 --seed 3 --input " + script.string();
    const fs::path headless = folder / "rates-headless.json";
    ASSERT_EQ(std::system((common + " --headless --data " + dataFolder("rh").string() + " --summary " +
                           headless.string() + " > /dev/null 2>&1")
                              .c_str()),
              0);
    const std::string expected = nlohmann::json::parse(readFile(headless)).dump();
    for (const int hz : {90, 144}) {
        SCOPED_TRACE(std::to_string(hz) + " Hz");
        const std::string tag = std::to_string(hz);
        const fs::path windowed = folder / ("rates-" + tag + ".json");
        const fs::path frames = folder / ("frames-" + tag + ".txt");
        ASSERT_EQ(onDisplay(common + " --refresh " + tag + " --frame-log " + frames.string() + " --data " +
                            dataFolder("r" + tag).string() + " --summary " + windowed.string()),
                  0);
        ASSERT_TRUE(fs::exists(windowed)) << "the window wrote no summary";
        EXPECT_EQ(nlohmann::json::parse(readFile(windowed)).dump(), expected);
        // A line a frame, each with the pilot in it, the game frames counting up to the run's.
        std::istringstream lines(readFile(frames));
        std::string line;
        long long lastGameFrames = 0;
        int shown = 0;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            double time = 0, work = 0, passed = 0, drawnX = 0, drawnY = 0, x = 0, y = 0;
            int presented = 0;
            long long gameFrames = 0;
            ASSERT_TRUE(fields >> time >> work >> passed >> presented >> gameFrames >> drawnX >> drawnY >> x >> y)
                << line;
            EXPECT_GE(work, 0.0) << line;
            // Paced to ticks, the clock moves on by whole intervals (the first frame by a step, the
            // second by what the first took, before any tick was waited for).
            if (++shown > 2) {
                const double ticks = passed * hz;
                EXPECT_NEAR(ticks, std::round(ticks), 0.01) << line;
                EXPECT_GE(ticks, 0.99) << line;
            }
            EXPECT_GE(gameFrames, lastGameFrames) << line;
            lastGameFrames = gameFrames;
        }
        EXPECT_EQ(lastGameFrames, 200);
    }
}

// The bot flies the same game in a window as headless, and what it recorded there plays back in
// a window to the same summary.
TEST_F(WindowRun, TheBotFliesTheSameInAWindowAndItsRecordingReplaysThere) {
    const std::string common = std::string(ZEPLARA_BINARY) + " --scene Level_1 --steps 260 --seed 3 --bot";
    const fs::path headlessRecord = folder / "bot-headless.txt";
    const fs::path windowRecord = folder / "bot-window.txt";
    const fs::path windowed = folder / "bot-window.json";
    ASSERT_EQ(std::system((common + " --headless --data " + dataFolder("bh").string() + " --record " +
                           headlessRecord.string() + " > /dev/null 2>&1")
                              .c_str()),
              0);
    ASSERT_EQ(onDisplay(common + " --data " + dataFolder("bw").string() + " --record " + windowRecord.string() +
                        " --summary " + windowed.string()),
              0);
    EXPECT_EQ(readFile(windowRecord), readFile(headlessRecord));
    const fs::path replayed = folder / "bot-replayed.json";
    ASSERT_EQ(onDisplay(std::string(ZEPLARA_BINARY) + " --input " + windowRecord.string() + " --data " +
                        dataFolder("br").string() + " --summary " + replayed.string()),
              0);
    EXPECT_EQ(readFile(replayed), readFile(windowed));
}

// A run that fails ends the same way in a window as headless: exit code 1, the reason on stderr
// and a summary that names it, whether it could not start or failed on a frame.
TEST_F(WindowRun, AFailedRunEndsAsHeadlessDoes) {
    const fs::path badClick = write("click.txt", "3 press right\n5 click No/Such/Button\n");
    const struct {
        const char* name;
        std::string arguments;
        const char* said;
    } cases[] = {
        {"unknown scene", "--scene Nowhere", "Nowhere"},
        {"click on nothing", "--scene Level_1 --input " + badClick.string(), "No/Such/Button"},
        {"missing content", "--content " + (folder / "none").string(), "build.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string common = std::string(ZEPLARA_BINARY) + " --steps 30 " + c.arguments;
        const fs::path headless = folder / "failed-headless.json";
        const fs::path windowed = folder / "failed-window.json";
        const fs::path said = folder / "failed-window.err";
        const int headlessStatus = std::system((common + " --headless --data " + dataFolder("fh").string() +
                                                " --summary " + headless.string() + " > /dev/null 2>&1")
                                                   .c_str());
        EXPECT_TRUE(WIFEXITED(headlessStatus) && WEXITSTATUS(headlessStatus) == 1) << headlessStatus;
        // The game's own exit code, kept apart from xvfb-run's: a display torn down as fast as the
        // game ends can leave the wrapper failing to clean up after itself.
        const fs::path status = folder / "failed-window.status";
        const fs::path shell = write("failed-window.sh", common + " --data " + dataFolder("fw").string() +
                                                             " --summary " + windowed.string() + " > /dev/null 2> " +
                                                             said.string() + "\necho $? > " + status.string() + "\n");
        onDisplay("bash " + shell.string());
        EXPECT_EQ(readFile(status), "1\n");
        EXPECT_NE(readFile(said).find(c.said), std::string::npos) << readFile(said);
        ASSERT_TRUE(fs::exists(windowed)) << "the window wrote no summary";
        const nlohmann::json seen = nlohmann::json::parse(readFile(windowed));
        EXPECT_NE(seen.value("error", "").find(c.said), std::string::npos) << seen.dump();
        EXPECT_EQ(readFile(windowed), readFile(headless));
        fs::remove(headless);
        fs::remove(windowed);
    }
}

// Closing the window from outside (the window manager killing the client, or destroying its
// window) ends the game as a close does: exit code 0 and the save as it was.
TEST_F(WindowRun, TheWindowDestroyedFromOutsideEndsTheGameCleanlyWithTheSaveKept) {
    ASSERT_TRUE(have("xdotool")) << "xdotool is needed (scripts/install-deps.sh installs it)";
    for (const char* how : {"windowkill", "windowclose"}) {
        const fs::path data = dataFolder(how);
        {
            KeyValueStore store(data / "save.db");
            store.setInt("moneyAmount", 5000);
            store.setInt("unlockedLevels_1", 1);
            ASSERT_TRUE(store.flush());
        }
        const fs::path status = folder / (std::string(how) + ".status");
        // Waits for the first frame, destroys the window, then reports how the game ended.
        std::string lines = std::string(ZEPLARA_BINARY) + " --data '" + data.string() +
                            "' --report-first-frame > \"$1.out\" 2>/dev/null &\n";
        lines += "game=$!\n";
        lines += "( sleep 60; kill $game ) 2>/dev/null &\n";
        lines += "watchdog=$!\n";
        lines += "for i in $(seq 1 300); do grep -q first-frame \"$1.out\" && break; sleep 0.1; done\n";
        lines += "window=$(xdotool search --pid $game | head -1)\n";
        lines += "[ -n \"$window\" ] || { kill $game; echo nowindow > \"$1\"; exit 0; }\n";
        lines += "xdotool " + std::string(how) + " $window\n";
        lines += "wait $game\n";
        lines += "echo $? > \"$1\"\n";
        lines += "kill $watchdog 2>/dev/null\n";
        const fs::path shell = write(std::string(how) + ".sh", lines);
        ASSERT_EQ(onDisplay("bash " + shell.string() + " " + status.string()), 0) << how;
        std::string code = readFile(status);
        while (!code.empty() && (code.back() == '\n' || code.back() == ' ')) code.pop_back();
        EXPECT_EQ(code, "0") << how << ": the game ended with " << code;
        // The save is whole: it opens as the store where it was, with the progress in it.
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.rfind("save.db", 0) != 0 || name == "save.db" || name == "save.db-wal" ||
                        name == "save.db-shm" || name == "save.db-wal-owner")
                << how << ": the save was moved aside as " << name;
        }
        KeyValueStore store(data / "save.db");
        EXPECT_EQ(store.databasePath(), data / "save.db") << how;
        EXPECT_EQ(store.getInt("moneyAmount"), 5000) << how;
        EXPECT_EQ(store.getInt("unlockedLevels_1"), 1) << how;
    }
}

}  // namespace
}  // namespace zeplara
