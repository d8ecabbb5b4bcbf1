/*
 * Turns pointer, key and text events into presses, drags, edits and focus changes on the UI. A
 * press is hit-tested against a fresh layout, and what it caught is kept per pointer in
 * `pointers_` until the release, so later moves go to the same control. Keys and pads walk a
 * reading order built from the same layout and hit test, while typed text goes to the input in
 * `focused_`. Controls are remembered as handles, because their callbacks may destroy objects or
 * change scenes. `update` has to run regularly: it notices scene loads and drops the focus of an
 * input that can no longer be edited.
 */
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/base/Text.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextInputHost.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPointerArea.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UITextInput.h"

namespace zeplara {
namespace {

// A steady clock never jumps when the system time is set, so differences between two readings can
// be relied on. The readings mean nothing by themselves.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// One enabled component that wants pointers is enough. An area with `seesAll` doesn't count, so it
// hears events without blocking what lies beneath it.
bool catchesPointers(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        const Component* c = component.get();
        if (const auto* image = dynamic_cast<const UIImage*>(c)) {
            if (image->raycastTarget) return true;
        } else if (const auto* label = dynamic_cast<const UIText*>(c)) {
            if (label->raycastTarget) return true;
        } else if (const auto* area = dynamic_cast<const UIPointerArea*>(c)) {
            if (!area->seesAll) return true;
        } else if (dynamic_cast<const UIButton*>(c) || dynamic_cast<const UISlider*>(c) ||
                   dynamic_cast<const UITextInput*>(c)) {
            return true;
        }
    }
    return false;
}

// Leaves `interactable` unchecked, so that `hitTestIn` can let a button that is switched off
// swallow the press instead of passing it to a parent control.
UIButton* liveButton(GameObject& object) {
    auto* button = object.getComponent<UIButton>();
    return button && button->enabled() ? button : nullptr;
}

UISlider* liveSlider(GameObject& object) {
    auto* slider = object.getComponent<UISlider>();
    return slider && slider->enabled() ? slider : nullptr;
}

UITextInput* liveInput(GameObject& object) {
    auto* input = object.getComponent<UITextInput>();
    return input && input->enabled() ? input : nullptr;
}

// Areas with `seesAll` are left out because they are never the target of a press: `tell` finds
// them by itself.
UIPointerArea* liveArea(GameObject& object) {
    auto* area = object.getComponent<UIPointerArea>();
    return area && area->enabled() && !area->seesAll ? area : nullptr;
}

const TouchArea* touchAreaOf(const std::vector<TouchArea>& areas, const GameObject* object) {
    for (const TouchArea& area : areas) {
        if (area.object == object) return &area;
    }
    return nullptr;
}

}  // namespace

UiEventSystem::UiEventSystem(Engine& engine) : engine_(engine), clock_(nowSeconds) {}

UiEventSystem::~UiEventSystem() {
    if (focused_ && host_) host_->stopTextInput();
}

GameObject* UiEventSystem::hitTest(Vec2 position) const {
    return hitTestIn(UiLayout::build(engine_, screenSize_), position);
}

// Walks the nodes from last to first, so that where two overlap the later one wins. The first node
// that catches the point settles the result: if the nearest control above it isn't interactable,
// or there is none, the answer is null and nothing underneath is tried.
GameObject* UiEventSystem::hitTestIn(const std::vector<UiNode>& nodes, Vec2 position) const {
    const std::vector<TouchArea> areas = UiLayout::touchAreas(nodes, screenSize_);
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        // A button with a touch area is hit in that area, and only there.
        if (const TouchArea* area = touchAreaOf(areas, node->object)) {
            if (!area->area.contains(position)) continue;
        } else if (!node->contains(position) || !catchesPointers(*node->object)) {
            continue;
        }
        // The element that caught it hands it to the nearest control it belongs to.
        for (GameObject* object = node->object; object; object = object->parent()) {
            if (UIButton* button = liveButton(*object)) return button->interactable ? object : nullptr;
            if (UISlider* slider = liveSlider(*object)) return slider->interactable ? object : nullptr;
            if (UITextInput* input = liveInput(*object)) return input->interactable ? object : nullptr;
            if (liveArea(*object)) return object;
        }
        return nullptr;
    }
    return nullptr;
}

// The entry in `pointers_` is made even while a new scene settles, but with `heard` left false,
// which keeps the later moves and release of that pointer from reaching any area. The age is put
// back after a forced `pointerUp`, since that call uses it up and it belongs to this press.
void UiEventSystem::pointerDown(PointerId pointer, Vec2 position) {
    // A lost release (the pointer left the window) must not leave a button held forever.
    const double age = nextEventAge_;
    if (pointers_.count(pointer)) pointerUp(pointer, position);
    nextEventAge_ = age;
    // A touch brings the touch controls back before it is tested against them.
    useTouch();
    PointerState& state = pointers_[pointer];
    // Tracked with nothing pressed, so that its release does nothing either.
    if (settling()) {
        nextEventAge_ = 0.0;
        return;
    }
    state.heard = true;
    GameObject* target = hitTest(position);
    UITextInput* typing = nullptr;
    UIPointerArea* catcher = nullptr;
    if (target) {
        if (UIPointerArea* area = liveArea(*target)) {
            catcher = area;
            state.area = area->handle<UIPointerArea>();
        } else if (UIButton* button = liveButton(*target)) {
            // The handle is stored before the press callbacks run, so the release finds the
            // button, or learns that it is gone.
            state.button = button->handle<UIButton>();
            button->firePress();
        } else if (UISlider* slider = liveSlider(*target)) {
            state.slider = slider->handle<UISlider>();
            dragSlider(*slider, position);
        } else if (UITextInput* input = liveInput(*target)) {
            typing = input;
        }
    }
    // Pressing anywhere but the focused input ends its editing, as on phones.
    if (typing != focusedInput()) focus(typing);
    tell(catcher, PointerEvent::Phase::Down, pointer, position);
}

// Sends one event to `catcher`, which may be null, and to the enabled areas with `seesAll`.
// Listeners are collected in full before the first one is called, as a callback may change the
// tree that the nodes point into.
void UiEventSystem::tell(UIPointerArea* catcher, PointerEvent::Phase phase, PointerId pointer, Vec2 position) {
    PointerEvent event;
    event.phase = phase;
    event.pointer = pointer;
    event.position = position;
    // An event that waited 0.02 s before it was handed over at 10.00 is stamped 9.98. The age is
    // then cleared so that it can't be applied to the next event as well.
    event.seconds = now() - nextEventAge_;
    nextEventAge_ = 0.0;
    // Keeps the earliest event since the last presented frame, with a negative value for none, so
    // `framePresented` measures the longest wait.
    if (unshownEventSeconds_ < 0.0 || event.seconds < unshownEventSeconds_) unshownEventSeconds_ = event.seconds;
    // Each area hears the point in its own canvas's units.
    struct Listener {
        Handle<UIPointerArea> area;
        Vec2 canvasPosition;
        Vec2 canvasSize;
    };
    std::vector<Listener> listeners;
    const std::vector<UiNode> nodes = UiLayout::build(engine_, screenSize_);
    const UiNode* canvasNode = nullptr;
    for (const UiNode& node : nodes) {
        // The canvas seen last applies to the nodes after it, so this relies on the layout listing
        // a canvas ahead of its contents.
        if (node.object->getComponent<Canvas>()) canvasNode = &node;
        auto* area = node.object->getComponent<UIPointerArea>();
        if (!area || !area->enabled() || (area != catcher && !area->seesAll) || !canvasNode) continue;
        const float scale = canvasNode->scaleX > 0.0f ? canvasNode->scaleX : 1.0f;
        // Screen y grows downwards and canvas y upwards from the bottom edge. With left 0, bottom
        // 1080 and scale 2, the screen point (200, 880) becomes (100, 100).
        const Listener listener{area->handle<UIPointerArea>(),
                                {(position.x - canvasNode->left) / scale, (canvasNode->bottom - position.y) / scale},
                                {canvasNode->width() / scale, canvasNode->height() / scale}};
        // The catcher first, then those that see everything.
        if (area == catcher) listeners.insert(listeners.begin(), listener);
        else listeners.push_back(listener);
    }
    // Handles, since a callback may take a screen down under the others.
    for (const Listener& listener : listeners) {
        UIPointerArea* area = listener.area.get();
        if (!area) continue;
        event.canvasPosition = listener.canvasPosition;
        event.canvasSize = listener.canvasSize;
        area->fire(event);
    }
}

void UiEventSystem::framePresented() {
    if (unshownEventSeconds_ < 0.0) return;
    pointerLatency_ = std::max(0.0, now() - unshownEventSeconds_);
    unshownEventSeconds_ = -1.0;
}

// A held slider follows the pointer even outside its box, because no hit test is made here. Each
// early return clears the pending age, which would otherwise be charged to a later event.
void UiEventSystem::pointerMove(PointerId pointer, Vec2 position) {
    auto found = pointers_.find(pointer);
    if (found == pointers_.end()) {
        nextEventAge_ = 0.0;
        return;
    }
    if (UISlider* slider = found->second.slider.get()) {
        if (slider->isActiveAndEnabled() && slider->interactable) dragSlider(*slider, position);
    }
    // Looked up again because the slider's callbacks may have released pointers, which would leave
    // the iterator dangling.
    found = pointers_.find(pointer);
    if (found == pointers_.end() || !found->second.heard) {
        nextEventAge_ = 0.0;
        return;
    }
    UIPointerArea* area = found->second.area.get();
    tell(area && area->isActiveAndEnabled() ? area : nullptr, PointerEvent::Phase::Move, pointer, position);
}

// The order is fixed: areas hear the release, then the button is released, then clicked. A click
// needs the pointer to come up over the same button, still active and interactable.
void UiEventSystem::pointerUp(PointerId pointer, Vec2 position) {
    auto found = pointers_.find(pointer);
    if (found == pointers_.end()) {
        nextEventAge_ = 0.0;
        return;
    }
    // Copied and erased before any callback runs, so a callback that releases this pointer again
    // finds nothing to do.
    const PointerState state = found->second;
    pointers_.erase(found);
    if (state.heard) tell(state.area.get(), PointerEvent::Phase::Up, pointer, position);
    else nextEventAge_ = 0.0;
    UIButton* button = state.button.get();
    if (!button) return;
    button->fireRelease();
    // Read from the handle again, as the release callbacks may have destroyed the button.
    button = state.button.get();
    if (button && button->isActiveAndEnabled() && button->interactable && hitTest(position) == &button->gameObject()) {
        button->fireClick();
    }
}

void UiEventSystem::releaseAll() {
    // The ids are collected first because `pointerUp` erases from the map being walked.
    std::vector<PointerId> held;
    for (const auto& [pointer, state] : pointers_) held.push_back(pointer);
    // Released off every button: a focus loss must not count as a click.
    for (PointerId pointer : held) pointerUp(pointer, {-1e9f, -1e9f});
}

// A pointer at x 150 on a slider with left 100 and width 200 sets the fraction 0.25. A slider
// missing from the layout or without width is left alone, which also avoids dividing by zero.
void UiEventSystem::dragSlider(UISlider& slider, Vec2 position) const {
    const std::vector<UiNode> nodes = UiLayout::build(engine_, screenSize_);
    const UiNode* node = UiLayout::find(nodes, slider.gameObject());
    if (!node || node->width() <= 0.0f) return;
    slider.setNormalizedValue((position.x - node->left) / node->width());
}

// `focused_` can still hold an input that was just deactivated, until `update` clears it. Here
// such an input already counts as none.
UITextInput* UiEventSystem::focusedInput() const {
    UITextInput* input = focused_.get();
    return input && input->isActiveAndEnabled() ? input : nullptr;
}

void UiEventSystem::focus(UITextInput* input) {
    UITextInput* previous = focused_.get();
    // A repeated null isn't cut short: the focused input may have been destroyed, and the host
    // still has to be told to stop.
    if (previous == input && input) return;
    // Changed before the old input loses its focus, so its `onEndEdit` callbacks already see the
    // new state.
    focused_ = input ? input->handle<UITextInput>() : Handle<UITextInput>();
    if (previous && previous != input) previous->setFocused(false);
    if (!input) {
        if (host_) host_->stopTextInput();
        return;
    }
    input->setFocused(true);
    edited();
    if (!host_) return;
    const std::vector<UiNode> nodes = UiLayout::build(engine_, screenSize_);
    const UiNode* node = UiLayout::find(nodes, input->gameObject());
    if (node) {
        host_->startTextInput(static_cast<int>(node->left), static_cast<int>(node->top), static_cast<int>(node->width()),
                              static_cast<int>(node->height()));
    } else {
        host_->startTextInput(0, 0, 0, 0);
    }
}

bool UiEventSystem::settling() const { return sceneUnseen_ || now() - sceneShownAt_ < NEW_SCENE_SETTLE_SECONDS; }

// A load is recognised by its effect: there were roots that don't survive loads, and now not one
// of them is left. This must be worked out before the list is refilled with the current roots.
void UiEventSystem::noticeSceneLoad() {
    bool anyLeft = false;
    for (const auto& root : sceneRoots_) anyLeft = anyLeft || root.get() != nullptr;
    const bool loaded = !sceneRoots_.empty() && !anyLeft;
    sceneRoots_.clear();
    for (GameObject* root : engine_.roots()) {
        if (!root->surviveSceneLoads()) sceneRoots_.push_back(root->handle());
    }
    // Tested before a load sets the flag below, so at least one further `update` passes before the
    // settling time starts to run.
    if (sceneUnseen_) {
        // Drawn since the last update: the settling time counts from here.
        sceneUnseen_ = false;
        sceneShownAt_ = now();
    }
    if (!loaded) return;
    sceneUnseen_ = true;
    focusedButton_.reset();
    coverFocus_.reset();
    // What the old scene's pointers held is let go without a click; their releases, in the new
    // scene, do nothing.
    const auto held = pointers_;
    // Emptied before the release callbacks run, so they can't find or release the old entries a
    // second time.
    pointers_.clear();
    for (const auto& [pointer, state] : held) {
        if (UIButton* button = state.button.get()) button->fireRelease();
    }
}

void UiEventSystem::update() {
    noticeSceneLoad();
    // Tests the stored target and not `get()`, so that an input destroyed while focused still
    // reaches the lines below and the host's text input is stopped.
    if (focused_.rawTarget() == nullptr) return;
    UITextInput* input = focused_.get();
    if (input && input->isActiveAndEnabled() && input->interactable) return;
    if (input) input->setFocused(false);
    focused_.reset();
    if (host_) host_->stopTextInput();
}

void UiEventSystem::edited() { lastEditSeconds_ = nowSeconds(); }

bool UiEventSystem::caretVisible() const {
    if (!focusedInput()) return false;
    // The caret is shown for the first half of each second since the last edit: at 0.3 s yes, at
    // 0.7 s no, at 1.2 s yes again. `edited` restarts the cycle, which keeps it visible while
    // typing.
    return std::fmod(nowSeconds() - lastEditSeconds_, 1.0) < 0.5;
}

void UiEventSystem::textInput(const std::string& utf8) {
    UITextInput* input = focusedInput();
    if (!input) return;
    input->insert(utf8);
    edited();
}

void UiEventSystem::paste(const std::string& text) { textInput(text); }

void UiEventSystem::editKey(EditKey key) {
    UITextInput* input = focusedInput();
    if (!input) return;
    switch (key) {
        case EditKey::Backspace: input->backspace(); break;
        case EditKey::Delete: input->deleteForward(); break;
        case EditKey::Enter:
            // A single line has nowhere to break: Enter finishes the editing.
            if (!input->newLine()) focus(nullptr);
            break;
        case EditKey::Left: input->moveCaretLeft(); break;
        case EditKey::Right: input->moveCaretRight(); break;
        case EditKey::Home: input->moveCaretHome(); break;
        case EditKey::End: input->moveCaretEnd(); break;
        case EditKey::Escape: focus(nullptr); break;
    }
    edited();
}

namespace {

// A control that can take the key focus, with its place on screen. `row` is filled in by
// `readingOrder`.
struct FocusPlace {
    GameObject* object;
    float x;  // the centre, in screen pixels
    float y;
    float height;
    int row = 0;
};

// Buttons whose centres lie within half a button's height of each other read as one row, so a
// row drawn a little uneven still reads left to right.
std::vector<FocusPlace> readingOrder(std::vector<FocusPlace> places) {
    std::stable_sort(places.begin(), places.end(), [](const FocusPlace& a, const FocusPlace& b) { return a.y < b.y; });
    int row = -1;
    const FocusPlace* rowStart = nullptr;
    for (FocusPlace& place : places) {
        // Measured from the first control of the row and not from the previous one, so a slanting
        // line can't drift on without end. With heights of 40, centres at y 100 and 115 share a
        // row, while 130 starts the next.
        if (!rowStart || place.y - rowStart->y >= 0.5f * std::min(place.height, rowStart->height)) {
            ++row;
            rowStart = &place;
        }
        place.row = row;
    }
    std::stable_sort(places.begin(), places.end(), [](const FocusPlace& a, const FocusPlace& b) {
        return a.row != b.row ? a.row < b.row : a.x < b.x;
    });
    return places;
}

}  // namespace

// A control qualifies if the centre of its box is on screen and a hit test there leads back to it.
// Anything covered by a dialog therefore drops out, with no need to know about dialogs.
std::vector<GameObject*> UiEventSystem::focusOrder() const {
    const std::vector<UiNode> nodes = UiLayout::build(engine_, screenSize_);
    std::vector<FocusPlace> places;
    for (const UiNode& node : nodes) {
        UIButton* button = liveButton(*node.object);
        UITextInput* input = button ? nullptr : liveInput(*node.object);
        UISlider* slider = button || input ? nullptr : liveSlider(*node.object);
        const bool takesFocus = (button && button->interactable && button->focusable && !button->touchControl) ||
                                (input && input->interactable) || (slider && slider->interactable);
        if (!takesFocus) continue;
        const Vec2 centre{0.5f * (node.left + node.right), 0.5f * (node.top + node.bottom)};
        if (centre.x < 0.0f || centre.y < 0.0f || centre.x >= screenSize_.x || centre.y >= screenSize_.y) continue;
        if (hitTestIn(nodes, centre) != node.object) continue;
        places.push_back({node.object, centre.x, centre.y, node.height()});
    }
    std::vector<GameObject*> order;
    for (const FocusPlace& place : readingOrder(std::move(places))) order.push_back(place.object);
    return order;
}

// Tries the player's choice, then the choice made while that one was covered, then the first
// button with `firstFocus`, and finally the first control in reading order.
GameObject* UiEventSystem::shownFocus(const std::vector<GameObject*>& order) const {
    if (order.empty()) return nullptr;
    auto inOrder = [&order](const Handle<GameObject>& wanted) {
        GameObject* object = wanted.get();
        return object && std::find(order.begin(), order.end(), object) != order.end() ? object : nullptr;
    };
    if (GameObject* chosen = inOrder(focusedButton_)) return chosen;
    if (GameObject* chosen = inOrder(coverFocus_)) return chosen;
    for (GameObject* object : order) {
        const UIButton* button = object->getComponent<UIButton>();
        if (button && button->firstFocus) return object;
    }
    return order.front();
}

GameObject* UiEventSystem::focusedButton() const {
    if (!keysInUse_) return nullptr;
    return shownFocus(focusOrder());
}

// The first key only brings the focus into view and moves nothing. After that, left and right step
// through the reading order and wrap round, unless a slider has the focus and takes them as value
// steps.
void UiEventSystem::moveFocus(FocusMove move) {
    if (!keysInUse_) {
        useKeys();
        return;
    }
    const std::vector<UiNode> nodes = UiLayout::build(engine_, screenSize_);
    const std::vector<GameObject*> order = focusOrder();
    GameObject* from = shownFocus(order);
    if (!from) return;
    if (move == FocusMove::Left || move == FocusMove::Right) {
        if (UISlider* slider = focusedSlider(*from)) {
            // The focus is recorded before the step, whose callbacks may take the slider's object
            // away.
            chooseFocus(*from);
            slider->stepValue(move == FocusMove::Right ? 1 : -1);
            return;
        }
    }
    const size_t at = static_cast<size_t>(std::find(order.begin(), order.end(), from) - order.begin());
    GameObject* to = from;
    // Adding `order.size() - 1` steps back without going below zero: with 3 controls, left from
    // index 0 gives (0 + 2) % 3 = 2, the last one.
    if (move == FocusMove::Left) to = order[(at + order.size() - 1) % order.size()];
    if (move == FocusMove::Right) to = order[(at + 1) % order.size()];
    if (move == FocusMove::Up || move == FocusMove::Down) {
        // The rows again, with the places, to find the nearest button of the next row round.
        std::vector<FocusPlace> places;
        for (GameObject* object : order) {
            const UiNode* node = UiLayout::find(nodes, *object);
            if (node) places.push_back({object, 0.5f * (node->left + node->right), 0.5f * (node->top + node->bottom), node->height()});
        }
        places = readingOrder(std::move(places));
        const auto here = std::find_if(places.begin(), places.end(), [from](const FocusPlace& p) { return p.object == from; });
        if (here == places.end()) return;
        const int rows = places.back().row + 1;
        // Rows wrap in the same way: of 3 rows, up from row 0 leads to row 2 and down from row 2
        // to row 0.
        const int target = (here->row + (move == FocusMove::Down ? 1 : rows - 1)) % rows;
        float nearest = 0.0f;
        for (const FocusPlace& place : places) {
            if (place.row != target) continue;
            const float distance = std::fabs(place.x - here->x);
            if (to == from || distance < nearest) {
                to = place.object;
                nearest = distance;
            }
        }
    }
    chooseFocus(*to);
}

// An object that also has a live button or input is treated as that, the same precedence as in
// `hitTestIn`.
UISlider* UiEventSystem::focusedSlider(GameObject& object) {
    if (liveButton(object) || liveInput(object)) return nullptr;
    UISlider* slider = liveSlider(object);
    return slider && slider->interactable ? slider : nullptr;
}

// While the earlier choice exists but isn't in the focus order, say because a dialog covers it,
// the new one goes to `coverFocus_`. The earlier choice is kept, so `shownFocus` returns to it
// once the dialog closes.
void UiEventSystem::chooseFocus(GameObject& button) {
    GameObject* chosen = focusedButton_.get();
    const std::vector<GameObject*> order = focusOrder();
    const bool covered = chosen && std::find(order.begin(), order.end(), chosen) == order.end();
    if (covered) {
        coverFocus_ = button.handle();
        return;
    }
    focusedButton_ = button.handle();
    coverFocus_.reset();
}

// Returns true when the press reached a button or an input, and false when it merely showed the
// focus, fell in the settling time or landed on a slider.
bool UiEventSystem::pressFocused() {
    if (!keysInUse_) {
        useKeys();
        return false;
    }
    if (settling()) return false;
    GameObject* target = focusedButton();
    if (!target) return false;
    // Pressed, it is the choice, even where the focus had only started on it.
    chooseFocus(*target);
    // A slider has nothing to press: its arrows set it.
    if (focusedSlider(*target)) return false;
    if (UITextInput* input = liveInput(*target); input && !liveButton(*target)) {
        // Typing goes there until Enter or Escape ends it, as after a tap on the field.
        focus(input);
        return true;
    }
    std::string error;
    return click(*target, error);
}

// Plays a whole press, release and click without a pointer or a hit test, so a covered button can
// be clicked too. On false, `error` names the first check that failed.
bool UiEventSystem::click(GameObject& object, std::string& error) {
    if (!object.activeInTree()) {
        error = "object '" + printableText(object.path(), 80) + "' is not active";
        return false;
    }
    UIButton* button = object.getComponent<UIButton>();
    if (!button) {
        error = "object '" + printableText(object.path(), 80) + "' has no UIButton";
        return false;
    }
    if (!button->enabled() || !button->interactable) {
        error = "the UIButton of '" + printableText(object.path(), 80) + "' is not interactable";
        return false;
    }
    // Any of the callbacks may destroy the button, so the handle is asked again before each
    // further step. The result is true even if the button vanishes halfway.
    const Handle<UIButton> alive = button->handle<UIButton>();
    button->firePress();
    if (alive) alive->fireRelease();
    if (alive) alive->fireClick();
    return true;
}

}  // namespace zeplara
