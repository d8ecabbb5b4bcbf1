#include "menus/ControlsLayoutEditor.h"

#include <algorithm>
#include <cmath>

#include "level/ControlsPlacing.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIPointerArea.h"
#include "state/GameController.h"

namespace zeplara {

void ControlsLayoutEditor::describe(Fields& fields) {
    fields.add("buttons", buttons).add("surface", surface).add("handleSize", handleSize);
}

void ControlsLayoutEditor::onStart() {
    standard_ = standardControlsLayout(engine());
    layout_ = ControlsLayoutSave::load(engine(), standard_);
    canvasSize_ = standard_.canvas;
    if (GameObject* area = surface.get()) {
        if (auto* catcher = area->getComponent<UIPointerArea>()) {
            catcher->onPointer = [this](const PointerEvent& event) { pointer(event); };
        }
    }
    show();
}

void ControlsLayoutEditor::ResetClick() {
    grabs_.clear();
    layout_ = standard_;
    ControlsLayoutSave::clear(engine());
    show();
}

void ControlsLayoutEditor::BackClick() { GameController::goToScene(engine(), GameController::SETTINGS_SCENE); }

void ControlsLayoutEditor::pointer(const PointerEvent& event) {
    if (event.canvasSize.x > 0.0f) canvasSize_ = event.canvasSize;
    auto grabbed = std::find_if(grabs_.begin(), grabs_.end(), [&](const Grab& g) { return g.pointer == event.pointer; });
    switch (event.phase) {
        case PointerEvent::Phase::Down: {
            if (grabbed != grabs_.end()) grabs_.erase(grabbed);
            // Boxes as drawn now: the same places on this screen's canvas.
            ControlsLayout onScreen = layout_;
            onScreen.canvas = canvasSize_;
            for (size_t i = ControlsLayout::BUTTONS; i-- > 0;) {
                const ControlsLayout::Box box = onScreen.picture(i);
                const Vec2 at = event.canvasPosition;
                // The knob sits on the picture's corner and reaches a little past it.
                const bool corner = at.x >= box.right - handleSize && at.x < box.right + handleSize * 0.5f &&
                                    at.y >= box.top - handleSize && at.y < box.top + handleSize * 0.5f;
                if (!corner && !box.contains(at)) continue;
                // One finger to a button: a second one on it would fight the first.
                const bool taken = std::any_of(grabs_.begin(), grabs_.end(), [i](const Grab& g) { return g.button == i; });
                if (taken) return;
                const ControlsLayout::Box whole = onScreen.box(i);
                grabs_.push_back({event.pointer, i, corner, event.canvasPosition,
                                  {(whole.left + whole.right) * 0.5f, (whole.bottom + whole.top) * 0.5f}, layout_.places[i]});
                return;
            }
            return;
        }
        case PointerEvent::Phase::Move:
            if (grabbed != grabs_.end()) drag(*grabbed, event.canvasPosition);
            return;
        case PointerEvent::Phase::Up:
            if (grabbed == grabs_.end()) return;
            drag(*grabbed, event.canvasPosition);
            grabs_.erase(grabbed);
            store();
            return;
    }
}

void ControlsLayoutEditor::drag(const Grab& grab, Vec2 at) {
    const ControlsLayout::Place current = layout_.places[grab.button];
    if (grab.resize) {
        // Grows or shrinks about the button's centre as the corner goes from or towards it,
        // keeping the button's proportions.
        const float startReach = std::hypot(grab.from.x - grab.centre.x, grab.from.y - grab.centre.y);
        const float reach = std::hypot(at.x - grab.centre.x, at.y - grab.centre.y);
        if (startReach <= 0.0f) return;
        const float largest = ControlsLayout::MAX_SIZE / std::max(grab.start.size.x, grab.start.size.y);
        const float smallest = ControlsLayout::MIN_SIZE / std::min(grab.start.size.x, grab.start.size.y);
        const float grow = std::clamp(reach / startReach, smallest, largest);
        ControlsLayout::Place wanted = grab.start;
        wanted.size = {grab.start.size.x * grow, grab.start.size.y * grow};
        // Centred pivots keep the centre where it is; others move the box back onto it.
        const ControlsLayout::Frame& frame = layout_.frames[grab.button];
        wanted.position.x += (frame.pivot.x - 0.5f) * (wanted.size.x - grab.start.size.x);
        wanted.position.y += (frame.pivot.y - 0.5f) * (wanted.size.y - grab.start.size.y);
        tryPlace(grab.button, wanted);
        return;
    }
    const Vec2 wanted{grab.start.position.x + at.x - grab.from.x, grab.start.position.y + at.y - grab.from.y};
    if (tryPlace(grab.button, {wanted, current.size})) return;
    // Slides along whatever stops it.
    if (tryPlace(grab.button, {{wanted.x, current.position.y}, current.size})) return;
    tryPlace(grab.button, {{current.position.x, wanted.y}, current.size});
}

bool ControlsLayoutEditor::tryPlace(size_t index, const ControlsLayout::Place& place) {
    ControlsLayout candidate = layout_;
    candidate.places[index] = place;
    if (!candidate.fault().empty()) return false;
    layout_ = candidate;
    show();
    return true;
}

void ControlsLayoutEditor::store() {
    // The standard layout is not stored, so that a later change to it reaches every player who
    // kept it.
    if (layout_.samePlaces(standard_)) ControlsLayoutSave::clear(engine());
    else ControlsLayoutSave::save(engine(), layout_);
}

void ControlsLayoutEditor::show() {
    const auto standardButtons = standardControlButtons(engine());
    for (size_t i = 0; i < buttons.size() && i < ControlsLayout::BUTTONS; ++i) {
        GameObject* shown = buttons[i].get();
        if (shown && standardButtons[i]) placeControlButton(*shown, layout_.places[i], *standardButtons[i]);
    }
}

}  // namespace zeplara
