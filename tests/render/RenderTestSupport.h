/*
 * Lets a test build a scene from JSON and SVG text, render it offscreen and look at single pixels.
 * A test writes sprites with sprite(), gets an engine from load() and hands it to draw(), which
 * renders one frame and reads the target back into a Picture. Picture::at() then yields an Rgb
 * that near() compares within a tolerance. One FrameRenderer serves all draw() calls of a test, so
 * a test can also check what a repeated frame costs.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/TestContent.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/ui/SpriteAssets.h"

namespace zeplara::testing {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool near(Rgb other, int tolerance = 3) const {
        return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance && std::abs(b - other.b) <= tolerance;
    }
};

inline std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

inline constexpr Rgb RED{255, 0, 0};
inline constexpr Rgb GREEN{0, 255, 0};
inline constexpr Rgb BLUE{0, 0, 255};
inline constexpr Rgb WHITE{255, 255, 255};
inline constexpr Rgb BLACK{0, 0, 0};

// A read-back frame; pixels by screen position.
class Picture {
public:
    explicit Picture(SDL_Surface* surface) : surface_(surface, SDL_FreeSurface) {}
    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // The row offset is counted in bytes through pitch, since SDL may pad a row beyond its pixels,
    // and x then steps in whole 32-bit pixels. The surface has to hold four bytes a pixel, and x
    // and y have to lie inside it. SDL_GetRGB turns the surface's own channel order into r, g and
    // b.
    Rgb at(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
        Uint8 r, g, b;
        SDL_GetRGB(pixel, surface_->format, &r, &g, &b);
        return {r, g, b};
    }

private:
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
};

// A solid-colour square sprite, or one split into a left and a right colour.
inline std::string squareSvg(const std::string& colour) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><rect width=\"100\" height=\"100\" fill=\"" +
           colour + "\"/></svg>";
}
inline std::string splitSvg(const std::string& left, const std::string& right) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><rect width=\"50\" height=\"100\" fill=\"" +
           left + "\"/><rect x=\"50\" width=\"50\" height=\"100\" fill=\"" + right + "\"/></svg>";
}

// Content with sprites, an engine on it, and an offscreen screen to draw it on.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(target.open(WIDTH, HEIGHT, error)) << error;
        renderer = std::make_unique<FrameRenderer>(target.renderer());
    }
    // The frame renderer was built on the target's SDL renderer, so it goes first, while the
    // target member is still alive.
    void TearDown() override {
        renderer.reset();
        SpriteAssets::clear();
    }
    void sprite(const std::string& name, const std::string& svg) { content.write("sprites/" + name + ".svg", svg); }
    // Each call adds a scene of its own to the build list and loads it.
    std::unique_ptr<Engine> load(const nlohmann::json& objects) {
        const std::string name = "S" + std::to_string(++scenes_);
        content.scene(name, objects);
        auto engine = content.engine(name);
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this
        // method has to return an engine.
        EXPECT_EQ(engine->activeSceneName(), name) << engine->lastError();
        return engine;
    }
    Picture draw(const Engine& engine) {
        renderer->draw(engine, WIDTH, HEIGHT);
        std::string error;
        Picture picture(target.readPixels(error));
        EXPECT_TRUE(picture.valid()) << error;
        return picture;
    }

    static constexpr int WIDTH = 400;
    static constexpr int HEIGHT = 200;
    TestContent content;
    OffscreenTarget target;
    std::unique_ptr<FrameRenderer> renderer;

private:
    int scenes_ = 0;
};

}  // namespace zeplara::testing
