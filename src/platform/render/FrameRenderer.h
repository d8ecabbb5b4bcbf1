#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/MotionBlend.h"
#include "platform/render/RasterCache.h"
#include "platform/render/RasterStore.h"

struct SDL_Rect;
struct SDL_FRect;
struct SDL_FPoint;

struct SDL_Renderer;

namespace zeplara {

class Engine;
class GameObject;
class UiEventSystem;
class UIImage;
class UIText;
class SpriteRenderer;
class SvgSource;
struct UiNode;

// Draws the engine's scene with an SDL renderer: the camera's background, the world's sprites
// and texts back to front by z (smaller z in front, ties in tree order), then every canvas in
// tree order. Its RasterStore makes and caches the rasters: sprites at the pixel size they are
// drawn at and texts when they change, so a steady frame rasterises nothing.
class FrameRenderer final {
public:
    // What the last frame did.
    struct Stats {
        int sprites = 0;
        int worldTexts = 0;
        int images = 0;
        int uiTexts = 0;
        int rasterised = 0;  // sprites rasterised and texts rendered
    };

    // Draws with `renderer`, which must outlive this renderer.
    explicit FrameRenderer(SDL_Renderer* renderer);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Not owned; may be null. Its focused text input gets a caret.
    void setEventSystem(const UiEventSystem* ui) { ui_ = ui; }
    // Draws one frame onto the renderer's target of `width` × `height` pixels; does not present.
    void draw(const Engine& engine, int width, int height);
    // The same, unless the frame would come out exactly as the last one drawn: then nothing is
    // sent to the renderer and it returns false. A still screen (a pause, a menu at rest)
    // costs no drawing and no presenting.
    bool drawIfChanged(const Engine& engine, int width, int height);
    // Sends the last frame's drawing to the renderer again, planning nothing: the SDL calls of
    // that frame alone, every raster ready (what a hand-written SDL draw of it costs).
    void redrawLast();
    const Stats& stats() const { return stats_; }
    // Where moving things are drawn between physics steps; a renderer nobody feeds draws every
    // thing where it is.
    MotionBlend& motion() { return motion_; }
    const MotionBlend& motion() const { return motion_; }
    // Drops every cached raster (they are made again as they are drawn).
    void clearCaches();

private:
    // The most copies a repeated sprite adds in one direction, whatever its size.
    static constexpr int MAX_REPEATS = 256;
    // The focus frame: each of its two bands as a share of the screen's height, and their colours.
    static constexpr float FOCUS_BAND_SHARE = 1.0f / 180.0f;
    static constexpr Color FOCUS_OUTER_COLOR{0.08f, 0.06f, 0.2f, 0.9f};
    static constexpr Color FOCUS_INNER_COLOR{1.0f, 0.86f, 0.15f, 1.0f};
    struct WorldItem;
    struct View;
    struct Command;
    // Plans the frame into commands_; the renderer is not touched.
    void record(const Engine& engine, int width, int height);
    void replay();
    void send(const std::vector<Command>& commands);
    void tinted(const std::shared_ptr<RasterEntry>& raster, Color color, const SDL_Rect& target);
    void tinted(const std::shared_ptr<RasterEntry>& raster, Color color, const SDL_FRect& target, double degrees,
                const SDL_FPoint* pivot, int flip);
    void fill(Color color, const SDL_Rect& box);
    void collect(const Engine& engine, std::vector<WorldItem>& items, View& view) const;
    void drawAll(const Engine& engine, const std::vector<WorldItem>& items, const View& view);
    void drawScene(const Engine& engine, const std::vector<WorldItem>& items, const View& view);
    void drawSprite(const WorldItem& item, const View& view, const std::string& contentDir);
    // A sprite and its copies edge to edge up to the screen's edges (see SpriteRenderer's repeats).
    void drawRepeated(SpriteRenderer& sprite, const SvgSource& svg, float centreX, float centreY, float width,
                      float height, bool mirrored, const View& view, const std::string& contentDir);
    void drawWorldText(const WorldItem& item, const View& view);
    void drawImage(const UiNode& node, UIImage& image, const std::string& contentDir);
    void drawUiText(const UiNode& node, UIText& text);
    // The frame around the button the keys' and pads' focus is on.
    void drawFocusFrame(const UiNode& node);
    static bool underTouchControl(const GameObject& object);

    bool offScreen(float left, float top, float width, float height) const;

    SDL_Renderer* renderer_;
    const UiEventSystem* ui_ = nullptr;
    RasterStore rasters_;
    MotionBlend motion_;
    Stats stats_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    int lastSceneIndex_ = -2;
    std::string lastSceneName_;
    const UIText* caretText_ = nullptr;
    size_t caretOffset_ = 0;
    Color caretColor_;
    // This frame's drawing and the last one sent to the renderer; they hold their rasters, so a
    // raster seen last frame cannot be freed and its address taken by another meanwhile.
    std::vector<Command> commands_;
    std::vector<Command> shown_;
    bool anyShown_ = false;
};

}  // namespace zeplara
