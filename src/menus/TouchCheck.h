#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiLayout.h"

namespace zeplara {

struct PointerEvent;

// The touch check screen: every finger (and the mouse) drawn where it touches, with its id; the
// four control buttons in the player's layout with their touch areas outlined, as the levels hit
// them; and how long the last touch took from its event to the frame that showed it.
class TouchCheck final : public Component {
    ZEPLARA_COMPONENT(TouchCheck)
public:
    // The shown control buttons, left, right, up, power; each one's first child is its icon.
    std::vector<ObjectRef> buttons;
    // One outline a button, each in its order: a box whose children draw its edges.
    std::vector<ObjectRef> outlines;
    // Hears every pointer.
    ObjectRef surface;
    // The hidden marker copied for each finger: its first child is the label with the id.
    ObjectRef marker;
    ObjectRef latencyText;

    void describe(Fields& fields) override;
    void onStart() override;
    void onFrame() override;

    void BackClick();
    // The outlines shown on this frame, in the buttons' order, in screen pixels.
    const std::vector<ScreenRect>& shownOutlines() const { return shownOutlines_; }

private:
    void pointer(const PointerEvent& event);
    void showOutlines();
    void showLatency();

    std::map<int64_t, Handle<GameObject>> markers_;
    // Screen pixels of the outlines last placed.
    std::vector<ScreenRect> shownOutlines_;
};

}  // namespace zeplara
