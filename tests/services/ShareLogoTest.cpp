/*
 * Checks that ensureShareLogo draws the logo from an SVG when it is missing, keeps a file that is
 * already there, and warns without leaving a file when the source is bad. The fixture supplies a
 * temp folder, the expected target path and a captured log. The drawn picture is loaded back and
 * judged by counting pixels of each expected colour.
 */
#include "platform/services/ShareLogo.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/Log.h"
#include "services/ServicesTestSupport.h"

namespace zeplara {
namespace {

const std::filesystem::path LOGO_SVG = std::filesystem::path(ZEPLARA_CONTENT_DIR) / "sprites" / "ZeplaraLogo.svg";

class ShareLogoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setStderrEnabled(false);
        Log::takeCaptured();
    }
    void TearDown() override { Log::setStderrEnabled(true); }

    std::filesystem::path target() const { return dir.path() / SHARE_LOGO_RELATIVE_PATH; }

    test::TempDir dir;
};

struct Coverage {
    int opaque = 0;
    int red = 0;
    int yellow = 0;
    int white = 0;
};

// Counts pixels by colour on a converted copy, which is freed here; the caller keeps ownership of
// `loaded`. RGBA32 puts red, green, blue and alpha in that byte order on any machine.
Coverage measure(SDL_Surface* loaded) {
    Coverage coverage;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            // Rows can be padded, so a row starts at a multiple of the pitch and not of width * 4.
            const Uint8* p = pixels + y * rgba->pitch + x * 4;
            if (p[3] > 200) ++coverage.opaque;
            // The three colour tests exclude each other: (200, 40, 40) is red, (240, 200, 40) is
            // yellow. Opacity is counted apart from them.
            if (p[0] > 180 && p[1] < 90 && p[2] < 90) ++coverage.red;
            if (p[0] > 220 && p[1] > 170 && p[2] < 90) ++coverage.yellow;
            if (p[0] > 240 && p[1] > 240 && p[2] > 240) ++coverage.white;
        }
    }
    SDL_FreeSurface(rgba);
    return coverage;
}

TEST_F(ShareLogoTest, TheLogoIsRasterisedFromTheGamesSvgWhenMissing) {
    ASSERT_TRUE(ensureShareLogo(dir.path(), LOGO_SVG));
    SDL_Surface* loaded = IMG_Load(target().string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, SHARE_LOGO_SIZE);
    EXPECT_EQ(loaded->h, SHARE_LOGO_SIZE);
    // A sky square with a red and a yellow balloon and white letters, not a blank picture.
    const Coverage coverage = measure(loaded);
    const int area = SHARE_LOGO_SIZE * SHARE_LOGO_SIZE;
    // The limits are shares of the area: over 80% opaque, 2% each of red and yellow, and 1% white.
    EXPECT_GT(coverage.opaque, area * 8 / 10);
    EXPECT_GT(coverage.red, area / 50);
    EXPECT_GT(coverage.yellow, area / 50);
    EXPECT_GT(coverage.white, area / 100);
    SDL_FreeSurface(loaded);
    EXPECT_FALSE(std::filesystem::exists(target().string() + ".partial"));
}

TEST_F(ShareLogoTest, AnExistingLogoIsLeftAlone) {
    std::filesystem::create_directories(target().parent_path());
    std::ofstream(target(), std::ios::binary) << "an earlier picture";
    // The source does not exist, so success shows that it is not needed once the target is there.
    EXPECT_TRUE(ensureShareLogo(dir.path(), dir.path() / "no-such.svg"));
    EXPECT_EQ(test::readFile(target()), "an earlier picture");
}

TEST_F(ShareLogoTest, AMissingOrBrokenSvgIsReportedAndLeavesNoFile) {
    std::ofstream(dir.path() / "broken.svg") << "this is not an svg";
    // Well-formed and sized but with nothing to draw, which must fail just as unreadable text
    // does.
    std::ofstream(dir.path() / "empty.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
    for (const char* name : {"missing.svg", "broken.svg", "empty.svg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ensureShareLogo(dir.path(), dir.path() / name));
        EXPECT_FALSE(std::filesystem::exists(target()));
        EXPECT_FALSE(std::filesystem::exists(target().string() + ".partial"));
        // Taking the log in each round makes every bad source prove its own warning.
        EXPECT_NE(Log::takeCaptured().find("[warning] share logo:"), std::string::npos);
    }
}

}  // namespace
}  // namespace zeplara
