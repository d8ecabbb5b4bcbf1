/*
 * Checks how SVG text becomes a sized picture and which sprite files may be loaded at all. The
 * first tests feed strings to SvgSource: parse must succeed before the size or the resized
 * document is read, and a failure must leave a message. The last one builds a temporary folder of
 * good and bad files and goes through SpriteAssets, where a refusal shows as a null result plus a
 * logged reason.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Log.h"
#include "platform/ui/SpriteAssets.h"
#include "platform/ui/SvgSource.h"
#include "support/TempFolder.h"

namespace zeplara {
namespace {

TEST(SvgSource, TakesItsSizeFromTheViewBoxElseFromWidthAndHeight) {
    struct Case {
        const char* text;
        Vec2 size;
    };
    // The second case carries both sizes: viewBox "5,5 60,40" gives 60 by 40, its last two
    // numbers, and wins over 30 by 20.
    const Case cases[] = {
        {"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 120 80'><rect width='1' height='1'/></svg>", {120, 80}},
        {"<?xml version='1.0'?>\n<svg width=\"30px\" height=\"20\" viewBox=\"5,5 60,40\"/>", {60, 40}},
        {"<svg width=\"30\" height=\"20\"><circle r=\"3\"/></svg>", {30, 20}},
    };
    for (const Case& c : cases) {
        SvgSource source;
        std::string error;
        ASSERT_TRUE(source.parse(c.text, error)) << c.text << ": " << error;
        EXPECT_EQ(source.naturalSize(), c.size) << c.text;
    }
}

TEST(SvgSource, RewritesOnlyTheRootSizeForRasterising) {
    SvgSource source;
    std::string error;
    ASSERT_TRUE(source.parse("<svg viewBox='0 0 10 10' width='99' preserveAspectRatio='xMidYMid'><svg width='3'/></svg>", error));
    // A square 10 by 10 view box is asked for at 64 by 32, so the root needs preserveAspectRatio
    // "none" to fill both sides instead of being fitted inside.
    const std::string sized = source.sizedDocument(64, 32);
    EXPECT_NE(sized.find("viewBox='0 0 10 10'"), std::string::npos) << sized;
    EXPECT_NE(sized.find("width=\"64\" height=\"32\" preserveAspectRatio=\"none\""), std::string::npos) << sized;
    EXPECT_EQ(sized.find("99"), std::string::npos) << sized;
    EXPECT_NE(sized.find("<svg width='3'/>"), std::string::npos) << "nested elements stay as they are";
}

TEST(SvgSource, RejectsFilesWithoutARootOrASize) {
    // In turn: no svg root, percentages with no viewBox to give them a size, and a root tag that
    // never closes.
    for (const char* text : {"<html></html>", "<svg width='100%' height='100%'></svg>", "<svg viewBox='0 0 10 10'"}) {
        SvgSource source;
        std::string error;
        EXPECT_FALSE(source.parse(text, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// A sprite is read only from a plain file of a picture's size: a pipe in its place would block
// the load for ever, a huge file be parsed at every new size it is drawn at.
TEST(SpriteFiles, APipeAFolderOrAHugeFileIsRefusedNamingIt) {
    const testing::TempFolder dir("sprites");
    std::filesystem::create_directories(dir / "sprites" / "folder.svg");
    ASSERT_EQ(::mkfifo((dir / "sprites" / "pipe.svg").c_str(), 0600), 0);
    {
        // The inner block closes the stream, so the whole file is on disk before the lookup.
        std::ofstream huge(dir / "sprites" / "huge.svg");
        huge << "<svg viewBox='0 0 10 10'>";
        // Each pass writes 16 bytes, and 5 * 2^20 / 16 = 327680 passes make 5 MB, over the 4 MB
        // limit.
        for (int i = 0; i < (5 << 20) / 16; ++i) huge << "<g></g><g></g>  ";
        huge << "</svg>";
    }
    std::ofstream(dir / "sprites" / "fine.svg") << "<svg viewBox='0 0 10 10'/>";
    struct Case {
        const char* name;
        const char* says;
    };
    const Case cases[] = {
        {"pipe", "pipe.svg: not a file"},
        {"folder", "folder.svg: not a file"},
        {"huge", "huge.svg: larger than 4 MB"},
        {"missing", "missing.svg: cannot open file"},
    };
    Log::setStderrEnabled(false);
    for (const Case& c : cases) {
        // Drops earlier log text, so a match below can only come from this lookup.
        Log::takeCaptured();
        EXPECT_EQ(SpriteAssets::find(dir.string(), c.name), nullptr) << c.name;
        const std::string logged = Log::takeCaptured();
        EXPECT_NE(logged.find(c.says), std::string::npos) << c.name << ": " << logged;
    }
    Log::setStderrEnabled(true);
    EXPECT_NE(SpriteAssets::find(dir.string(), "fine"), nullptr);
    SpriteAssets::clear();
}

}  // namespace
}  // namespace zeplara
