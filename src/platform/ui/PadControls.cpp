/*
 * Turns pad buttons and stick leans into focus moves for the interface and into held keys for the
 * input. button() and axis() store the new state, move the focus, start or stop its repeat, and
 * end in holdKeys(), which sends only the keys that changed. The interface and the repeater are
 * optional, so both are tested before use.
 */
#include "platform/ui/PadControls.h"

#include "platform/ui/FocusRepeat.h"
#include "platform/ui/UiEventSystem.h"

namespace zeplara {
namespace {

// On false `move` is left unset, so callers may read it only after true.
bool focusMoveOf(PadButton which, FocusMove& move) {
    switch (which) {
        case PadButton::DpadUp:
            move = FocusMove::Up;
            return true;
        case PadButton::DpadDown:
            move = FocusMove::Down;
            return true;
        case PadButton::DpadLeft:
            move = FocusMove::Left;
            return true;
        case PadButton::DpadRight:
            move = FocusMove::Right;
            return true;
        default:
            return false;
    }
}

}  // namespace

void PadControls::button(PadButton which, bool down) {
    bool& state = buttons_[static_cast<size_t>(which)];
    // A repeated report of the same state must not count as a second press.
    if (state == down) return;
    state = down;
    FocusMove move;
    if (!down && focusMoveOf(which, move)) letGo(move);
    if (down && ui_) {
        if (focusMoveOf(which, move)) {
            ui_->moveFocus(move);
            if (repeat_) repeat_->press(HoldSource::Pad, move);
        } else if (which == PadButton::A) {
            // Decided at the press and kept while A is held, so a focus order that changes
            // meanwhile does not turn this press into Key::Up or back.
            aRises_ = ui_->focusOrder().empty();
            if (!aRises_)
                ui_->pressFocused();
            else
                ui_->useKeys();
        } else {
            ui_->useKeys();
        }
    } else if (down && which == PadButton::A) {
        aRises_ = true;
    }
    holdKeys();
}

void PadControls::axis(PadAxis which, float value) {
    if (which == PadAxis::LeftX)
        pushed(leanX_, value, PadButton::DpadLeft, PadButton::DpadRight);
    else
        pushed(leanY_, value, PadButton::DpadUp, PadButton::DpadDown);
    holdKeys();
}

void PadControls::pushed(int& lean, float value, PadButton towardsLow, PadButton towardsHigh) {
    // Between the two thresholds the old lean stays, so a stick hovering near one does not
    // flicker.
    int now = lean;
    if (value <= -STICK_PUSH)
        now = -1;
    else if (value >= STICK_PUSH)
        now = 1;
    else if (value > -STICK_LET_GO && value < STICK_LET_GO)
        now = 0;
    if (now == lean) return;
    FocusMove move;
    const int before = lean;
    // Stored before letGo(), which reads the leans; otherwise the old direction would still look
    // held.
    lean = now;
    if (before != 0 && focusMoveOf(before < 0 ? towardsLow : towardsHigh, move)) letGo(move);
    // A lean is one step of the focus, as a d-pad press is, and held it repeats as one.
    if (now != 0 && ui_ && focusMoveOf(now < 0 ? towardsLow : towardsHigh, move)) {
        ui_->moveFocus(move);
        if (repeat_) repeat_->press(HoldSource::Pad, move);
    }
}

// D-pad and stick share one source in the repeater, so releasing d-pad left while the stick leans
// left must not stop the repeat.
void PadControls::letGo(FocusMove move) {
    if (!repeat_) return;
    const bool still = (move == FocusMove::Left && (held(PadButton::DpadLeft) || leanX_ < 0)) ||
                       (move == FocusMove::Right && (held(PadButton::DpadRight) || leanX_ > 0)) ||
                       (move == FocusMove::Up && (held(PadButton::DpadUp) || leanY_ < 0)) ||
                       (move == FocusMove::Down && (held(PadButton::DpadDown) || leanY_ > 0));
    if (!still) repeat_->release(HoldSource::Pad, move);
}

void PadControls::releaseAll() {
    buttons_.fill(false);
    leanX_ = 0;
    leanY_ = 0;
    aRises_ = false;
    if (repeat_) repeat_->releaseAll(HoldSource::Pad);
    // With all state cleared, this sends keyUp for every key the pad still held.
    holdKeys();
}

void PadControls::holdKeys() {
    std::array<bool, static_cast<size_t>(Key::Count)> wanted{};
    auto want = [&wanted](Key key, bool on) {
        wanted[static_cast<size_t>(key)] = wanted[static_cast<size_t>(key)] || on;
    };
    want(Key::Left, held(PadButton::DpadLeft) || leanX_ < 0);
    want(Key::Right, held(PadButton::DpadRight) || leanX_ > 0);
    want(Key::Up, held(PadButton::DpadUp) || leanY_ < 0 || (held(PadButton::A) && aRises_));
    want(Key::Down, held(PadButton::DpadDown) || leanY_ > 0);
    want(Key::Space, held(PadButton::B) || held(PadButton::X));
    want(Key::Pause, held(PadButton::Start));
    want(Key::Escape, held(PadButton::Back));
    for (size_t key = 0; key < wanted.size(); ++key) {
        // Pressing X while B is down leaves Space wanted, so no second keyDown is sent.
        if (wanted[key] == holding_[key]) continue;
        holding_[key] = wanted[key];
        if (wanted[key])
            input_.keyDown(static_cast<Key>(key), KeySource::Pad);
        else
            input_.keyUp(static_cast<Key>(key), KeySource::Pad);
    }
}

}  // namespace zeplara
