#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SpriteRenderer.h"
#include "render/RenderTestSupport.h"
#include "support/ShippedRun.h"

namespace zeplara::testing {
namespace {

// What the camera clears to in these pictures: a colour no level uses, so a pixel of it is a
// pixel where the world draws nothing.
constexpr Rgb NOTHING{255, 0, 255};
bool nothing(Rgb c) { return c.near(NOTHING, 8); }

// One band outside the 16:9 playfield.
struct Band {
    std::string side;
    int thickness = 0;       // pixels
    double flatShare = 0.0;  // share of the band's pixels in its most common colour
    int solidEdges = 0;      // samples where the playfield's edge shows the world's own things
    int solidContinued = 0;  // of those, samples where the screen's edge shows something too
};

class Level : public ShippedRun {
public:
    Level(const std::string& scene) : ShippedRun("bands") {
        open(scene);
        frames(1);
        // The world alone: the interface is drawn over it and is not the world's band.
        for (GameObject* object : engine().allObjects()) {
            if (Canvas* canvas = object->getComponent<Canvas>()) canvas->setEnabled(false);
        }
    }
    Picture draw(int width, int height) {
        OffscreenTarget screen;
        std::string error;
        EXPECT_TRUE(screen.open(width, height, error)) << error;
        FrameRenderer drawer(screen.renderer());
        drawer.draw(engine(), width, height);
        return Picture(screen.readPixels(error));
    }
    // The backdrops that cover the view, switched off or on, and the camera's clear colour.
    void showBackdrops(bool shown) {
        for (GameObject* object : engine().allObjects()) {
            if (SpriteRenderer* sprite = object->getComponent<SpriteRenderer>(); sprite && sprite->coverView) {
                sprite->setEnabled(shown);
            }
        }
        if (Camera* camera = Camera::main(engine())) camera->background = {1, 0, 1, 1};
    }
};

std::vector<Band> measureBands(const std::string& scene, int width, int height) {
    Level level(scene);
    level.showBackdrops(true);
    const Picture whole = level.draw(width, height);
    level.showBackdrops(false);
    const Picture things = level.draw(width, height);
    const Camera* camera = Camera::main(level.engine());
    std::vector<Band> bands;
    if (!camera || !whole.valid() || !things.valid()) {
        ADD_FAILURE() << scene << ": no picture";
        return bands;
    }
    const Vec2 size{static_cast<float>(width), static_cast<float>(height)};
    const float scale = camera->pixelsPerUnit(size);
    const float halfWidth = camera->visibleHeight * Camera::PLAYFIELD_ASPECT * 0.5f * scale;
    const float halfHeight = camera->visibleHeight * 0.5f * scale;
    const int left = static_cast<int>(std::lround(size.x * 0.5f - halfWidth));
    const int right = static_cast<int>(std::lround(size.x * 0.5f + halfWidth));
    const int top = static_cast<int>(std::lround(size.y * 0.5f - halfHeight));
    const int bottom = static_cast<int>(std::lround(size.y * 0.5f + halfHeight));
    struct Side {
        const char* name;
        int x0, y0, x1, y1;  // the band's pixels, end exclusive
    };
    const Side sides[] = {{"top", 0, 0, width, top},
                          {"bottom", 0, bottom, width, height},
                          {"left", 0, 0, left, height},
                          {"right", right, 0, width, height}};
    for (const Side& side : sides) {
        Band band;
        band.side = side.name;
        band.thickness = std::min(side.x1 - side.x0, side.y1 - side.y0);
        if (band.thickness < 8) continue;
        std::map<int, int> colours;
        int pixels = 0;
        for (int y = side.y0; y < side.y1; y += 2) {
            for (int x = side.x0; x < side.x1; x += 2) {
                const Rgb c = whole.at(x, y);
                ++colours[(c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8)];
                ++pixels;
            }
        }
        int most = 0;
        for (const auto& entry : colours) most = std::max(most, entry.second);
        band.flatShare = pixels ? double(most) / pixels : 1.0;
        // Upright bands: what stands on the playfield's top or bottom edge goes on to the screen's.
        const bool upright = band.side == "top" || band.side == "bottom";
        if (upright) {
            const int inside = band.side == "top" ? top + 2 : bottom - 3;
            const int outer = band.side == "top" ? 0 : height - 1;
            for (int x = std::max(0, left) + 2; x < std::min(width, right) - 2; x += 4) {
                if (nothing(things.at(x, inside))) continue;
                ++band.solidEdges;
                band.solidContinued += nothing(things.at(x, outer)) ? 0 : 1;
            }
        }
        bands.push_back(band);
    }
    return bands;
}

// A window that is not 16:9 shows more world than the playfield. The walls, ground and water at
// the playfield's top and bottom edges go on to the screen's edges, and a band with none of them
// (sky, the world beside the arena) is never one flat colour.
TEST(PlayfieldBands, TheBandsOfAnyWindowShapeGoOnWithTheLevelsOwnWorld) {
    struct Shape {
        int width, height;
    };
    for (const char* scene : {"Level_1", "Tutorial", "Demo", "Lab_Crates", "Lab_Water", "Lab_Hazards", "Lab_Weapons"}) {
        for (const Shape shape : {Shape{400, 720}, Shape{900, 700}, Shape{2400, 1080}, Shape{1280, 300}}) {
            for (const Band& band : measureBands(scene, shape.width, shape.height)) {
                SCOPED_TRACE(std::string(scene) + " at " + std::to_string(shape.width) + "x" +
                             std::to_string(shape.height) + ", the " + band.side + " band of " +
                             std::to_string(band.thickness) + " px");
                // Ground carried on may well be one colour; a band with nothing carried on may not.
                if (band.solidEdges == 0) {
                    EXPECT_LT(band.flatShare, 0.9) << "a band of one flat colour";
                }
                if (band.side == "bottom") {
                    EXPECT_GT(band.solidEdges, 0) << "the ground reaches the bottom edge";
                }
                EXPECT_EQ(band.solidContinued, band.solidEdges) << "the world stops short of the screen's edge";
            }
        }
    }
}

}  // namespace
}  // namespace zeplara::testing
