/*
 * Checks how SvgSource reads an SVG's natural size from its root element and how it rewrites that
 * element for a requested raster size. Parsing must succeed before the size or the sized document
 * is asked for.
 */
#include <gtest/gtest.h>

#include "platform/render/SvgSource.h"

namespace zeplara {
namespace {

TEST(SvgSource, TakesItsSizeFromTheViewBoxElseFromWidthAndHeight) {
    struct Case {
        const char* text;
        Vec2 size;
    };
    // The second case mixes an XML declaration, double quotes and commas. Its viewBox starts at
    // 5,5, yet the size is 60 x 40, since the last two numbers are already a width and a height.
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
    const std::string sized = source.sizedDocument(64, 32);
    EXPECT_NE(sized.find("viewBox='0 0 10 10'"), std::string::npos) << sized;
    EXPECT_NE(sized.find("width=\"64\" height=\"32\" preserveAspectRatio=\"none\""), std::string::npos) << sized;
    EXPECT_EQ(sized.find("99"), std::string::npos) << sized;
    EXPECT_NE(sized.find("<svg width='3'/>"), std::string::npos) << "nested elements stay as they are";
}

TEST(SvgSource, RejectsFilesWithoutARootOrASize) {
    // In turn: no svg root, percentages that give no size of their own, and a root tag that is
    // never closed.
    for (const char* text : {"<html></html>", "<svg width='100%' height='100%'></svg>", "<svg viewBox='0 0 10 10'"}) {
        SvgSource source;
        std::string error;
        EXPECT_FALSE(source.parse(text, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace zeplara
