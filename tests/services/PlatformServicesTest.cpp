/*
 * These GoogleTest cases run the recording and desktop service backends through the same kinds of
 * request: opening addresses, sharing, quitting and finding the data folder. Each test builds its
 * own backends on a temporary directory, makes a request, then reads the outcome back through the
 * backend's accessors, the captured log, the SDL clipboard or the file system. The log capture,
 * environment variables and SDL video state belong to the whole process, so tests clear or restore
 * what they touch.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DesktopPlatformServices.h"
#include "platform/services/RecordingPlatformServices.h"
#include "services/ServicesTestSupport.h"

namespace zeplara {
namespace {

class PlatformServicesTest : public ::testing::Test {
protected:
    // Discards messages left by earlier tests, so a log check sees only what its own test
    // produced.
    void SetUp() override {
        Log::setStderrEnabled(false);
        Log::takeCaptured();
    }
    // Runs even when a test fails or skips, so stderr logging comes back for whatever runs next.
    void TearDown() override { Log::setStderrEnabled(true); }

    test::TempDir dir;
};

TEST_F(PlatformServicesTest, OnlyWebAddressesAreOpenedOnEveryBackend) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case CASES[] = {
        {"https://example.com/privacy", true},
        {"http://example.com/store?id=com.zeplara.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/x; rm -rf ~", false},
        {"--help", false},
        {"", false},
    };
    RecordingPlatformServices recording("com.zeplara.game", dir.path());
    DesktopPlatformServices desktop("com.zeplara.game", dir.path());
    int accepted = 0;
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.url);
        // Empties the capture for each address; otherwise the refusal logged for one bad address
        // would satisfy the check for the next.
        Log::takeCaptured();
        EXPECT_EQ(recording.openUrl(c.url), c.opened);
        // Accepted addresses go to the recording backend only; the continue keeps the desktop
        // backend from launching a real browser.
        if (c.opened) {
            ++accepted;
            EXPECT_EQ(recording.lastOpenedUrl(), std::optional<std::string>(c.url));
            continue;
        }
        // A refusal must leave the last accepted address in place: after the two good entries it
        // stays the http one, and the final count stays 2.
        EXPECT_NE(recording.lastOpenedUrl(), std::optional<std::string>(c.url));
        EXPECT_FALSE(desktop.openUrl(c.url));  // Refused before any browser is started.
        EXPECT_FALSE(desktop.lastOpenedUrl().has_value());
        EXPECT_NE(Log::takeCaptured().find("[warning] open URL: refused"), std::string::npos);
    }
    EXPECT_EQ(recording.openedUrlCount(), accepted);
}

#ifdef __linux__
// The desktop's launcher decides: a machine whose launcher finds no browser (xdg-open ends with
// 3 or 4), or that has no launcher at all, does not open the page, and the request says so.
TEST_F(PlatformServicesTest, TheDesktopReportsAPageNoBrowserOpened) {
    const char* oldPath = std::getenv("PATH");
    // Copied into a string because the setenv calls below may invalidate the pointer getenv
    // returned.
    const std::string kept = oldPath ? oldPath : "";
    const struct {
        const char* launcher;  // the script's body; null: no launcher on the path
        bool opened;
    } cases[] = {{"exit 0", true}, {"exit 3", false}, {"exit 4", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.launcher ? c.launcher : "no launcher");
        // Each case gets its own directory, so the null case searches an empty one and cannot pick
        // up a script written earlier.
        const std::filesystem::path bin = dir.path() / (std::string("bin") + (c.launcher ? c.launcher : "none"));
        std::filesystem::create_directories(bin);
        if (c.launcher) {
            const std::filesystem::path script = bin / DesktopPlatformServices::LAUNCHER;
            // The temporary stream closes at the end of this statement, so the script is complete
            // on disk before it is run.
            std::ofstream(script) << "#!/bin/sh\n" << c.launcher << "\n";
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
        setenv("PATH", bin.c_str(), 1);
        // A new backend per case keeps the request count at 1 and ties the last request to this
        // launcher.
        DesktopPlatformServices desktop("com.zeplara.game", dir.path());
        EXPECT_EQ(desktop.openUrl("https://example.com/privacy"), c.opened);
        // Restored before the ASSERT, which would leave the test at once on failure with PATH
        // still replaced.
        setenv("PATH", kept.c_str(), 1);
        ASSERT_TRUE(desktop.lastOpenRequest().has_value());
        EXPECT_EQ(desktop.lastOpenRequest()->address, "https://example.com/privacy");
        EXPECT_EQ(desktop.lastOpenRequest()->opened, c.opened);
        EXPECT_EQ(desktop.openRequests(), 1);
    }
}
#endif

TEST_F(PlatformServicesTest, TheRecordingBackendKeepsTheLastShareAndTheBasics) {
    RecordingPlatformServices services("com.example.zeplara", dir.path());
    EXPECT_EQ(services.applicationId(), "com.example.zeplara");
    EXPECT_EQ(services.dataFolder(), dir.path());
    EXPECT_FALSE(services.lastShare().has_value());
    services.share("Play this new Awesome game. https://example.com", "Share Zeplara with your friends.",
                   (dir.path() / "Sprites/ZeplaraLogo.png").string());
    ASSERT_TRUE(services.lastShare().has_value());
    EXPECT_EQ(services.lastShare()->text, "Play this new Awesome game. https://example.com");
    EXPECT_EQ(services.lastShare()->title, "Share Zeplara with your friends.");
    EXPECT_EQ(services.lastShare()->imagePath, (dir.path() / "Sprites/ZeplaraLogo.png").string());
    EXPECT_EQ(services.shareCount(), 1);
    EXPECT_FALSE(services.quitRequested());
    // Only raises a flag here; the process must carry on for the next check to run.
    services.requestQuit();
    EXPECT_TRUE(services.quitRequested());
}

TEST_F(PlatformServicesTest, TheDesktopSharesThroughTheClipboardOrRecordsWithoutADisplay) {
    // The first half needs SDL video to be down, so a test that leaves it initialised would stop
    // this one here.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    DesktopPlatformServices services("com.zeplara.game", dir.path());
    services.share("text one", "title one", "logo.png");
    ASSERT_TRUE(services.lastShare().has_value());
    EXPECT_EQ(services.lastShare()->text, "text one");
    EXPECT_NE(Log::takeCaptured().find("no display"), std::string::npos);

    // The driver hint must be set before the video subsystem starts, as SDL reads it while
    // choosing a driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    services.share("Play this new Awesome game. https://example.com", "Share Zeplara with your friends.", "logo.png");
    char* clipboard = SDL_GetClipboardText();
    // The title comes first, then a newline and the text; the image path is not part of the
    // clipboard.
    EXPECT_STREQ(clipboard, "Share Zeplara with your friends.\nPlay this new Awesome game. https://example.com");
    SDL_free(clipboard);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(PlatformServicesTest, TheDataFolderIsTheChosenOneOrThePlatformsAndExists) {
    // The trailing slash matters: std::filesystem treats "nested/" and "nested" as unequal paths,
    // so the result must come back without it. Neither directory level exists beforehand.
    const auto chosen = resolveDataFolder(dir.path() / "chosen" / "nested/");
    EXPECT_EQ(chosen, dir.path() / "chosen" / "nested");
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    EXPECT_TRUE(chosen.is_absolute());

    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
    const auto platform = resolveDataFolder();
    // Puts the variable back before any check, and unsets it if it was absent, since set-but-empty
    // is a different state.
    if (old != nullptr) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(platform, dir.path() / "xdg" / "Zeplara" / "Zeplara");
    EXPECT_TRUE(std::filesystem::is_directory(platform));
}

}  // namespace
}  // namespace zeplara
