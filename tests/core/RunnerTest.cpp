/*
 * Runs small scenes and the shipped ones without a window, and checks what a run reports. Some
 * tests start the built program through runBinary and read its output, summary file or log; the
 * others drive a GameRun in the process, where the engine's state can be inspected between frames.
 * TestContent supplies a content folder for each test that needs its own scenes, and
 * writeBouncyScene fills it with a scene that has something to simulate. Scene and input files are
 * written before the run that reads them starts.
 */
#include "support/RunBinary.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "TestContent.h"
#include "app/GameRun.h"
#include "platform/core/Body.h"
#include "support/ShippedRun.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

using testing::runBinary;

// Builds seven objects: the ground, then six balls with x from -2.5 to 2.5 and y from 2.0 to 3.5.
// The balls stand 1 apart with a radius of 0.3, so none touch at the start, and the different
// heights make them land at different times.
void writeBouncyScene(TestContent& content) {
    json objects = {{{"name", "Ground"}, {"tag", "Ground"}, {"components", {{{"type", "BoxCollider"}, {"size", {10, 1}}}}}}};
    for (int i = 0; i < 6; ++i) {
        objects.push_back({{"name", "Ball" + std::to_string(i)},
                           {"position", {-2.5 + i, 2 + 0.3 * i}},
                           {"components",
                            {{{"type", "Body"}, {"mass", 1}},
                             {{"type", "CircleCollider"}, {"radius", 0.3}, {"bounciness", 0.5}}}}});
    }
    content.scene("Bouncy", objects);
}

TEST(Runner, SameSceneSeedAndInputGiveTheSameSummaryByteForByte) {
    TestContent content;
    writeBouncyScene(content);
    content.write("input.txt", "10 press up\n# a comment\n\n40 release up\n");
    // Both runs get the same arguments, the data folder included, so whatever the first run leaves
    // there must not change the second one's summary.
    const std::string args = "--headless --scene Bouncy --steps 120 --seed 9 --content " + content.dir() +
                             " --data " + content.dir() + "/data --input " + content.dir() + "/input.txt";
    const std::string first = runBinary(args);
    const std::string second = runBinary(args);
    // Two runs that printed nothing would also compare equal, so an empty output has to stop the
    // test here.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    const json summary = json::parse(first);
    EXPECT_EQ(summary["scene"], "Bouncy");
    EXPECT_EQ(summary["sceneIndex"], 0);
    EXPECT_EQ(summary["steps"], 120);
    // One ground and six balls. The summary keeps the scene's order, so index 1 is Ball0, which
    // starts at a height of exactly 2.0.
    ASSERT_EQ(summary["objects"].size(), 7u);
    EXPECT_EQ(summary["objects"][1]["path"], "Ball0");
    EXPECT_LT(summary["objects"][1]["position"][1].get<double>(), 2.0);  // it fell
}

TEST(Runner, SceneByIndexAndSummaryFile) {
    TestContent content;
    writeBouncyScene(content);
    const std::string file = content.dir() + "/summary.json";
    runBinary("--headless --scene 0 --steps 3 --content " + content.dir() + " --data " + content.dir() +
              "/data --summary " + file);
    // If the program wrote no file, the text stays empty and json::parse throws, which fails the
    // test.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const json summary = json::parse(text.str());
    EXPECT_EQ(summary["scene"], "Bouncy");
    EXPECT_EQ(summary["frames"], 3);
}

// The program keeps its log in the run's data folder, where a player's bug report finds it; a run
// made in the process (a test's, a tool's) leaves the log to the terminal.
TEST(Runner, TheProgramsLogGoesToItsDataFolder) {
    TestContent content;
    writeBouncyScene(content);
    const std::string data = content.dir() + "/data";
    // An unknown scene gives the run a known error to log.
    runBinary("--headless --scene Nowhere --content " + content.dir() + " --data " + data);
    std::ifstream in(data + "/zeplara.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Scene 'Nowhere' is not in the build list"), std::string::npos) << text.str();

    // A data folder apart from the program's, whose log would otherwise be found by the check
    // below.
    const std::string inProcess = content.dir() + "/in-process";
    RunOptions options;
    options.contentDir = content.dir();
    options.dataDir = inProcess;
    options.scene = "Nowhere";
    EXPECT_FALSE(GameRun(options).start());
    EXPECT_FALSE(std::filesystem::exists(inProcess + "/zeplara.log"));
}

TEST(Runner, ScriptedKeysReachTheKeyboardStateOnTheirStep) {
    TestContent content;
    writeBouncyScene(content);
    RunOptions options;
    options.scene = "Bouncy";
    options.contentDir = content.dir();
    options.dataDir = content.dir() + "/data";
    options.steps = 20;
    content.write("keys.txt", "3 press left\n3 press up\n5 release left\n");
    options.inputFile = content.dir() + "/keys.txt";
    GameRun runner(options);
    ASSERT_TRUE(runner.start()) << runner.error();
    std::vector<bool> leftHeld;
    // Seven frames cover steps 0 to 6, one past the last scripted event.
    for (int i = 0; i < 7; ++i) {
        // Inspect the state the frame ran with: advance applies the events, then runs it.
        ASSERT_TRUE(runner.frame());
        leftHeld.push_back(runner.engine().input().held(Key::Left));
    }
    // Steps count from 0: the press on step 3 shows in the fourth frame, and the release on step 5
    // already shows in the sixth.
    EXPECT_EQ(leftHeld, (std::vector<bool>{false, false, false, true, true, false, false}));
    // Pressed on the same step as Left and never released, so both events of one step must be
    // applied.
    EXPECT_TRUE(runner.engine().input().held(Key::Up));
}

TEST(Runner, BadInputLinesNameTheirLineNumber) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"10 press jump\n", "input line 1"},
        {"ok\n", "expected a step number"},
        {"1 press up\n2 smash up\n", "input line 2"},
        {"5 click\n", "click needs an object path"},
        {"5 down\n", "down needs an object path"},
        {"5 up-click   \n", "up-click needs an object path"},
        {"5 pause now\n", "pause takes nothing after it"},
    };
    for (const Case& c : cases) {
        // A new script and error for each case, so a message left by one cannot satisfy the next.
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("7 click Canvas/Play Button\n", error)) << error;
    // The path is the whole rest of the line, since object names may contain spaces.
    EXPECT_EQ(script.events()[0].path, "Canvas/Play Button");
    // Every kind of line reads back as the line it was written as.
    const std::string lines = "1 press escape\n2 down HUD/Button Up\n3 up HUD/Button Up\n4 up-click HUD/Go\n5 pause\n";
    // Parses into the script that already holds the click event. The comparison below then also
    // requires parse to replace earlier events: if it added to them, the text would begin with "7
    // click".
    ASSERT_TRUE(script.parse(lines, error)) << error;
    std::string written;
    // eventText leaves out the step, so it is put back here together with the newline.
    for (const InputEvent& event : script.events()) written += std::to_string(event.step) + " " + InputScript::eventText(event) + "\n";
    EXPECT_EQ(written, lines);
}

TEST(Runner, UnknownSceneAndMissingInputFileAreErrors) {
    TestContent content;
    writeBouncyScene(content);
    RunOptions options;
    options.contentDir = content.dir();
    options.dataDir = content.dir() + "/data";
    options.scene = "Nowhere";
    GameRun unknown(options);
    EXPECT_FALSE(unknown.play());
    EXPECT_NE(unknown.error().find("Nowhere"), std::string::npos);
    // The scene is now a valid one, which leaves the missing input file as the reason for the
    // second run to fail.
    options.scene = "Bouncy";
    options.inputFile = content.dir() + "/missing.txt";
    GameRun missing(options);
    EXPECT_FALSE(missing.play());
    EXPECT_NE(missing.error().find("missing.txt"), std::string::npos);
}

// A run names its scene by the build list's name or by its build index in decimal; none is the
// first. Anything else is a name, and an unknown one is an error that names it.
TEST(Runner, TheSceneIsNamedByNameOrBuildIndexAndNoneIsTheFirst) {
    TestContent content;
    // The third scene has digits for a name. It sits at index 2, so "2" loads it, while "12" is
    // taken as an index beyond the three scenes and fails instead of matching the name.
    for (const char* name : {"First", "Second", "12"}) content.scene(name, {{{"name", "Marker"}}});
    // Leading zeros are accepted in "01" but not in "000001". A sign, a leading space or a
    // different case also finds nothing.
    const struct {
        const char* asked;
        const char* loaded;  // null: the run fails naming what was asked
    } cases[] = {
        {"", "First"},   {"0", "First"},   {"1", "Second"}, {"01", "Second"},    {"Second", "Second"},
        {"2", "12"},     {"12", nullptr},  {"3", nullptr},  {"000001", nullptr}, {"-1", nullptr},
        {" 1", nullptr}, {"second", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("scene '") + c.asked + "'");
        RunOptions options;
        options.contentDir = content.dir();
        options.scene = c.asked;
        GameRun run(options);
        const bool started = run.start();
        if (c.loaded) {
            ASSERT_TRUE(started) << run.error();
            EXPECT_EQ(run.engine().activeSceneName(), c.loaded);
        } else {
            EXPECT_FALSE(started);
            EXPECT_NE(run.error().find(c.asked), std::string::npos) << run.error();
            // A run that failed to start still gives a summary, with the same error in it.
            EXPECT_EQ(run.summary()["error"], run.error());
        }
    }
}

TEST(Runner, EveryShippedSceneLoadsHeadless) {
    // The title scene opens the save store: it goes into a folder of this test's own.
    testing::TempFolder data("runner");
    RunOptions options = testing::shippedRunOptions("", data);
    options.steps = 2;
    // This engine only reads the build list; each scene is then played by a GameRun of its own.
    Engine probe(ZEPLARA_CONTENT_DIR);
    ASSERT_TRUE(probe.loadContent()) << probe.lastError();
    // A lower bound, because the loop below would pass without testing anything if the list came
    // back empty.
    ASSERT_GE(probe.buildList().size(), 20u);
    for (size_t i = 0; i < probe.buildList().size(); ++i) {
        options.scene = std::to_string(i);
        GameRun runner(options);
        EXPECT_TRUE(runner.play()) << probe.buildList()[i].name << ": " << runner.error();
        // Checked after the steps have run, so a scene that has switched to another one by then
        // fails as well as an index that loads the wrong scene.
        EXPECT_EQ(runner.engine().activeSceneName(), probe.buildList()[i].name);
    }
}

}  // namespace
}  // namespace zeplara
