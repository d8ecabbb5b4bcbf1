/*
 * Turns pointer events into a new arrangement of the control buttons. Each finger on a button is
 * kept as a grab that remembers where it began and the button's place at that time, and move works
 * out the wanted place from those starts, not from the previous event. Drags and resizes both end
 * in tryPlace, which changes layout_ and redraws only if the whole layout stays sound. The stored
 * copy is written or cleared only when a holding finger lifts or on reset.
 */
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
    // The standard layout has to be read first: the load takes it as an argument, and its canvas
    // serves as the screen size until an event brings one.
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
    // Fingers still down lose their grabs, so their later moves are ignored and cannot drag a
    // button from a place the reset has undone.
    grabs_.clear();
    layout_ = standard_;
    ControlsLayoutSave::clear(engine());
    show();
}

void ControlsLayoutEditor::BackClick() { GameController::goToScene(engine(), GameController::SETTINGS_SCENE); }

void ControlsLayoutEditor::pointer(const PointerEvent& event) {
    // An event without a canvas width leaves the last known size in use.
    if (event.canvasSize.x > 0.0f) canvasSize_ = event.canvasSize;
    auto grabbed =
        std::find_if(grabs_.begin(), grabs_.end(), [&](const Grab& g) { return g.pointer == event.pointer; });
    switch (event.phase) {
        case PointerEvent::Phase::Down: {
            // A pointer that goes down again while it still has a grab loses the old one, so each
            // pointer holds at most one button.
            if (grabbed != grabs_.end()) grabs_.erase(grabbed);
            // Boxes as drawn now: the same places on this screen's canvas.
            ControlsLayout onScreen = layout_;
            onScreen.canvas = canvasSize_;
            const Vec2 at = event.canvasPosition;
            // Runs from the last button to the first, so where two areas overlap, such as a knob
            // reaching over a neighbour, the higher index wins. The test comes before the
            // decrement, which lets the unsigned index stop after 0 without wrapping.
            for (size_t i = ControlsLayout::BUTTONS; i-- > 0;) {
                const ControlsLayout::Box box = onScreen.picture(i);
                // The knob sits on the picture's corner and reaches a little past it.
                const bool corner = at.x >= box.right - handleSize && at.x < box.right + handleSize * 0.5f &&
                                    at.y >= box.top - handleSize && at.y < box.top + handleSize * 0.5f;
                // With a handleSize of 70 and a picture whose right edge is at 500, the knob takes
                // x from 430 up to, but not including, 535.
                if (!corner && !box.contains(at)) continue;
                const ControlsLayout::Box whole = onScreen.box(i);
                const Vec2 centre{(whole.left + whole.right) * 0.5f, (whole.bottom + whole.top) * 0.5f};
                const size_t holding = static_cast<size_t>(
                    std::count_if(grabs_.begin(), grabs_.end(), [i](const Grab& g) { return g.button == i; }));
                // A third finger on one button has nothing to do.
                if (holding >= 2) return;
                // A second finger pinches: both count from where they are now.
                for (Grab& other : grabs_) {
                    if (other.button != i) continue;
                    other.resize = false;
                    other.from = other.at;
                    other.start = layout_.places[i];
                }
                // Only the first finger on a button can take the knob. from and at begin equal, so
                // a press without movement leaves the button where it is.
                grabs_.push_back({event.pointer, i, corner && holding == 0, at, at, centre, layout_.places[i]});
                return;
            }
            return;
        }
        case PointerEvent::Phase::Move:
            if (grabbed == grabs_.end()) return;
            grabbed->at = event.canvasPosition;
            move(grabbed->button);
            return;
        case PointerEvent::Phase::Up: {
            if (grabbed == grabs_.end()) return;
            grabbed->at = event.canvasPosition;
            // Copied out because the erase below makes grabbed invalid, while the loop and the
            // last move still need the button.
            const size_t button = grabbed->button;
            move(button);
            grabs_.erase(grabbed);
            // The finger left behind drags on from where the button is now.
            for (Grab& other : grabs_) {
                if (other.button != button) continue;
                other.from = other.at;
                other.start = layout_.places[button];
            }
            store();
            return;
        }
    }
}

void ControlsLayoutEditor::move(size_t button) {
    std::vector<const Grab*> holding;
    for (const Grab& grab : grabs_) {
        if (grab.button == button) holding.push_back(&grab);
    }
    if (holding.empty()) return;
    // Both grabs were given the same start when the second finger landed, so either one's will do.
    // Fingers 100 apart then and 150 apart now give a growth of 1.5. If they landed on the same
    // point there is no distance to compare, and the size stays.
    if (holding.size() >= 2) {
        const Grab& a = *holding[0];
        const Grab& b = *holding[1];
        const float before = std::hypot(a.from.x - b.from.x, a.from.y - b.from.y);
        const float now = std::hypot(a.at.x - b.at.x, a.at.y - b.at.y);
        if (before > 0.0f) resize(button, a.start, now / before);
        return;
    }
    const Grab& grab = *holding[0];
    if (grab.resize) {
        // Grows or shrinks about the button's centre as the corner goes from or towards it.
        const float startReach = std::hypot(grab.from.x - grab.centre.x, grab.from.y - grab.centre.y);
        const float reach = std::hypot(grab.at.x - grab.centre.x, grab.at.y - grab.centre.y);
        if (startReach > 0.0f) resize(button, grab.start, reach / startReach);
        return;
    }
    const ControlsLayout::Place current = layout_.places[button];
    // Measured from the start of the grab, so a button held back by a neighbour catches up with
    // the finger as soon as the wanted place is free.
    const Vec2 wanted{grab.start.position.x + (grab.at.x - grab.from.x),
                      grab.start.position.y + (grab.at.y - grab.from.y)};
    if (tryPlace(button, {wanted, current.size})) return;
    // Slides along whatever stops it.
    if (tryPlace(button, {{wanted.x, current.position.y}, current.size})) return;
    // Tried only when the sideways slide was refused too; if this also fails, the button stays
    // put.
    tryPlace(button, {{current.position.x, wanted.y}, current.size});
}

void ControlsLayoutEditor::resize(size_t button, const ControlsLayout::Place& start, float grow) {
    // The button keeps its proportions and its centre, within its size limits.
    const float largest = ControlsLayout::MAX_SIZE / std::max(start.size.x, start.size.y);
    // The longer side sets the upper bound and the shorter side the lower, so both sides end
    // within the limits. std::clamp needs smallest not to exceed largest, which holds while the
    // start size itself is within them.
    const float smallest = ControlsLayout::MIN_SIZE / std::min(start.size.x, start.size.y);
    grow = std::clamp(grow, smallest, largest);
    ControlsLayout::Place wanted = start;
    wanted.size = {start.size.x * grow, start.size.y * grow};
    // Centred pivots keep the centre where it is; others move the box back onto it.
    const ControlsLayout::Frame& frame = layout_.frames[button];
    // With a pivot of 1 and a width going from 100 to 150, the position moves 25 to the right: a
    // box from 100 to 200 becomes one from 75 to 225, still centred on 150.
    wanted.position.x += (frame.pivot.x - 0.5f) * (wanted.size.x - start.size.x);
    wanted.position.y += (frame.pivot.y - 0.5f) * (wanted.size.y - start.size.y);
    tryPlace(button, wanted);
}

// Works on a copy, so a refused place leaves layout_ as it was. The copy is judged as a whole, and
// an empty fault means it is accepted.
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
    if (layout_.samePlaces(standard_))
        ControlsLayoutSave::clear(engine());
    else
        ControlsLayoutSave::save(engine(), layout_);
}

void ControlsLayoutEditor::show() {
    const auto standardButtons = standardControlButtons(engine());
    // Stops at the shorter of the bound list and BUTTONS, and passes over an entry whose own
    // object or standard counterpart is absent.
    for (size_t i = 0; i < buttons.size() && i < ControlsLayout::BUTTONS; ++i) {
        GameObject* shown = buttons[i].get();
        if (shown && standardButtons[i]) placeControlButton(*shown, layout_.places[i], *standardButtons[i]);
    }
}

}  // namespace zeplara
