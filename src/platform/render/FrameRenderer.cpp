/*
 * Turns the engine's state into a list of drawing commands, then sends that list to SDL. Recording
 * walks the object tree for the camera, world drawables and canvases, sorts the drawables by depth
 * and appends commands that hold their rasters; replaying sends the list and keeps it as the last
 * shown frame. With the two steps apart, an equal frame can be skipped and the last one sent again
 * without the engine. The drawing pass may run twice in a recording, first to plan rasters and
 * then for real. Screen size and caret are members set during recording, before the drawing
 * methods that read them.
 */
#include "platform/render/FrameRenderer.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "platform/core/Engine.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RenderMemo.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/SvgSource.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/WorldText.h"

namespace zeplara {
namespace {

// A frame that rasterised at least this many sprites is probably a burst (a scene coming up);
// the next frame plans first too.
constexpr int BURST_RASTERS = 4;

Uint8 channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// Works channel by channel without clamping, which channel() does later: alpha 0.5 under a tint of
// alpha 0.5 gives 0.25.
Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The limit is where channel() starts rounding alpha to 0: 0.001 becomes 0.255, so a copy would
// add nothing.
bool invisible(Color color) { return color.a < 0.5f / 255.0f; }

}  // namespace

// A world drawable with its place: the screen centre, pixel size and turn of its object.
struct FrameRenderer::WorldItem {
    // The sort key, taken when the item is collected; blending a pose later does not change the
    // order.
    float z = 0.0f;
    // Exactly one of sprite and text is set; drawScene takes a null sprite to mean a text.
    SpriteRenderer* sprite = nullptr;
    WorldText* text = nullptr;
    const GameObject* object = nullptr;
};

// One drawing operation of a frame, kept so that a frame equal to the last one is not drawn.
struct FrameRenderer::Command {
    // Fill and Copy read the whole-pixel rect; CopyTurned reads frect with degrees, pivot and
    // flip. Fields a kind does not use keep their defaults, so they compare equal.
    enum class Kind : uint8_t { Clear, Fill, Copy, CopyTurned };
    Kind kind = Kind::Clear;
    std::shared_ptr<RasterEntry> raster;
    Uint8 r = 0, g = 0, b = 0, a = 255;
    SDL_Rect rect{0, 0, 0, 0};
    SDL_FRect frect{0.0f, 0.0f, 0.0f, 0.0f};
    double degrees = 0.0;
    // When false, SDL gets no pivot and turns the copy around the centre of its target.
    bool pivoted = false;
    SDL_FPoint pivot{0.0f, 0.0f};
    int flip = 0;

    // Rasters compare by address, not by pixels, and floats exactly, so the smallest move of a
    // turned sprite counts as a change. A new field that affects drawing must be added here, or
    // changed frames would be skipped.
    bool operator==(const Command& o) const {
        return kind == o.kind && raster == o.raster && r == o.r && g == o.g && b == o.b && a == o.a &&
               rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h &&
               frect.x == o.frect.x && frect.y == o.frect.y && frect.w == o.frect.w && frect.h == o.frect.h &&
               degrees == o.degrees && pivoted == o.pivoted && pivot.x == o.pivot.x && pivot.y == o.pivot.y &&
               flip == o.flip;
    }
};

// What the drawing methods need to know of the camera. Without an enabled camera in the tree, the
// defaults for scale and background stand.
struct FrameRenderer::View {
    // The world point that lands on the centre of the screen.
    Vec2 eye;
    float pixelsPerUnit = 72.0f;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    Vec2 screen;
    std::vector<const Canvas*> canvases;
    const GameObject* cameraObject = nullptr;
    // Poses drawn part of the way from before the last step.
    bool blend = false;
};

FrameRenderer::FrameRenderer(SDL_Renderer* renderer) : renderer_(renderer), rasters_(renderer) {}

// Defined here because the header only declares Command, and destroying the command vectors needs
// the full type.
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::clearCaches() { rasters_.clear(); }

// A box that merely touches an edge is off screen: 100 wide at left -100 ends at 0 and is skipped,
// at -99 it still shows one column.
bool FrameRenderer::offScreen(float left, float top, float width, float height) const {
    return left >= static_cast<float>(screenWidth_) || top >= static_cast<float>(screenHeight_) ||
           left + width <= 0.0f || top + height <= 0.0f;
}

// Fills items and view in a single walk with its own stack. The first enabled camera in tree order
// wins and later ones are ignored. A canvas's children are not visited, so a camera or another
// canvas below it is not picked up here.
void FrameRenderer::collect(const Engine& engine, std::vector<WorldItem>& items, View& view) const {
    const Camera* camera = nullptr;
    std::vector<const GameObject*> stack;
    const std::vector<GameObject*> roots = engine.roots();
    // Pushed last to first, because the stack hands back the newest entry first; children are
    // pushed the same way below.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) stack.push_back(*root);
    // Depth first in tree order, so equal z keeps the order objects appear in the tree.
    while (!stack.empty()) {
        const GameObject* object = stack.back();
        stack.pop_back();
        // Skipped before its children are pushed, so an inactive object takes its whole subtree
        // with it.
        if (!object->activeInTree()) continue;
        bool isCanvas = false;
        for (const auto& component : object->components()) {
            Component* c = component.get();
            if (!c->enabled()) continue;
            if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) {
                items.push_back({object->position().z, sprite, nullptr, object});
            } else if (auto* text = dynamic_cast<WorldText*>(c)) {
                items.push_back({object->position().z, nullptr, text, object});
            } else if (auto* canvas = dynamic_cast<const Canvas*>(c)) {
                view.canvases.push_back(canvas);
                isCanvas = true;
            } else if (auto* found = dynamic_cast<const Camera*>(c); found && !camera) {
                camera = found;
            }
        }
        // A canvas's subtree is interface, laid out in UI units, never world drawables.
        if (isCanvas) continue;
        const auto& children = object->children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) stack.push_back(child->get());
    }
    if (camera) {
        view.cameraObject = &camera->gameObject();
        // The position as of the last step; record() replaces it with the blended one while motion
        // is being blended.
        view.eye = camera->gameObject().position().xy();
        view.pixelsPerUnit = camera->pixelsPerUnit(view.screen);
        view.background = camera->background;
    }
}

void FrameRenderer::draw(const Engine& engine, int width, int height) {
    record(engine, width, height);
    replay();
}

// Recording runs in full either way; what an unchanged frame saves is the SDL calls. On false,
// shown_ stays as it was and the unused commands wait for the next record() to clear them.
bool FrameRenderer::drawIfChanged(const Engine& engine, int width, int height) {
    record(engine, width, height);
    // A new raster may have taken a freed one's address: only an all-cached frame compares.
    if (anyShown_ && stats_.rasterised == 0 && commands_ == shown_) return false;
    replay();
    return true;
}

void FrameRenderer::replay() {
    send(commands_);
    // The swap hands the old frame's storage to commands_, so steady frames reuse both buffers.
    // Clearing it then lets go of the rasters that only the old frame held.
    shown_.swap(commands_);
    commands_.clear();
    anyShown_ = true;
}

// Before the first drawn frame shown_ is empty, so nothing is sent.
void FrameRenderer::redrawLast() { send(shown_); }

// List order is painting order. Each command sets the blend mode, colour or texture tint it
// depends on, so none relies on what the previous one left behind.
void FrameRenderer::send(const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        switch (command.kind) {
            case Command::Kind::Clear:
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                // The clear is always opaque; drawAll does not record the background's alpha.
                SDL_SetRenderDrawColor(renderer_, command.r, command.g, command.b, 255);
                SDL_RenderClear(renderer_);
                break;
            case Command::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, command.r, command.g, command.b, command.a);
                SDL_RenderFillRect(renderer_, &command.rect);
                break;
            case Command::Kind::Copy:
            case Command::Kind::CopyTurned: {
                // Not null here: the drawing methods check the texture before they record a copy.
                SDL_Texture* texture = command.raster->texture;
                // The tint stays on the texture, and one raster can serve several drawables, so it
                // is set before every copy; otherwise a white sprite could come out in the red of
                // the one before.
                SDL_SetTextureColorMod(texture, command.r, command.g, command.b);
                SDL_SetTextureAlphaMod(texture, command.a);
                if (command.kind == Command::Kind::Copy) {
                    SDL_RenderCopy(renderer_, texture, nullptr, &command.rect);
                } else {
                    SDL_RenderCopyExF(renderer_, texture, nullptr, &command.frect, command.degrees,
                                      command.pivoted ? &command.pivot : nullptr,
                                      static_cast<SDL_RendererFlip>(command.flip));
                }
                break;
            }
        }
    }
}

// Colours are rounded to bytes here already, so a fade too small to change a byte does not make
// the frame differ from the last.
void FrameRenderer::tinted(const std::shared_ptr<RasterEntry>& raster, Color color, const SDL_Rect& target) {
    Command command;
    command.kind = Command::Kind::Copy;
    command.raster = raster;
    command.r = channel(color.r);
    command.g = channel(color.g);
    command.b = channel(color.b);
    command.a = channel(color.a);
    command.rect = target;
    commands_.push_back(std::move(command));
}

// The form for copies that are turned, flipped or scaled to fractions of a pixel. The pivot is
// copied by value, because drawWorldText passes the address of a local that is gone before the
// replay.
void FrameRenderer::tinted(const std::shared_ptr<RasterEntry>& raster, Color color, const SDL_FRect& target,
                           double degrees, const SDL_FPoint* pivot, int flip) {
    Command command;
    command.kind = Command::Kind::CopyTurned;
    command.raster = raster;
    command.r = channel(color.r);
    command.g = channel(color.g);
    command.b = channel(color.b);
    command.a = channel(color.a);
    command.frect = target;
    command.degrees = degrees;
    command.pivoted = pivot != nullptr;
    if (pivot) command.pivot = *pivot;
    command.flip = flip;
    commands_.push_back(std::move(command));
}

void FrameRenderer::fill(Color color, const SDL_Rect& box) {
    Command command;
    command.kind = Command::Kind::Fill;
    command.r = channel(color.r);
    command.g = channel(color.g);
    command.b = channel(color.b);
    command.a = channel(color.a);
    command.rect = box;
    commands_.push_back(std::move(command));
}

// Builds commands_ from scratch. The raster store's beginFrame and endFrame enclose both drawing
// passes, and the screen size must be set before them because offScreen() reads it.
void FrameRenderer::record(const Engine& engine, int width, int height) {
    commands_.clear();
    rasters_.beginFrame();
    // Reads the previous frame's count and scene, so it must come before both are overwritten
    // below. Four rasters last frame start a planning pass, three do not, unless the scene
    // changed.
    const bool burst = stats_.rasterised >= BURST_RASTERS || engine.activeSceneIndex() != lastSceneIndex_ ||
                       engine.activeSceneName() != lastSceneName_;
    lastSceneIndex_ = engine.activeSceneIndex();
    lastSceneName_ = engine.activeSceneName();
    stats_ = Stats{};
    screenWidth_ = width;
    screenHeight_ = height;
    View view;
    view.screen = {static_cast<float>(width), static_cast<float>(height)};
    std::vector<WorldItem> items;
    items.reserve(256);
    collect(engine, items, view);
    view.blend = motion_.blendingIn(engine);
    // The eye is blended like the objects it looks at; left at the last step, it would make a
    // sprite that moves along with the camera shake on screen.
    if (view.blend && view.cameraObject) {
        DrawnPose eye = drawnPoseOf(view.cameraObject->worldMatrix());
        motion_.blend(*view.cameraObject, eye);
        view.eye = eye.at.xy();
    }
    // Larger z comes first and is painted over by smaller: z 5, then 2, then 0. The sort must be
    // stable to keep tree order among equals.
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) { return a.z > b.z; });

    // The planning pass walks the same drawing code to learn which rasters are needed, and they
    // are made before the real pass asks for them. The counters are reset because that pass may
    // have raised them.
    if (burst) {
        rasters_.startPlanning();
        drawAll(engine, items, view);
        rasters_.rasterisePlanned();
        stats_ = Stats{};
    }
    drawAll(engine, items, view);
    // Read by drawIfChanged for this frame and by the burst test of the next.
    stats_.rasterised = rasters_.rasterised();
    rasters_.endFrame();
}

void FrameRenderer::drawAll(const Engine& engine, const std::vector<WorldItem>& items, const View& view) {
    if (rasters_.planning()) {
        drawScene(engine, items, view);
        return;
    }
    // A planning pass can leave fills behind, such as the focus frame or the caret; they must go,
    // or they would be painted before the clear.
    commands_.clear();
    // A new Command has the kind Clear by default.
    Command clear;
    clear.r = channel(view.background.r);
    clear.g = channel(view.background.g);
    clear.b = channel(view.background.b);
    commands_.push_back(clear);
    drawScene(engine, items, view);
}

// Records the sorted world first and the canvases after it, so interface covers the world whatever
// its z.
void FrameRenderer::drawScene(const Engine& engine, const std::vector<WorldItem>& items, const View& view) {
    for (const WorldItem& item : items) {
        if (item.sprite) drawSprite(item, view, engine.contentDir());
        else drawWorldText(item, view);
    }

    // Reset on every pass, so a text that lost the focus, or whose caret is in the dark half of
    // its blink, no longer matches in drawUiText.
    caretText_ = nullptr;
    if (ui_) {
        if (UITextInput* input = ui_->focusedInput(); input && ui_->caretVisible()) {
            // An input without a text component leaves this null, which matches no text, so no
            // caret is drawn.
            caretText_ = input->textComponent.get();
            caretOffset_ = input->caret();
            caretColor_ = input->caretColor;
        }
    }
    const bool touchControlsHidden = ui_ && ui_->touchControlsHidden();
    const GameObject* focused = ui_ ? ui_->focusedButton() : nullptr;
    std::vector<UiNode> nodes;
    for (const Canvas* canvas : view.canvases) {
        nodes.clear();
        UiLayout::buildCanvas(*canvas, view.screen, nodes);
        const UiNode* focusedNode = nullptr;
        for (const UiNode& node : nodes) {
            // Tested before the focus check, so a hidden touch control gets no focus frame either.
            if (touchControlsHidden && underTouchControl(*node.object)) continue;
            // Points into nodes, which does not change again until the next canvas is laid out.
            if (node.object == focused) focusedNode = &node;
            for (const auto& component : node.object->components()) {
                if (!component->enabled()) continue;
                if (auto* image = dynamic_cast<UIImage*>(component.get())) drawImage(node, *image, engine.contentDir());
                else if (auto* text = dynamic_cast<UIText*>(component.get())) drawUiText(node, *text);
            }
        }
        // Over the whole canvas, so nothing drawn after the button hides its frame.
        if (focusedNode) drawFocusFrame(*focusedNode);
    }
}

// Starts at the object itself and climbs to the root, so a label inside a touch button counts too.
// A button without the flag does not end the climb.
bool FrameRenderer::underTouchControl(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->parent()) {
        const auto* button = at->getComponent<UIButton>();
        if (button && button->touchControl) return true;
    }
    return false;
}

// Both bands lie outside the button. On a screen 1080 high a band is 6 pixels, so a button from
// 100 to 200 gets the inner ring out to 94 and 206 and the outer one to 88 and 212. Small screens
// keep at least 2 pixels.
void FrameRenderer::drawFocusFrame(const UiNode& node) {
    // A dark band around a bright one reads on light and dark backgrounds alike.
    const int band = std::max(2, static_cast<int>(std::lround(static_cast<float>(screenHeight_) * FOCUS_BAND_SHARE)));
    const int left = static_cast<int>(std::lround(node.left));
    const int top = static_cast<int>(std::lround(node.top));
    const int right = static_cast<int>(std::lround(node.right));
    const int bottom = static_cast<int>(std::lround(node.bottom));
    // The sides stop short of the top and bottom strips, so no pixel is filled twice; with a
    // see-through colour, overlapping corners would come out stronger than the rest.
    auto ring = [this](Color color, int l, int t, int r, int b, int thickness) {
        fill(color, SDL_Rect{l, t, r - l, thickness});
        fill(color, SDL_Rect{l, b - thickness, r - l, thickness});
        fill(color, SDL_Rect{l, t + thickness, thickness, b - t - 2 * thickness});
        fill(color, SDL_Rect{r - thickness, t + thickness, thickness, b - t - 2 * thickness});
    };
    ring(FOCUS_OUTER_COLOR, left - 2 * band, top - 2 * band, right + 2 * band, bottom + 2 * band, band);
    ring(FOCUS_INNER_COLOR, left - band, top - band, right + band, bottom + band, band);
}

// Works out size and centre in pixels, then leaves repeating sprites to drawRepeated and records
// at most one copy for the others. Cheap tests come first, so a hidden sprite costs no lookup.
void FrameRenderer::drawSprite(const WorldItem& item, const View& view, const std::string& contentDir) {
    SpriteRenderer& sprite = *item.sprite;
    if (sprite.sprite.empty() || invisible(sprite.color)) return;
    const SvgSource* svg = rasters_.findSvg(contentDir, sprite.sprite.name, sprite.memo);
    if (!svg) return;
    Vec2 size = sprite.size;
    // A size that is not positive on both axes falls back to the drawing's own: 200 wide at 100
    // pixels per unit gives 2 units.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        if (sprite.pixelsPerUnit <= 0.0f) return;
        size = {svg->naturalSize().x / sprite.pixelsPerUnit, svg->naturalSize().y / sprite.pixelsPerUnit};
    }
    DrawnPose place = drawnPoseOf(item.object->worldMatrix());
    // Must come before the size and centre are derived, since both are read from the blended pose.
    if (view.blend) motion_.blend(*item.object, place);
    float width = size.x * place.scaleX * view.pixelsPerUnit;
    float height = size.y * place.scaleY * view.pixelsPerUnit;
    // Also guarantees positive divisors for the covering factor below.
    if (width < 0.5f || height < 0.5f) return;
    const Vec3 at = place.at;
    // The eye maps to the screen centre. On 1280 pixels at 72 per unit, an object 2 units right of
    // it lands at 640 + 144 = 784. Y is subtracted because world y points up.
    const float centreX = view.screen.x * 0.5f + (at.x - view.eye.x) * view.pixelsPerUnit;
    const float centreY = view.screen.y * 0.5f - (at.y - view.eye.y) * view.pixelsPerUnit;
    if (sprite.coverView) {
        // Grown until it reaches every screen edge from where its centre is.
        const float halfWidth = std::max(centreX, view.screen.x - centreX);
        const float halfHeight = std::max(centreY, view.screen.y - centreY);
        // One factor for both axes keeps the proportions, and 1 as the lowest keeps the sprite
        // from shrinking. With the centre at 300 on a screen 800 wide, the far edge is 500 away,
        // so a width of 500 must double to 1000.
        const float grow = std::max({1.0f, 2.0f * halfWidth / width, 2.0f * halfHeight / height});
        width *= grow;
        height *= grow;
    }
    const bool turned = place.degrees != 0.0f;
    // Leaves before the screen test below, because copies can be visible while the sprite itself
    // is not. A turned sprite is drawn once, without copies.
    if (!turned && sprite.repeats()) {
        drawRepeated(sprite, *svg, centreX, centreY, width, height, place.mirrored, view, contentDir);
        return;
    }
    // A turned sprite may reach as far as its half diagonal in any direction.
    const float reach = turned ? std::sqrt(width * width + height * height) * 0.5f : 0.0f;
    // A turned sprite of 300 by 400 has a reach of 250, so it is tested as a square of 500 around
    // its centre.
    if (turned ? offScreen(centreX - reach, centreY - reach, 2 * reach, 2 * reach)
               : offScreen(centreX - width * 0.5f, centreY - height * 0.5f, width, height)) {
        return;
    }
    const int rasterWidth = RasterStore::rasterSide(width);
    const int rasterHeight = RasterStore::rasterSide(height);
    std::shared_ptr<RasterEntry> raster = rasters_.spriteRaster(*svg, rasterWidth, rasterHeight, sprite.memo);
    if (!raster || !raster->texture) return;
    // Two flips cancel out: a flipped sprite on a mirrored object shows the right way round.
    const bool flipX = sprite.flipX != place.mirrored;
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (sprite.flipY ? SDL_FLIP_VERTICAL : 0);
    // A raster capped at the largest side is stretched to the sprite's size, never drawn at its own.
    const bool capped = rasterWidth != std::lround(width) || rasterHeight != std::lround(height);
    // An exact raster is drawn at its own size rather than the computed one: a width of 100.3 with
    // a raster of 100 is drawn 100 wide, pixel for pixel.
    const bool exact = !capped && raster->width == rasterWidth && raster->height == rasterHeight;
    const float drawnWidth = exact ? static_cast<float>(raster->width) : width;
    const float drawnHeight = exact ? static_cast<float>(raster->height) : height;
    if (!turned && flip == 0) {
        // Whole pixels keep an exact raster sharp.
        const SDL_Rect target{static_cast<int>(std::lround(centreX - drawnWidth * 0.5f)),
                              static_cast<int>(std::lround(centreY - drawnHeight * 0.5f)),
                              static_cast<int>(std::lround(drawnWidth)), static_cast<int>(std::lround(drawnHeight))};
        tinted(raster, sprite.color, target);
    } else {
        // Fractions are kept here, so a turning or flipped sprite is not snapped to whole pixels.
        const SDL_FRect target{centreX - drawnWidth * 0.5f, centreY - drawnHeight * 0.5f, drawnWidth, drawnHeight};
        // Screen y points down, so a counter-clockwise world turn is clockwise on screen negated.
        tinted(raster, sprite.color, target, -place.degrees, nullptr, flip);
    }
    ++stats_.sprites;
}

// Lays a grid of equal tiles with the sprite itself at row 0, column 0. Sideways and vertical
// repeats combine, so rows above and below have the same columns as the middle one.
void FrameRenderer::drawRepeated(SpriteRenderer& sprite, const SvgSource& svg, float centreX, float centreY,
                                 float width, float height, bool mirrored, const View& view,
                                 const std::string& contentDir) {
    const int rasterWidth = RasterStore::rasterSide(width);
    const int rasterHeight = RasterStore::rasterSide(height);
    std::shared_ptr<RasterEntry> raster = rasters_.spriteRaster(svg, rasterWidth, rasterHeight, sprite.memo);
    std::shared_ptr<RasterEntry> fillRaster = raster;
    // The fill drawing replaces the sprite in every row but its own. If it cannot be found, those
    // rows stay empty and row 0 is still drawn.
    if (!sprite.repeatFill.empty() && (sprite.repeatUp || sprite.repeatDown)) {
        const SvgSource* fillSvg = rasters_.findSvg(contentDir, sprite.repeatFill.name, sprite.fillMemo);
        fillRaster = fillSvg ? rasters_.spriteRaster(*fillSvg, rasterWidth, rasterHeight, sprite.fillMemo) : nullptr;
    }
    // Edges rounded to whole pixels where they lie, so neighbouring tiles share theirs and the
    // copies meet without seams.
    const float left = std::round(centreX - width * 0.5f);
    const float top = std::round(centreY - height * 0.5f);
    // The step is the distance between rounded edges, not the rounded width: centre 50.4 and width
    // 100.6 give edges 0 and 101, so 101. At least 1, because a sprite under a pixel wide can
    // round to no width and count() divides by the step.
    const float stepX = std::max(1.0f, std::round(centreX + width * 0.5f) - left);
    const float stepY = std::max(1.0f, std::round(centreY + height * 0.5f) - top);
    // Copies reach the screen's edges and no further; a tile far off screen adds none.
    const auto count = [](float room, float step) {
        return room <= 0.0f ? 0 : std::min(MAX_REPEATS, static_cast<int>(std::ceil(room / step)));
    };
    // The room on this side is the gap between the screen's edge and the tile: 250 pixels with a
    // step of 100 take 3 copies, the last one partly outside.
    const int before = sprite.repeatLeft ? count(left, stepX) : 0;
    const int after = sprite.repeatRight ? count(view.screen.x - (left + stepX), stepX) : 0;
    const int above = sprite.repeatUp ? count(top, stepY) : 0;
    const int below = sprite.repeatDown ? count(view.screen.y - (top + stepY), stepY) : 0;
    const int flip = (sprite.flipX != mirrored ? SDL_FLIP_HORIZONTAL : 0) | (sprite.flipY ? SDL_FLIP_VERTICAL : 0);
    for (int row = -above; row <= below; ++row) {
        // A reference, so the shared pointer is not copied for each row.
        const std::shared_ptr<RasterEntry>& use = row == 0 ? raster : fillRaster;
        if (!use || !use->texture) continue;
        for (int column = -before; column <= after; ++column) {
            const float x = left + static_cast<float>(column) * stepX;
            const float y = top + static_cast<float>(row) * stepY;
            // A tile beyond the right edge repeats leftwards through columns that are still
            // outside: from 1000 on a screen 800 wide with a step of 100, those at 1000, 900 and
            // 800 are skipped.
            if (offScreen(x, y, stepX, stepY)) continue;
            if (flip == 0) {
                // Position and step are whole numbers already, so the casts drop nothing.
                tinted(use, sprite.color,
                       SDL_Rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(stepX), static_cast<int>(stepY)});
            } else {
                tinted(use, sprite.color, SDL_FRect{x, y, stepX, stepY}, 0.0, nullptr, flip);
            }
            ++stats_.sprites;
        }
    }
}

// Renders the text at its height on screen and places it so that its alignment point lies on the
// object's position, which is also the point it turns around.
void FrameRenderer::drawWorldText(const WorldItem& item, const View& view) {
    WorldText& text = *item.text;
    if (text.text.empty() || invisible(text.color) || text.size <= 0.0f) return;
    DrawnPose place = drawnPoseOf(item.object->worldMatrix());
    if (view.blend) motion_.blend(*item.object, place);
    // Follows the vertical scale alone; a different horizontal scale is made up for by stretching
    // the width below.
    const int pixelSize = static_cast<int>(std::lround(text.size * place.scaleY * view.pixelsPerUnit));
    if (pixelSize < 1) return;
    const float alignX = horizontalFraction(text.alignment);
    const float alignY = verticalFraction(text.alignment);
    std::shared_ptr<RasterEntry> raster = rasters_.textRaster(text.text, pixelSize, text.bold, 0, alignX, text.memo);
    if (!raster || !raster->texture) return;
    // The raster may come in another size than asked for: 40 wanted and 20 given is drawn at twice
    // its size.
    const float stretch = static_cast<float>(pixelSize) / static_cast<float>(raster->pixelSize);
    // The raster already carries scaleY, so only the ratio is left to apply: scales of 2 and 1
    // double the width.
    const float width = static_cast<float>(raster->width) * stretch * (place.scaleX / std::max(place.scaleY, 1e-6f));
    const float height = static_cast<float>(raster->height) * stretch;
    const Vec3 at = place.at;
    const float anchorX = view.screen.x * 0.5f + (at.x - view.eye.x) * view.pixelsPerUnit;
    const float anchorY = view.screen.y * 0.5f - (at.y - view.eye.y) * view.pixelsPerUnit;
    // With a fraction of 0.5, a text 200 wide anchored at 640 starts at 540.
    const float left = anchorX - width * alignX;
    const float top = anchorY - height * alignY;
    // The whole diagonal, not half as for sprites, because the pivot can be a corner of the text.
    const float reach = std::sqrt(width * width + height * height);
    if (offScreen(left - reach, top - reach, width + 2 * reach, height + 2 * reach)) return;
    const bool flipX = place.mirrored;
    // Any turn, mirroring or stretch rules out the plain whole-pixel copy that keeps letters
    // sharp.
    if (place.degrees == 0.0f && !flipX && stretch == 1.0f && place.scaleX == place.scaleY) {
        const SDL_Rect target{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), raster->width,
                              raster->height};
        tinted(raster, text.color, target);
    } else {
        const SDL_FRect target{left, top, width, height};
        // Measured from the target's top left corner, as SDL expects, which puts it on the anchor.
        const SDL_FPoint pivot{width * alignX, height * alignY};
        tinted(raster, text.color, target, -place.degrees, &pivot, flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    ++stats_.worldTexts;
}

// Fills its node with a plain colour, or with a drawing that may be fitted inside it.
void FrameRenderer::drawImage(const UiNode& node, UIImage& picture, const std::string& contentDir) {
    UIImage* image = &picture;
    const Color color = multiply(image->color, node.tint);
    if (invisible(color)) return;
    int left = static_cast<int>(std::lround(node.left));
    int top = static_cast<int>(std::lround(node.top));
    // Taken from the rounded edges, so images that share an edge meet: 10.4 to 20.6 becomes 10 to
    // 21, 11 wide.
    int width = static_cast<int>(std::lround(node.right)) - left;
    int height = static_cast<int>(std::lround(node.bottom)) - top;
    if (width <= 0 || height <= 0 || offScreen(static_cast<float>(left), static_cast<float>(top),
                                               static_cast<float>(width), static_cast<float>(height))) {
        return;
    }
    if (image->sprite.empty()) {
        // A plain box needs no raster, so there is nothing to plan.
        if (rasters_.planning()) return;
        fill(color, SDL_Rect{left, top, width, height});
        ++stats_.images;
        return;
    }
    const SvgSource* svg = rasters_.findSvg(contentDir, image->sprite.name, image->memo);
    if (!svg) return;
    if (image->preserveAspect) {
        const float aspect = svg->naturalSize().x / svg->naturalSize().y;
        // The side with room to spare shrinks and the picture is centred along it: a square
        // drawing in a box of 300 by 100 becomes 100 wide and moves 100 to the right.
        if (static_cast<float>(width) > static_cast<float>(height) * aspect) {
            const int fitted = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * aspect)));
            left += (width - fitted) / 2;
            width = fitted;
        } else {
            const int fitted = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) / aspect)));
            top += (height - fitted) / 2;
            height = fitted;
        }
    }
    // Only the raster is capped; the copy still fills the whole box and is stretched if the box is
    // larger.
    std::shared_ptr<RasterEntry> raster =
        rasters_.spriteRaster(*svg, std::min(width, RasterStore::LARGEST_RASTER),
                              std::min(height, RasterStore::LARGEST_RASTER), image->memo);
    if (!raster || !raster->texture) return;
    tinted(raster, color, SDL_Rect{left, top, width, height});
    ++stats_.images;
}

// Draws the text, then the caret if this is the focused input's text. The early exits let the
// caret's text through even when it is empty or invisible, so an empty input still shows where
// typing goes.
void FrameRenderer::drawUiText(const UiNode& node, UIText& text) {
    const bool caret = &text == caretText_;
    if ((text.text.empty() && !caret) || text.fontSize <= 0.0f) return;
    const Color color = multiply(text.color, node.tint);
    if (invisible(color) && !caret) return;
    const int pixelSize = TextBlock::pixelSizeOf(text, node.scaleY, node.width(), node.height(),
                                                 [&](int size) { return rasters_.font(size, text.bold); });
    if (pixelSize < 1) return;
    // Zero means no wrapping, so a very narrow box is raised to 1 to keep it from turning wrapping
    // off.
    const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(node.width()))) : 0;
    const float alignX = horizontalFraction(text.alignment);
    const float alignY = verticalFraction(text.alignment);
    std::shared_ptr<RasterEntry> raster =
        rasters_.textRaster(text.text, pixelSize, text.bold, wrapWidth, alignX, text.memo);
    // A missing texture does not end the method here, because the caret needs only the raster's
    // text block.
    if (!raster) return;
    const float stretch = static_cast<float>(pixelSize) / static_cast<float>(raster->pixelSize);
    const float width = static_cast<float>(raster->width) * stretch;
    const float height = static_cast<float>(raster->height) * stretch;
    // Shares out the free room: a text 200 wide in a node of 300 starts 50 in at a fraction of
    // 0.5. A text wider than its node makes the room negative and sticks out.
    const float left = std::round(node.left + (node.width() - width) * alignX);
    const float top = std::round(node.top + (node.height() - height) * alignY);
    if (raster->texture && !invisible(color) && !offScreen(left, top, width, height)) {
        const SDL_Rect target{static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::lround(width)),
                              static_cast<int>(std::lround(height))};
        tinted(raster, color, target);
        ++stats_.uiTexts;
    }
    if (!caret) return;
    // The font of the raster's size, not of the wanted one: the caret is measured in raster pixels
    // and stretched afterwards like the text.
    TTF_Font* font = rasters_.font(raster->pixelSize, text.bold);
    if (!font) return;
    int caretX = 0;
    int caretY = 0;
    raster->block.caretPosition(font, text.text, caretOffset_, caretX, caretY);
    // Grows with the text: 1 pixel below size 28, 2 from there.
    const int thickness = std::max(1, pixelSize / 14);
    const SDL_Rect bar{static_cast<int>(left + static_cast<float>(caretX) * stretch),
                       static_cast<int>(top + static_cast<float>(caretY) * stretch), thickness,
                       std::max(1, static_cast<int>(std::lround(static_cast<float>(raster->block.lineSkip) * stretch)))};
    // Recorded after the text, so it lies on top, and tinted by the node so that it fades along
    // with it.
    fill(multiply(caretColor_, node.tint), bar);
}

}  // namespace zeplara
