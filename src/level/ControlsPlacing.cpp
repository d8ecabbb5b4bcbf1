/*
 * Reads the on-screen controls' layout out of the HUD template and applies a layout to live
 * buttons. The template's CanvasController leads to the four buttons, whose rects and icons fill a
 * ControlsLayout, together with the pause button's box as an area to keep clear. The player's
 * layout starts from that standard one, which is handed to the save loader. Placing works the
 * other way: a stored place is written to a button, with the template's button supplying anchors,
 * pivot and icon proportions.
 */
#include "level/ControlsPlacing.h"

#include <algorithm>

#include "level/CanvasController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace zeplara {

namespace {

// Starts at the object itself and climbs the parents, so the nearest canvas wins; null when there
// is none up to the root.
const Canvas* canvasAbove(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->parent()) {
        if (const auto* canvas = at->getComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

}  // namespace

std::array<const GameObject*, ControlsLayout::BUTTONS> standardControlButtons(Engine& engine) {
    std::array<const GameObject*, ControlsLayout::BUTTONS> buttons{};
    const ObjectTemplate* hud = engine.findTemplate(HUD_TEMPLATE);
    const GameObject* root = hud ? hud->prototype.get() : nullptr;
    const auto* controller = root ? root->getComponent<CanvasController>() : nullptr;
    // Without the template, its prototype or the controller, the caller gets four nulls, which it
    // must check one by one.
    if (!controller) return buttons;
    buttons = {controller->buttonLeft.get(), controller->buttonRight.get(), controller->buttonUp.get(),
               controller->buttonPower.get()};
    return buttons;
}

ControlsLayout standardControlsLayout(Engine& engine) {
    ControlsLayout layout;
    const auto buttons = standardControlButtons(engine);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const auto* rect = buttons[i] ? buttons[i]->getComponent<RectTransform>() : nullptr;
        // A missing button keeps its slot at the layout's defaults, so the indexes of the others
        // don't shift.
        if (!rect) continue;
        layout.places[i] = {rect->anchoredPosition, rect->sizeDelta};
        layout.frames[i].anchor = rect->anchorMin;
        layout.frames[i].pivot = rect->pivot;
        layout.frames[i].standardSize = rect->sizeDelta;
        const GameObject* icon = buttons[i]->child(0);
        if (const auto* iconRect = icon ? icon->getComponent<RectTransform>() : nullptr) {
            layout.frames[i].pictureOffset = iconRect->anchoredPosition;
            layout.frames[i].pictureSize = iconRect->sizeDelta;
        } else {
            // A button without an icon child counts as its own picture: no offset, and the full
            // size of the button.
            layout.frames[i].pictureOffset = {};
            layout.frames[i].pictureSize = rect->sizeDelta;
        }
        if (const Canvas* canvas = canvasAbove(*buttons[i])) layout.canvas = canvas->referenceResolution;
    }
    // The pause button stays free to press, wherever the controls go.
    const ObjectTemplate* hud = engine.findTemplate(HUD_TEMPLATE);
    const auto* controller = hud && hud->prototype ? hud->prototype->getComponent<CanvasController>() : nullptr;
    const GameObject* pause = controller ? controller->buttonMenu.get() : nullptr;
    if (const auto* rect = pause ? pause->getComponent<RectTransform>() : nullptr) {
        ControlsLayout::Box box;
        // Turns the anchored rect into canvas units from the lower left corner, which needs
        // layout.canvas from the loop above. On a canvas 800 wide, anchor 1, position -50, pivot
        // 0.5 and width 60 give left = 800 - 50 - 30 = 720 and right = 780.
        box.left = rect->anchorMin.x * layout.canvas.x + rect->anchoredPosition.x - rect->pivot.x * rect->sizeDelta.x;
        box.bottom = rect->anchorMin.y * layout.canvas.y + rect->anchoredPosition.y - rect->pivot.y * rect->sizeDelta.y;
        box.right = box.left + rect->sizeDelta.x;
        box.top = box.bottom + rect->sizeDelta.y;
        layout.keepClear.push_back(box);
    }
    return layout;
}

ControlsLayout playerControlsLayout(Engine& engine) {
    return ControlsLayoutSave::load(engine, standardControlsLayout(engine));
}

void placeControlButton(GameObject& button, const ControlsLayout::Place& place, const GameObject& standard) {
    auto* rect = button.getComponent<RectTransform>();
    const auto* from = standard.getComponent<RectTransform>();
    if (!rect || !from) return;
    // The place's position is relative to the template's anchors and pivot, so the button must
    // share them for it to mean the same spot.
    rect->anchorMin = from->anchorMin;
    rect->anchorMax = from->anchorMax;
    rect->pivot = from->pivot;
    rect->setAnchoredPosition(place.position);
    rect->setSizeDelta(place.size);
    GameObject* icon = button.child(0);
    const GameObject* standardIcon = standard.child(0);
    auto* iconRect = icon ? icon->getComponent<RectTransform>() : nullptr;
    const auto* fromIcon = standardIcon ? standardIcon->getComponent<RectTransform>() : nullptr;
    // The button itself is already placed here; only the icon is left alone when a rect is missing
    // or a standard side of zero would be divided by.
    if (!iconRect || !fromIcon || from->sizeDelta.x <= 0.0f || from->sizeDelta.y <= 0.0f) return;
    // A 100 by 100 button placed at 200 by 150 gives across 2, up 1.5 and grow 1.5: a 60 by 60
    // icon at (10, 10) becomes 90 by 90 at (20, 15).
    const float across = place.size.x / from->sizeDelta.x;
    const float up = place.size.y / from->sizeDelta.y;
    // The picture keeps its proportions; its offset inside the button stretches with the box.
    const float grow = std::min(across, up);
    iconRect->anchorMin = fromIcon->anchorMin;
    iconRect->anchorMax = fromIcon->anchorMax;
    iconRect->pivot = fromIcon->pivot;
    iconRect->setAnchoredPosition({fromIcon->anchoredPosition.x * across, fromIcon->anchoredPosition.y * up});
    iconRect->setSizeDelta({fromIcon->sizeDelta.x * grow, fromIcon->sizeDelta.y * grow});
}

}  // namespace zeplara
