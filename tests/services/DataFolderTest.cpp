/*
 * Makes sure that a run started without a data folder works in a temporary one and leaves the
 * player's own folder alone. The tests point HOME, XDG_DATA_HOME and TMPDIR at empty folders, run
 * the game in-process or as a separate program, then list those folders to see what was left.
 * Anything found afterwards, even an empty directory, is a failure.
 */
#include "platform/services/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "app/Runner.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "services/ServicesTestSupport.h"

namespace zeplara {
namespace {

// Sets an environment variable for the test's lifetime.
class ScopedEnv final {
public:
    // Copies the old value into a string before setenv, which may invalidate the pointer from
    // getenv. The name is kept only as a pointer, so it must outlive the object, as a literal
    // does.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was not set before is removed again rather than left empty.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Lists everything below the folder as relative paths, such as "a" and "a/b". It throws if the
// folder itself is missing.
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
    // An empty list to compare with, so a failed check prints the names of whatever was left
    // behind.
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
            // The inner block destroys the runner while the variables are still set, and before
            // the log is taken and the folders are listed.
            HeadlessRunner runner(options);
            EXPECT_TRUE(runner.run()) << runner.error();
            // The run did keep data, in a folder of its own.
            const auto inUse = entries(temporary.path());
            // The iterator visits a directory before its contents, so with a single folder in use
            // the first entry is that folder.
            const std::string folder = inUse.empty() ? "" : inUse.front();
            EXPECT_EQ(folder.rfind("zeplara-data-", 0), 0u) << folder;
            EXPECT_NE(std::find(inUse.begin(), inUse.end(), folder + "/save.db"), inUse.end())
                << ::testing::PrintToString(inUse);
        }
        log = Log::takeCaptured();
        Log::setStderrEnabled(true);
    }
    EXPECT_EQ(entries(home.path()), none);
    EXPECT_EQ(entries(temporary.path()), none);  // removed once the run was over
    EXPECT_NE(log.find("removed at exit"), std::string::npos) << log;
}

TEST_F(DataFolderTest, AHeadlessGameWithoutDataKeepsToATemporaryFolderGoneAtExit) {
    // Placed beside the temporary folder, not in it, where it would show up in the listing that
    // must be empty.
    const auto errors = temporary.path() / ".." / (temporary.path().filename().string() + "-stderr.txt");
    const std::string command = "env HOME='" + home.path().string() + "' XDG_DATA_HOME='" +
                                (home.path() / "xdg").string() + "' TMPDIR='" + temporary.path().string() + "' " +
                                ZEPLARA_BINARY + " --headless --steps 30 > /dev/null 2> '" + errors.string() + "'";
    const int status = std::system(command.c_str());
    const std::string said = test::readFile(errors);
    // Removed before the assertion, which could otherwise return early and leave the file behind.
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
        // Both exist at the same time, so they must not share a path.
        TemporaryDataFolder a;
        TemporaryDataFolder b;
        kept = a.path();
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(a.path().is_absolute());
        EXPECT_EQ(entries(a.path()), none);
        // Puts something inside, so removal has to cope with a folder that is not empty.
        std::filesystem::create_directories(a.path() / "nested");
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(entries(temporary.path()), none);
}

}  // namespace
}  // namespace zeplara
