/*
 * Places the shown control buttons where the player's layout has them, then updates the outlines
 * of their touch areas and the touch delay on each frame. The outlines come from a UI layout built
 * anew each time, so they follow the buttons' current areas. Pointer events come through the
 * callback set in onStart: a pointer's first event makes a marker, later ones move it, and its Up
 * event destroys it. The markers_ map ties each pointer id to its marker between events.
 */
#include "menus/TouchCheck.h"

#include <cmath>
#include <string>

#include "level/ControlsPlacing.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIPointerArea.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"
#include "state/GameController.h"

namespace zeplara {

void TouchCheck::describe(Fields& fields) {
    fields.add("buttons", buttons)
        .add("outlines", outlines)
        .add("surface", surface)
        .add("marker", marker)
        .add("latencyText", latencyText);
}

void TouchCheck::onStart() {
    // The buttons stand as the player's levels have them, and are hit as they are there.
    const ControlsLayout layout = playerControlsLayout(engine());
    const auto standardButtons = standardControlButtons(engine());
    // Button, place and standard button are matched by index, so the buttons list must keep the
    // order of the layout's places.
    for (size_t i = 0; i < buttons.size() && i < ControlsLayout::BUTTONS; ++i) {
        GameObject* shown = buttons[i].get();
        if (!shown || !standardButtons[i]) continue;
        placeControlButton(*shown, layout.places[i], *standardButtons[i]);
        if (auto* control = shown->getComponent<UIButton>()) {
            control->touchAreaScale = CONTROL_TOUCH_AREA_SCALE;
            // Here only to be touched: a key pressing one would check nothing.
            control->focusable = false;
        }
    }
    if (GameObject* area = surface.get()) {
        if (auto* watcher = area->getComponent<UIPointerArea>()) {
            watcher->onPointer = [this](const PointerEvent& event) { pointer(event); };
        }
    }
    ui::setShown(marker, false);
    showLatency();
}

void TouchCheck::onFrame() {
    showOutlines();
    showLatency();
}

void TouchCheck::BackClick() { GameController::goToScene(engine(), GameController::SETTINGS_SCENE); }

void TouchCheck::pointer(const PointerEvent& event) {
    auto found = markers_.find(event.pointer);
    if (event.phase == PointerEvent::Phase::Up) {
        // An Up from a pointer that never got a marker has nothing to remove.
        if (found == markers_.end()) return;
        if (GameObject* shown = found->second.get()) engine().destroy(*shown);
        markers_.erase(found);
        return;
    }
    // An entry whose marker object is gone counts as none: a new copy is made and its handle
    // replaces the old one under the same id.
    GameObject* shown = found == markers_.end() ? nullptr : found->second.get();
    if (!shown) {
        GameObject* source = marker.get();
        if (!source) return;
        shown = engine().instantiate(*source, source->position());
        if (!shown) return;
        shown->setParent(source->parent());
        shown->setLocalScale({1.0f, 1.0f, 1.0f});
        // The source marker is kept hidden, so the copy is switched on explicitly.
        shown->setActive(true);
        markers_[event.pointer] = shown->handle();
        const std::string label = event.pointer == MOUSE_POINTER ? "mouse" : std::to_string(event.pointer);
        ui::setText(shown->child(0), label);
    }
    if (auto* rect = shown->getComponent<RectTransform>()) {
        // Markers hang from the canvas's bottom left corner.
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {0.0f, 0.0f};
        rect->setAnchoredPosition(event.canvasPosition);
    }
}

void TouchCheck::showOutlines() {
    const UiEventSystem* events = engine().service<UiEventSystem>();
    const Vec2 screen = events
                            ? events->screenSize()
                            : Vec2{static_cast<float>(DEFAULT_SCREEN_WIDTH), static_cast<float>(DEFAULT_SCREEN_HEIGHT)};
    const std::vector<UiNode> nodes = UiLayout::build(engine(), screen);
    const std::vector<TouchArea> areas = UiLayout::touchAreas(nodes, screen);
    shownOutlines_.clear();
    for (size_t i = 0; i < buttons.size() && i < outlines.size(); ++i) {
        GameObject* outline = outlines[i].get();
        const TouchArea* area = nullptr;
        for (const TouchArea& candidate : areas) {
            if (candidate.object == buttons[i].get()) area = &candidate;
        }
        ui::setShown(outline, area != nullptr);
        if (!area || !outline) continue;
        // Kept in screen pixels, before the change to canvas units. A button without an area adds
        // nothing, so a place in this list need not be the button's index.
        shownOutlines_.push_back(area->area);
        const Canvas* canvas = outline->getComponentInParent<Canvas>();
        const UiNode* canvasNode = canvas ? UiLayout::find(nodes, canvas->gameObject()) : nullptr;
        auto* rect = outline->getComponent<RectTransform>();
        if (!canvasNode || !rect || canvasNode->scaleX <= 0.0f) continue;
        const float scale = canvasNode->scaleX;
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {0.0f, 0.0f};
        rect->pivot = {0.0f, 0.0f};
        // Screen y grows downwards and the anchored position upwards, so the height is measured
        // from the canvas's bottom edge. With canvas left 0, bottom 720 and scale 2, an area with
        // left 100, bottom 660 and width 160 lands at (50, 30) and is 80 wide.
        rect->setAnchoredPosition(
            {(area->area.left - canvasNode->left) / scale, (canvasNode->bottom - area->area.bottom) / scale});
        rect->setSizeDelta({area->area.width() / scale, area->area.height() / scale});
    }
}

void TouchCheck::showLatency() {
    const UiEventSystem* events = engine().service<UiEventSystem>();
    const double seconds = events ? events->pointerLatency() : -1.0;
    // A negative latency stands for no measured touch, and also for a missing event system.
    if (seconds < 0.0) {
        ui::setText(latencyText, "Touch the screen");
        return;
    }
    // Rounded to the nearest millisecond: 0.0166 seconds shows as 17 ms.
    ui::setText(latencyText,
                "Touch to screen: " + std::to_string(static_cast<int>(std::lround(seconds * 1000.0))) + " ms");
}

}  // namespace zeplara
