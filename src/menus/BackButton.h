#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

class Engine;

// Marks the button on its object as a way back: Escape (a phone's back button) presses it as a
// click would. Of the marked buttons that could be pressed now, the one of highest priority
// wins, so an open popup's close button (higher) goes before the screen's back arrow; one press
// of the key presses one button. A screen with none marked ignores the key.
class BackButton final : public Component {
    ZEPLARA_COMPONENT(BackButton)
public:
    int priority = 0;

    void describe(Fields& fields) override;
    void onFrame() override;

    // The marked button Escape would press now, or null.
    static BackButton* current(const Engine& engine);
    // Presses it; false when there is none.
    static bool pressBack(Engine& engine);

private:
    bool pressable() const;
};

}  // namespace zeplara
