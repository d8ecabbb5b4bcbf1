#pragma once

#include <array>

#include "platform/core/Input.h"

namespace zeplara {

class FocusRepeat;
enum class FocusMove;
class UiEventSystem;

// A gamepad's buttons, by their place on a standard pad (A the lower face button).
enum class PadButton { A, B, X, Y, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
// The left stick's two axes.
enum class PadAxis { LeftX, LeftY };

// Turns what gamepads do into the game's keys and the UI's button focus, so a pad drives the same
// operations the keys and on-screen buttons do. In play: stick and d-pad steer, A (or the stick
// pushed up) rises, B or X is the power button, Start pauses, Back is the way back. Where buttons
// can take the focus (a menu, a panel) the d-pad and stick move it and A presses it instead of
// rising. Needs no SDL: the platform feeds it its pads' changes.
class PadControls final {
public:
    // `ui` may be null (no screen to focus on); `repeat`, if given, hears the directions held so a
    // held one repeats its focus move. All must outlive this.
    PadControls(Input& input, UiEventSystem* ui, FocusRepeat* repeat = nullptr)
        : input_(input), ui_(ui), repeat_(repeat) {}

    // A button went down or up on any pad.
    void button(PadButton which, bool down);
    // A stick axis moved: −1 (left, up) to 1 (right, down).
    void axis(PadAxis which, float value);
    // Lets go of everything the pads hold (a pad unplugged, the game sent to the background).
    void releaseAll();

    // How far a stick must lean to count as pushed, and how far back it must come to let go.
    static constexpr float STICK_PUSH = 0.5f;
    static constexpr float STICK_LET_GO = 0.35f;

private:
    void holdKeys();
    void pushed(int& lean, float value, PadButton towardsLow, PadButton towardsHigh);
    bool held(PadButton which) const { return buttons_[static_cast<size_t>(which)]; }
    // The d-pad and the stick both hold the pad's directions: one let go, the other may still.
    void letGo(FocusMove move);

    Input& input_;
    UiEventSystem* ui_;
    FocusRepeat* repeat_;
    std::array<bool, static_cast<size_t>(PadButton::Count)> buttons_{};
    // The stick's lean on each axis: −1, 0 or 1.
    int leanX_ = 0;
    int leanY_ = 0;
    // The A held now rises: it went down where no button could take the focus.
    bool aRises_ = false;
    std::array<bool, static_cast<size_t>(Key::Count)> holding_{};
};

}  // namespace zeplara
