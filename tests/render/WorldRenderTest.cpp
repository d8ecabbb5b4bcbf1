/*
 * Draws small scenes offscreen and checks the pixels at places worked out by hand from the
 * camera's scale. The scenes are JSON built by spriteObject() and camera(), on the flat-coloured
 * sprites that the fixture's SetUp writes. Tests of the fixture's 400x200 screen go through
 * draw(), while tests of other window shapes open a target and a renderer of their own for each
 * shape. Some tests also read the renderer's raster count after a draw, or attach a UiEventSystem
 * so that focus and touch state reach the picture.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/ui/Camera.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/WorldText.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::Picture;
using testing::RenderFixture;
using testing::Rgb;

// The keys of extra are merged into the SpriteRenderer component, not into the object, and replace
// a key of the same name. A key of the object itself, such as rotation or scale, has to be added
// to the returned JSON, as the split lambda further down does.
json spriteObject(const std::string& name, const std::string& sprite, json position, json extra = json::object()) {
    json renderer{{"type", "SpriteRenderer"}, {"sprite", sprite}};
    renderer.update(extra);
    return {{"name", name}, {"position", position}, {"components", {renderer}}};
}

// The camera shows 4 world units from bottom to top: 50 pixels a unit, (10, 5) at the centre.
json camera() {
    return {{"name", "Camera"},
            {"position", {10, 5, -10}},
            {"components", {{{"type", "Camera"}, {"visibleHeight", 4}, {"background", "#000000"}}}}};
}

// The sprites use channels that are fully on or fully off, so a wrong sprite at a probe differs by
// 255 in at least one channel and cannot pass within near()'s tolerance.
class WorldRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        sprite("red", testing::squareSvg("#ff0000"));
        sprite("green", testing::squareSvg("#00ff00"));
        sprite("blue", testing::squareSvg("#0000ff"));
        sprite("yellow", testing::squareSvg("#ffff00"));
        sprite("magenta", testing::squareSvg("#ff00ff"));
        sprite("white", testing::squareSvg("#ffffff"));
        sprite("split", testing::splitSvg("#ff0000", "#0000ff"));
    }
};

TEST_F(WorldRender, WorldPointsLandWhereTheCameraPutsThemAndSmallerZIsInFront) {
    // Green comes first in the file but has the smallest z; the tie pair shares z = 1. On screen:
    // blue 150..250 x 50..150, red 145..195 and green 188..238 x 75..125.
    auto engine = load({camera(),
                        spriteObject("Green", "green", {10.25, 5, 0}),
                        spriteObject("Red", "red", {9.4, 5, 1}),
                        spriteObject("Blue", "blue", {10, 5, 2}, {{"size", {2, 2}}}),
                        spriteObject("TieFirst", "yellow", {13, 4, 1}),
                        spriteObject("TieSecond", "magenta", {13.4, 4, 1})});
    const Picture picture = draw(*engine);
    struct Probe {
        const char* what;
        int x, y;
        Rgb expected;
    };
    // The tie pair is 50 pixels square like the other sprites of default size: the first is
    // centred at x = 200 + 3 * 50 = 350 and spans 325..375, the second at 370 and spans 345..395.
    // So 335 lies in the first alone and 360 in both, where the later one has to win.
    const Probe probes[] = {
        {"the blue square behind, where nothing covers it", 155, 60, testing::BLUE},
        {"red in front of blue", 160, 100, testing::RED},
        {"green in front of red where they overlap", 191, 100, testing::GREEN},
        {"green alone, in front of blue", 230, 100, testing::GREEN},
        {"the background outside every sprite", 20, 20, testing::BLACK},
        {"equal z: the first in tree order where only it lies", 335, 150, {255, 255, 0}},
        {"equal z: the later in tree order on top", 360, 150, {255, 0, 255}},
    };
    for (const Probe& probe : probes) {
        EXPECT_TRUE(picture.at(probe.x, probe.y).near(probe.expected))
            << probe.what << ": " << picture.at(probe.x, probe.y) << " at " << probe.x << "," << probe.y;
    }
    const auto* view = engine->findObject("Camera")->getComponent<Camera>();
    // 9.5 is half a unit left of the camera, so 200 - 0.5 * 50 = 175, and y = 5 is the screen's
    // middle row. The way back has to give the same world point, which makes the two conversions
    // inverses of each other.
    EXPECT_EQ(view->worldToScreen({9.5f, 5.0f, 0.0f}, {WIDTH, HEIGHT}), Vec2(175.0f, 100.0f));
    EXPECT_EQ(view->screenToWorld({175.0f, 100.0f}, {WIDTH, HEIGHT}), Vec2(9.5f, 5.0f));
    // The red square spans 145..195 on screen: its edge falls exactly on that pixel.
    EXPECT_TRUE(picture.at(145, 100).near(testing::RED)) << picture.at(145, 100);
    // Blue starts only at 150, so the pixel just left of red shows the bare background. A shift of
    // the red sprite by one whole pixel either way would fail one of these two checks.
    EXPECT_TRUE(picture.at(144, 100).near(testing::BLACK)) << picture.at(144, 100);
}

TEST_F(WorldRender, TheWholePlayfieldStaysInViewWhateverTheWindowsShape) {
    // Four markers just inside the corners of the playfield (4 units high, 16:9 wide) around
    // the camera at (10, 5): every one must be on screen, at the place a fitted view gives it.
    const float halfWidth = 2.0f * 16.0f / 9.0f - 0.15f;
    const float halfHeight = 2.0f - 0.15f;
    struct Marker {
        const char* name;
        float dx, dy;
        Rgb colour;
    };
    const Marker markers[] = {{"upper left", -halfWidth, halfHeight, testing::RED},
                              {"upper right", halfWidth, halfHeight, testing::GREEN},
                              {"lower left", -halfWidth, -halfHeight, testing::BLUE},
                              {"lower right", halfWidth, -halfHeight, testing::WHITE}};
    const char* sprites[] = {"red", "green", "blue", "white"};
    json objects = {camera()};
    for (size_t i = 0; i < 4; ++i) {
        objects.push_back(spriteObject(markers[i].name, sprites[i], {10 + markers[i].dx, 5 + markers[i].dy, 0},
                                       {{"size", {0.2, 0.2}}}));
    }
    auto engine = load(objects);
    struct Shape {
        int width, height;
    };
    // Two shapes are narrower than 16:9, one is wider and 1280x720 matches it exactly, so both the
    // width and the height get to be the side that limits the scale.
    for (const Shape shape : {Shape{500, 700}, Shape{1280, 400}, Shape{1280, 720}, Shape{360, 800}}) {
        OffscreenTarget screen;
        std::string error;
        ASSERT_TRUE(screen.open(shape.width, shape.height, error)) << error;
        FrameRenderer drawer(screen.renderer());
        drawer.draw(*engine, shape.width, shape.height);
        const Picture picture(screen.readPixels(error));
        ASSERT_TRUE(picture.valid()) << error;
        const float w = static_cast<float>(shape.width);
        const float h = static_cast<float>(shape.height);
        // The fitted scale is the smaller of pixels per unit by height and by width. For 500x700
        // that is min(175, 70.3) = 70.3, which puts the upper right marker at x = 250 + 3.406 *
        // 70.3 = 489 and y = 350 - 1.85 * 70.3 = 220. For 1280x400 it is min(100, 180) = 100.
        // Taking the larger one would push markers off the screen.
        const float scale = std::min(h / 4.0f, w / (4.0f * 16.0f / 9.0f));
        for (const Marker& marker : markers) {
            const int x = static_cast<int>(std::lround(w * 0.5f + marker.dx * scale));
            // World y grows upwards and screen y downwards, hence the minus sign. The range check
            // that follows is an ASSERT because Picture::at() does no bounds check of its own.
            const int y = static_cast<int>(std::lround(h * 0.5f - marker.dy * scale));
            ASSERT_TRUE(x >= 0 && x < shape.width && y >= 0 && y < shape.height)
                << marker.name << " off a " << shape.width << "x" << shape.height << " screen at " << x << "," << y;
            EXPECT_TRUE(picture.at(x, y).near(marker.colour))
                << marker.name << " on a " << shape.width << "x" << shape.height << " screen: " << picture.at(x, y);
        }
        drawer.clearCaches();
    }
}

TEST_F(WorldRender, ABackdropThatCoversTheViewFillsTheBandsOfAnyWindowShape) {
    // A blue backdrop exactly the playfield's size at the camera's centre: the bands outside the
    // playfield show the camera's black, unless the backdrop covers the view.
    struct Case {
        bool coverView;
        Rgb band;
    };
    for (const Case c : {Case{false, testing::BLACK}, Case{true, testing::BLUE}}) {
        auto engine = load({camera(), spriteObject("Backdrop", "blue", {10, 5, 10},
                                                   {{"size", {4.0 * 16.0 / 9.0, 4.0}}, {"coverView", c.coverView}})});
        struct Shape {
            int width, height;
            int bandX, bandY;  // a pixel outside the playfield
        };
        // At 500x700 the scale is 70.3, so the playfield is 281 pixels high and spans about
        // 209..491; rows 20 and 680 lie in the bands above and below it. At 1280x400 the scale is
        // 100 and the playfield spans about 284..996, which puts columns 20 and 1260 in the side
        // bands.
        for (const Shape shape : {Shape{500, 700, 250, 20}, Shape{500, 700, 250, 680}, Shape{1280, 400, 20, 200},
                                  Shape{1280, 400, 1260, 200}}) {
            OffscreenTarget screen;
            std::string error;
            ASSERT_TRUE(screen.open(shape.width, shape.height, error)) << error;
            FrameRenderer drawer(screen.renderer());
            drawer.draw(*engine, shape.width, shape.height);
            const Picture picture(screen.readPixels(error));
            ASSERT_TRUE(picture.valid()) << error;
            const std::string where = std::to_string(shape.width) + "x" + std::to_string(shape.height) + " at " +
                                      std::to_string(shape.bandX) + "," + std::to_string(shape.bandY);
            EXPECT_TRUE(picture.at(shape.bandX, shape.bandY).near(c.band))
                << where << (c.coverView ? " covered" : " plain") << ": " << picture.at(shape.bandX, shape.bandY);
            // The centre is blue with and without coverView, so a black band in the plain case
            // cannot come from a backdrop that was not drawn at all.
            EXPECT_TRUE(picture.at(shape.width / 2, shape.height / 2).near(testing::BLUE)) << where;
        }
    }
}

// A sprite larger on screen than the largest raster is still drawn at its world size, from a
// raster stretched to it (a tall backdrop on a big screen must not shrink about its centre).
TEST_F(WorldRender, ASpriteLargerThanTheLargestRasterStillCoversItsWorldSize) {
    // 100 units tall at 50 pixels a unit, its bottom edge at y = 4 (a quarter up the view).
    auto engine = load({camera(), spriteObject("Tower", "red", {10, 54, 0}, {{"size", {2, 100}}})});
    const Picture picture = draw(*engine);
    EXPECT_TRUE(picture.at(200, 20).near(testing::RED)) << picture.at(200, 20);
    EXPECT_TRUE(picture.at(200, 140).near(testing::RED)) << picture.at(200, 140);
    EXPECT_TRUE(picture.at(200, 160).near(testing::BLACK)) << "below the sprite's bottom edge: " << picture.at(200, 160);
    EXPECT_TRUE(picture.at(100, 100).near(testing::BLACK)) << "beside it: " << picture.at(100, 100);
}

TEST_F(WorldRender, ARepeatedTileGoesOnToTheScreensEdgesInItsDirectionsOnly) {
    // A red ground tile at the playfield's lower left corner, repeated down (as blue earth) and
    // left; a green wall tile at its upper right, repeated up. On a tall and on a wide screen.
    const float halfWidth = 2.0f * 16.0f / 9.0f;
    // Each tile is 0.5 units square with its centre 0.25 inside the playfield's edges, so it fills
    // the corner exactly and its repeats begin right at the playfield's border. Ground has
    // repeatFill and Wall has not, so the wall's repeats are expected in the tile's own green.
    auto engine = load({camera(),
                        spriteObject("Ground", "red", {10 - halfWidth + 0.25, 5 - 1.75, 0},
                                     {{"size", {0.5, 0.5}},
                                      {"repeatDown", true},
                                      {"repeatLeft", true},
                                      {"repeatFill", "blue"}}),
                        spriteObject("Wall", "green", {10 + halfWidth - 0.25, 5 + 1.75, 0},
                                     {{"size", {0.5, 0.5}}, {"repeatUp", true}})});
    struct Probe {
        const char* what;
        float dx, dy;  // world units from the camera
        Rgb colour;
    };
    struct Shape {
        int width, height;
        std::vector<Probe> probes;
    };
    // The tall screen has bands above and below the playfield and tests the vertical repeats; the
    // wide one has bands at the sides and tests the horizontal one. The ground probe to the left
    // expects red, not blue: on the tile's own row the tile itself goes on, and the fill shows
    // only in the rows below.
    const Shape shapes[] = {
        {500, 900,
         {{"the tile", -halfWidth + 0.25f, -1.75f, testing::RED},
          {"earth below it", -halfWidth + 0.25f, -3.5f, testing::BLUE},
          {"earth at the bottom edge", -halfWidth + 0.25f, -3.9f, testing::BLUE},
          {"wall above", halfWidth - 0.25f, 3.9f, testing::GREEN},
          {"nothing beside the earth", -halfWidth + 0.9f, -3.5f, testing::BLACK},
          {"nothing under the wall", halfWidth - 0.25f, 1.0f, testing::BLACK}}},
        {1600, 400,
         {{"ground to the left", -halfWidth - 1.5f, -1.75f, testing::RED},
          {"no ground to the right", halfWidth + 1.5f, -1.75f, testing::BLACK},
          {"no wall beside it", halfWidth + 0.5f, 1.75f, testing::BLACK}}},
    };
    for (const Shape& shape : shapes) {
        OffscreenTarget screen;
        std::string error;
        ASSERT_TRUE(screen.open(shape.width, shape.height, error)) << error;
        FrameRenderer drawer(screen.renderer());
        drawer.draw(*engine, shape.width, shape.height);
        const Picture picture(screen.readPixels(error));
        ASSERT_TRUE(picture.valid()) << error;
        const float w = static_cast<float>(shape.width);
        const float h = static_cast<float>(shape.height);
        const float scale = std::min(h / 4.0f, w / (4.0f * 16.0f / 9.0f));
        for (const Probe& probe : shape.probes) {
            // Clamping keeps a probe inside the picture, as at() needs. None of the present probes
            // is moved by it: the leftmost, on the tall screen, lands at 250 - 3.306 * 70.3 = 18.
            // A probe set beyond the screen would be read at the edge pixel instead.
            const int x = std::clamp(static_cast<int>(std::lround(w * 0.5f + probe.dx * scale)), 0, shape.width - 1);
            const int y = std::clamp(static_cast<int>(std::lround(h * 0.5f - probe.dy * scale)), 0, shape.height - 1);
            EXPECT_TRUE(picture.at(x, y).near(probe.colour))
                << probe.what << " on " << shape.width << "x" << shape.height << " at " << x << "," << y << ": "
                << picture.at(x, y);
        }
    }
}

TEST_F(WorldRender, ObjectTransformsTurnScaleAndMirrorTheSprite) {
    const Rgb red = testing::RED, blue = testing::BLUE, black = testing::BLACK;
    // The child sits one unit to the parent's right, and the half turn about y takes that offset
    // to the left: world x = 10 - 1 = 9, which is column 200 - 50 = 150. That is why this case has
    // a centre of its own.
    json mirroredParent = {{"name", "Parent"},
                           {"position", {10, 5, 0}},
                           {"rotation", {0, 180, 0}},
                           {"children", {spriteObject("Split", "split", {1, 0, 0})}}};
    struct Case {
        const char* what;
        json object;
        int centreX;  // where the sprite's centre lands
        Rgb upperLeft, upperRight, lowerLeft, lowerRight;  // 15 and 10 pixels off the centre
    };
    // Transform keys are laid over the finished object, next to its name and position. Rotation is
    // given either as one number, a turn in the screen plane, or as three angles, and scale
    // likewise as one number or three.
    auto split = [](json transform) {
        json object = spriteObject("Split", "split", {10, 5, 0});
        object.update(transform);
        return object;
    };
    // The sprite is 50 pixels square, so probes 15 and 10 pixels off the centre fall in its four
    // quarters. At scale 0.4 it shrinks to 20 pixels, 190..210, and the probes at columns 185 and
    // 215 miss it; without the scale they would show red and blue.
    const Case cases[] = {
        {"as drawn", split(json::object()), 200, red, blue, red, blue},
        {"a quarter turn counter-clockwise takes the left half down", split({{"rotation", 90}}), 200, blue, blue, red, red},
        {"a quarter turn clockwise takes it up", split({{"rotation", -90}}), 200, red, red, blue, blue},
        {"a half turn about y mirrors it", split({{"rotation", {0, 180, 0}}}), 200, blue, red, blue, red},
        {"a negative x scale mirrors it too", split({{"scale", {-1, 1, 1}}}), 200, blue, red, blue, red},
        {"a small scale keeps it inside the probes", split({{"scale", 0.4}}), 200, black, black, black, black},
        {"a mirrored parent mirrors its child and the child's offset", mirroredParent, 150, blue, red, blue, red},
    };
    for (const Case& c : cases) {
        const json& object = c.object;
        auto engine = load({camera(), object});
        const Picture picture = draw(*engine);
        const Rgb seen[] = {picture.at(c.centreX - 15, 90), picture.at(c.centreX + 15, 90),
                            picture.at(c.centreX - 15, 110), picture.at(c.centreX + 15, 110)};
        const Rgb wanted[] = {c.upperLeft, c.upperRight, c.lowerLeft, c.lowerRight};
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_TRUE(seen[corner].near(wanted[corner])) << c.what << ": corner " << corner << " is " << seen[corner];
        }
    }
}

TEST_F(WorldRender, ColourAndAlphaMultiplyTheSprite) {
    // Each channel is 255 times its tint, then times alpha over the black background: 255 * 1 *
    // 0.5 = 128 for red, 255 * 0.5 * 0.5 = 64 for green and 0 for blue.
    auto engine = load({camera(), spriteObject("Tinted", "white", {10, 5, 0}, {{"color", {1, 0.5, 0, 0.5}}})});
    const Rgb seen = draw(*engine).at(200, 100);
    EXPECT_TRUE(seen.near({128, 64, 0}, 2)) << seen;
}

TEST_F(WorldRender, AnSvgIsRasterisedSharpAtEachSizeItIsDrawnAt) {
    // Black on the left, white on the right; drawn 20 and 180 pixels wide, edges on whole pixels.
    sprite("edge", testing::splitSvg("#000000", "#ffffff"));
    // The small sprite is 0.4 * 50 = 20 pixels wide around column 200 - 150 = 50, the large one
    // 3.6 * 50 = 180 around column 300. Their black and white halves meet at those columns, the
    // edges probed below.
    auto engine = load({camera(), spriteObject("Small", "edge", {7, 5, 0}, {{"size", {0.4, 0.4}}}),
                        spriteObject("Large", "edge", {12, 5, 0}, {{"size", {3.6, 3.6}}})});
    const Picture picture = draw(*engine);
    // The count covers the last draw alone: two here, one raster for each size of the same SVG,
    // and none after the second draw of the unchanged scene.
    EXPECT_EQ(renderer->stats().rasterised, 2);
    // A raster stretched from another size would blur across several pixels here.
    for (int edge : {50, 300}) {
        EXPECT_TRUE(picture.at(edge - 1, 100).near(testing::BLACK, 1)) << edge << ": " << picture.at(edge - 1, 100);
        EXPECT_TRUE(picture.at(edge, 100).near(testing::WHITE, 1)) << edge << ": " << picture.at(edge, 100);
    }
    draw(*engine);
    EXPECT_EQ(renderer->stats().rasterised, 0) << "a steady frame rasterises nothing";
}

TEST_F(WorldRender, AWorldTextIsRenderedOnlyWhenItsStringChanges) {
    auto engine = load({camera(), {{"name", "Label"},
                                   {"position", {10, 5, 0}},
                                   {"components", {{{"type", "WorldText"}, {"text", "Score"}, {"size", 0.8}}}}}});
    // Takes the strongest green value in a 100 by 40 pixel window around the label. The maximum
    // depends on the solid inside of a stroke, not on which pixels the glyphs happen to cover.
    auto brightest = [](const Picture& picture) {
        int best = 0;
        for (int x = 150; x < 250; ++x) {
            for (int y = 80; y < 120; ++y) best = std::max(best, picture.at(x, y).g);
        }
        return best;
    };
    EXPECT_GT(brightest(draw(*engine)), 200);
    EXPECT_EQ(renderer->stats().rasterised, 1);
    auto* text = engine->findObject("Label")->getComponent<WorldText>();
    text->color = {1, 1, 1, 0.5f};
    // White at half alpha over black reaches about 255 * 0.5 = 128, under the limit of 140, while
    // the opaque text passed 200 above. With the raster count still at zero, the colour must have
    // been applied to the texture already there.
    EXPECT_LT(brightest(draw(*engine)), 140) << "the colour applies without a new texture";
    EXPECT_EQ(renderer->stats().rasterised, 0);
    text->text = "Score 2";
    draw(*engine);
    EXPECT_EQ(renderer->stats().rasterised, 1);
}

TEST_F(WorldRender, TheCanvasIsDrawnOverTheWorldAndDimsAButtonThatIsNotInteractable) {
    auto panel = [](const char* name, json anchoredPosition, bool interactable) {
        return json{{"name", name},
                    {"components",
                     {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}},
                       {"anchoredPosition", anchoredPosition}, {"sizeDelta", {300, 300}}},
                      {{"type", "UIImage"}, {"color", "#ffffff"}},
                      {{"type", "UIButton"}, {"interactable", interactable}}}}};
    };
    // 400 x 200 pixels show the 1920 x 1080 reference at a scale of about 0.196.
    auto engine = load({camera(), spriteObject("Under", "green", {6.5, 3.5, 0}, {{"size", {3, 3}}}),
                        {{"name", "Canvas"},
                         {"components", {{{"type", "Canvas"}}}},
                         {"children", {panel("Live", {0, 0}, true), panel("Dimmed", {400, 0}, false)}}}});
    const Picture picture = draw(*engine);
    EXPECT_TRUE(picture.at(10, 190).near(testing::WHITE)) << picture.at(10, 190);
    EXPECT_TRUE(picture.at(70, 190).near(testing::GREEN)) << "the world still shows beside the image";
    // The green sprite behind adds no red, so the red channel measures the panel alone. The two
    // bounds accept any partial dimming, but neither full white nor a panel that has vanished.
    const Rgb dimmed = picture.at(90, 190);
    EXPECT_LT(dimmed.r, 200) << dimmed;
    EXPECT_GT(dimmed.r, 60) << dimmed;
}

TEST_F(WorldRender, TheFocusedTextInputShowsItsCaretWhereTheCaretIs) {
    // A canvas at its reference size (scale 1): the input fills it, its text sits at the top left.
    const json text = {{"name", "Text"},
                       {"components",
                        {{{"type", "UIText"}, {"alignment", "UpperLeft"}, {"fontSize", 40}, {"color", "#000000"}}}}};
    const json field = {{"name", "Input"},
                        {"components",
                         {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                          {{"type", "UIImage"}, {"color", "#ffffff"}},
                          {{"type", "UITextInput"}, {"text", "abc"}, {"caretColor", "#ff0000"}, {"textComponent", "Canvas/Input/Text"}}}},
                        {"children", {text}}};
    const json canvas = {{"name", "Canvas"},
                         {"components", {{{"type", "Canvas"}, {"referenceResolution", {WIDTH, HEIGHT}}}}},
                         {"children", {field}}};
    auto engine = load({canvas});
    UiEventSystem ui(*engine);
    ui.setScreenSize({WIDTH, HEIGHT});
    renderer->setEventSystem(&ui);
    // Scans one row through the first line of text and collects the columns that are strongly red.
    // Black letters on white give only greys, where the three channels stay close, so nothing but
    // the caret can match.
    auto caretColumns = [&] {
        const Picture picture = draw(*engine);
        std::vector<int> columns;
        for (int x = 0; x < WIDTH; ++x) {
            const Rgb c = picture.at(x, 20);
            if (c.r > 200 && c.g < 60 && c.b < 60) columns.push_back(x);
        }
        return columns;
    };
    EXPECT_TRUE(caretColumns().empty()) << "no caret without the focus";
    auto* input = engine->findObject("Canvas/Input")->getComponent<UITextInput>();
    ui.focus(input);
    const std::vector<int> atEnd = caretColumns();
    ASSERT_FALSE(atEnd.empty());
    EXPECT_GT(atEnd.front(), 40) << "after the three letters";
    ui.editKey(EditKey::Home);
    const std::vector<int> atStart = caretColumns();
    ASSERT_FALSE(atStart.empty());
    EXPECT_LT(atStart.back(), 6) << "before the first letter";
    // The event system is a local that ends with this test, while the renderer lives on until
    // TearDown, so the renderer must let go of the pointer first.
    renderer->setEventSystem(nullptr);
}

TEST_F(WorldRender, KeysShowAFramedFocusAndHideTheTouchControlsUntilATouch) {
    // A canvas at its reference size (scale 1): a red steering button at the left, a blue one at
    // the right, on the camera's black.
    auto box = [](const char* name, json position, const char* colour) {
        return json{{"name", name},
                    {"components",
                     {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}},
                       {"anchoredPosition", position}, {"sizeDelta", {100, 100}}},
                      {{"type", "UIImage"}, {"color", colour}},
                      {{"type", "UIButton"}}}}};
    };
    json steer = box("Steer", {20, 50}, "#ff0000");
    // The icon is a child stretched over the button and 40 units smaller each way, so it covers
    // columns 40..100 of the button's 20..120. Column 25 therefore shows the button's own red and
    // column 70 the icon, and hiding the button has to take its child along.
    steer["children"] = {{{"name", "Icon"},
                          {"components",
                           {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-40, -40}}},
                            {{"type", "UIImage"}, {"color", "#00ff00"}}}}}};
    auto engine = load({{{"name", "Camera"}, {"components", {{{"type", "Camera"}, {"background", "#000000"}}}}},
                        {{"name", "Canvas"},
                         {"components", {{{"type", "Canvas"}, {"referenceResolution", {WIDTH, HEIGHT}}}}},
                         {"children", {steer, box("Play", {250, 50}, "#0000ff")}}}});
    engine->findObject("Canvas/Steer")->getComponent<UIButton>()->touchControl = true;
    UiEventSystem ui(*engine);
    ui.setScreenSize({WIDTH, HEIGHT});
    renderer->setEventSystem(&ui);
    // Pixels: the steering button's edge and its icon, and just outside the blue button.
    const int steerX = 25, iconX = 70, y = 100, besidePlay = 249;

    Picture picture = draw(*engine);
    EXPECT_TRUE(picture.at(steerX, y).near(testing::RED)) << picture.at(steerX, y);
    EXPECT_TRUE(picture.at(iconX, y).near(testing::GREEN)) << picture.at(iconX, y);
    EXPECT_TRUE(picture.at(besidePlay, y).near(testing::BLACK)) << "no focus drawn for touch: " << picture.at(besidePlay, y);

    // One key move is enough to switch the display: the frame appears around Play, whose left side
    // is at column 250, and the button marked as a touch control disappears. The frame lies
    // outside the button, bright at column 249 and dark three pixels further out.
    ui.moveFocus(FocusMove::Right);
    picture = draw(*engine);
    EXPECT_TRUE(picture.at(steerX, y).near(testing::BLACK)) << "hidden with its icon: " << picture.at(steerX, y);
    EXPECT_TRUE(picture.at(iconX, y).near(testing::BLACK)) << picture.at(iconX, y);
    const Rgb frame = picture.at(besidePlay, y);
    EXPECT_TRUE(frame.r > 200 && frame.g > 180 && frame.b < 100) << "the focus frame's bright band: " << frame;
    const Rgb outer = picture.at(besidePlay - 3, y);
    EXPECT_TRUE(outer.r < 60 && outer.b > outer.r) << "and its dark band around it: " << outer;

    // The touch at the screen's corner hits neither button, so the touch alone, not a press on a
    // control, brings the steering button back and removes the frame.
    ui.pointerDown(1, {0, 0});
    ui.pointerUp(1, {0, 0});
    picture = draw(*engine);
    EXPECT_TRUE(picture.at(steerX, y).near(testing::RED)) << "back at the first touch: " << picture.at(steerX, y);
    EXPECT_TRUE(picture.at(besidePlay, y).near(testing::BLACK)) << picture.at(besidePlay, y);
    renderer->setEventSystem(nullptr);
}

}  // namespace
}  // namespace zeplara
