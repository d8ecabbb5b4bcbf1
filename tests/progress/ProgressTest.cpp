// The whole economy played by the bot through the real menus, from a first run: it must end with
// every level owned (the figures themselves are the program's to print, not a test's to time).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/RunBinary.h"
#include "support/TempFolder.h"

namespace {

std::string run(const std::string& arguments, int& status, const std::string& folder = ".") {
    return zeplara::testing::readCommand(
        "cd '" + folder + "' && " + std::string(ZEPLARA_PROGRESS_BINARY) + " " + arguments + " 2>/dev/null", &status);
}

TEST(Progress, AFirstRunPlayedByTheRuleEndsWithEveryLevelOwned) {
    const zeplara::testing::TempFolder folder("progress");
    const std::filesystem::path plot = folder / "money.png";
    int status = -1;
    const std::string out = run("--difficulty normal --levels-only --no-win-rate --plot " + plot.string(), status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("progress normal: every level owned after"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(plot)) << "the money curve";
}

TEST(Progress, WithoutPlotNothingIsWrittenWhereItRuns) {
    const zeplara::testing::TempFolder folder("progress-cwd");
    int status = -1;
    run("--difficulty normal --levels-only --no-win-rate --max-plays 1", status, folder.string());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "a file was left in " << folder.path();
}

TEST(Progress, AnUnknownOptionIsAUsageError) {
    int status = -1;
    run("--difficulty hard", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
