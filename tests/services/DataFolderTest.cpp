/*
 * Tests where a run keeps its data and what is left behind when it ends. HOME, XDG_DATA_HOME and
 * TMPDIR are pointed at temporary folders, through ScopedEnv for runs in this process and through
 * env for a child process, and the folders are then listed to see what was created. The variables
 * must be set before a GameRun is constructed, because its data folder exists from then on. The
 * last test checks that a level's name cannot lead a replay file out of the data folder.
 */
#include "platform/services/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/GameRun.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "services/ServicesTestSupport.h"

namespace zeplara {
namespace {

// Sets an environment variable for the test's lifetime.
class ScopedEnv final {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied because setenv() may invalidate the pointer that getenv()
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An empty old_ means the variable was not set before, which differs from being set to an
        // empty string, so it is removed again.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Lists everything below the folder, at any depth, by relative path. A folder comes before its own
// contents, but siblings have no fixed order. A missing folder throws.
std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().lexically_relative(folder).string());
    }
    return names;
}

// The player's folder would be $XDG_DATA_HOME/Zeplara/Zeplara (or under $HOME); both point at an
// empty folder here, and the temporary folders go to a $TMPDIR of the test's own.
class DataFolderTest : public ::testing::Test {
protected:
    test::TempDir home;
    test::TempDir temporary;
    const std::vector<std::string> none;
};

TEST_F(DataFolderTest, AnInProcessRunWithoutADataFolderNeverTouchesThePlayersOne) {
    std::string log;
    {
        ScopedEnv homeVariable("HOME", home.path().string());
        ScopedEnv xdg("XDG_DATA_HOME", (home.path() / "xdg").string());
        ScopedEnv tmp("TMPDIR", temporary.path().string());
        Log::setStderrEnabled(false);
        Log::takeCaptured();
        RunOptions options;
        options.contentDir = ZEPLARA_CONTENT_DIR;
        options.scene = "0";
        options.steps = 30;
        {
            // The inner block ends the run before the log is taken and the folders are listed, so
            // both include its cleaning up.
            GameRun runner(options);
            EXPECT_TRUE(runner.play()) << runner.error();
            // The run did keep data, in a folder of its own.
            const auto inUse = entries(temporary.path());
            // A parent is listed before its contents, so the first entry is the run's own folder.
            // rfind() with position 0 tests for a prefix.
            const std::string folder = inUse.empty() ? "" : inUse.front();
            EXPECT_EQ(folder.rfind("zeplara-data-", 0), 0u) << folder;
            EXPECT_NE(std::find(inUse.begin(), inUse.end(), folder + "/save.db"), inUse.end())
                << ::testing::PrintToString(inUse);
        }
        log = Log::takeCaptured();
        Log::setStderrEnabled(true);
    }
    // The xdg folder would be inside home, so even creating that one without writing to it would
    // fail here.
    EXPECT_EQ(entries(home.path()), none);
    EXPECT_EQ(entries(temporary.path()), none);  // removed once the run was over
    EXPECT_NE(log.find("removed at exit"), std::string::npos) << log;
}

// Which folder a run keeps its data in, before it has started: the one given, else the player's
// own only for the windowed game, else a scratch folder that goes with the run.
TEST_F(DataFolderTest, OnlyTheWindowedGameGivenNoFolderUsesThePlayersOne) {
    ScopedEnv homeVariable("HOME", home.path().string());
    ScopedEnv xdg("XDG_DATA_HOME", (home.path() / "xdg").string());
    ScopedEnv tmp("TMPDIR", temporary.path().string());
    const auto given = home.path() / "given";
    const auto players = home.path() / "xdg" / "Zeplara" / "Zeplara";
    const struct {
        bool windowed;
        std::string dataDir;
        std::filesystem::path expected;  // empty: a fresh folder under $TMPDIR
    } cases[] = {
        {true, "", players},
        {false, "", {}},
        {true, given.string(), given},
        {false, given.string(), given},
        {false, (given / "nested/").string(), given / "nested"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.windowed ? "windowed" : "headless") + " '" + c.dataDir + "'");
        // A windowed case creates the player's folder and leaves it in place; without this, the
        // check for its absence in the next case would fail.
        std::filesystem::remove_all(home.path() / "xdg");
        RunOptions options;
        options.windowed = c.windowed;
        options.dataDir = c.dataDir;
        std::filesystem::path used;
        {
            // The run is constructed but not played: the choice of the folder and its creation
            // must already be done by then.
            const GameRun run(options);
            used = run.dataFolder();
            EXPECT_TRUE(std::filesystem::is_directory(used));
            if (c.expected.empty()) {
                EXPECT_EQ(used.parent_path(), temporary.path());
            } else {
                // Paths are compared element by element, and a trailing slash counts as an extra
                // empty element. A given "nested/" must therefore come back as "nested".
                EXPECT_EQ(used, c.expected);
            }
            EXPECT_EQ(std::filesystem::exists(players), c.expected == players) << "the player's folder is left alone";
        }
        EXPECT_EQ(std::filesystem::exists(used), !c.expected.empty()) << "only a scratch folder goes with its run";
    }
    EXPECT_EQ(entries(temporary.path()), none);
}

TEST_F(DataFolderTest, AHeadlessGameWithoutDataKeepsToATemporaryFolderGoneAtExit) {
    // Kept beside the temporary folder, not in it, because that folder has to be empty at the end.
    // No TempDir covers this file, so it is removed by hand after it is read.
    const auto errors = temporary.path() / ".." / (temporary.path().filename().string() + "-stderr.txt");
    const std::string command = "env HOME='" + home.path().string() + "' XDG_DATA_HOME='" +
                                (home.path() / "xdg").string() + "' TMPDIR='" + temporary.path().string() + "' " +
                                ZEPLARA_BINARY + " --headless --steps 30 > /dev/null 2> '" + errors.string() + "'";
    const int status = std::system(command.c_str());
    const std::string said = test::readFile(errors);
    std::filesystem::remove(errors);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_EQ(entries(home.path()), none);
    EXPECT_EQ(entries(temporary.path()), none);
    EXPECT_NE(said.find("removed at exit"), std::string::npos) << said;
}

TEST_F(DataFolderTest, ATemporaryFolderIsFreshAndGoesWithEverythingInIt) {
    ScopedEnv tmp("TMPDIR", temporary.path().string());
    std::filesystem::path kept;
    {
        TemporaryDataFolder a;
        TemporaryDataFolder b;
        kept = a.path();
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(a.path().is_absolute());
        EXPECT_EQ(entries(a.path()), none);
        // With something inside, the folder can no longer be deleted by a plain remove(); its
        // contents have to go first.
        std::filesystem::create_directories(a.path() / "nested");
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(entries(temporary.path()), none);
}

}  // namespace
// A kept replay is named after its level's scene: a build list naming a level so that its file
// would land outside the data folder keeps no replay of it, while a plain name keeps one.
TEST_F(DataFolderTest, AKeptReplayNeverLeavesTheDataFolder) {
    // The build list is edited below, so the test works on a copy of the content. Without the
    // recursive option the subfolders would be left out.
    const std::filesystem::path content = temporary.path() / "content";
    std::filesystem::copy(ZEPLARA_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    const std::filesystem::path list = content / "build.json";
    nlohmann::json build = nlohmann::json::parse(test::readFile(list));
    int escaping = -1;
    for (size_t i = 0; i < build["scenes"].size(); ++i) {
        if (build["scenes"][i]["name"] == "Level_2") {
            build["scenes"][i]["name"] = "../../escaped";
            // The new name is a path, so the level is started by its index in the list instead.
            escaping = static_cast<int>(i);
        }
    }
    // If the content had no Level_2, nothing would have been renamed and the checks below would
    // pass without testing anything.
    ASSERT_GE(escaping, 0);
    std::ofstream(list) << build.dump();
    // Two levels deep, so that a file that strays still lands inside the temporary folder. From
    // data/replays, "../../escaped" leads to play/escaped.txt; from data itself it leads to
    // escaped.txt in the temporary folder. Both places are checked.
    const std::filesystem::path data = temporary.path() / "play" / "data";
    std::filesystem::create_directories(data);
    auto play = [&](const std::string& scene) {
        const std::string command = std::string(ZEPLARA_BINARY) + " --headless --bot --steps 9000 --content '" +
                                    content.string() + "' --data '" + data.string() + "' --scene " + scene +
                                    " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    ASSERT_TRUE(play("Level_1"));
    // The run itself must still succeed: a level whose replay cannot be kept is no reason to fail.
    ASSERT_TRUE(play(std::to_string(escaping)));
    EXPECT_TRUE(std::filesystem::exists(data / "replays" / "Level_1.txt"));
    EXPECT_FALSE(std::filesystem::exists(temporary.path() / "play" / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(temporary.path() / "escaped.txt"));
    // Comparing the whole listing also catches a replay stored under some altered name, which the
    // two checks above would miss.
    EXPECT_EQ(entries(data / "replays"), std::vector<std::string>{"Level_1.txt"});
}

}  // namespace zeplara
