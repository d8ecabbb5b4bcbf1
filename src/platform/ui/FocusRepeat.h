#pragma once

#include <array>
#include <optional>

#include "platform/ui/UiEventSystem.h"

namespace zeplara {

// Who holds a direction: the keyboard's arrows or a pad (its d-pad or stick).
enum class HoldSource { Keys, Pad };

// A held direction repeats its focus move (a slider's step) after a short delay, as console and
// PC menus do. The one source of repeats for keys and pads alike: the keyboard's own repeats are
// ignored, so a key and a pad held the same way repeat at the same pace. Runs on the frames' real
// time, which the window gives it; needs no SDL and no clock of its own.
class FocusRepeat final {
public:
    // From the press to the first repeat, then between repeats.
    static constexpr double FIRST_DELAY_SECONDS = 0.4;
    static constexpr double INTERVAL_SECONDS = 0.1;

    // A direction went down (its own move is the caller's): the newest direction held repeats.
    void press(HoldSource source, FocusMove move);
    void release(HoldSource source, FocusMove move);
    // Everything let go (the window lost the focus, a pad was unplugged).
    void releaseAll(HoldSource source);
    void releaseAll();

    // A frame of `seconds` of real time passed: the move to repeat now, if one is due. At most one
    // a frame; after a stalled frame the pace picks up from there instead of catching up in a burst.
    std::optional<FocusMove> advance(double seconds);

private:
    bool heldByAnyone(FocusMove move) const { return holders_[static_cast<size_t>(move)] != 0; }

    // Per direction, a bit per source holding it.
    std::array<unsigned, 4> holders_{};
    std::optional<FocusMove> repeating_;
    double held_ = 0.0;
    double next_ = FIRST_DELAY_SECONDS;
};

}  // namespace zeplara
