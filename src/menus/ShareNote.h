#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// A short note ("Copied") that tells the player a share went out: the desktop puts the text on
// the clipboard and gives no other sign. Shown by the Share button after the share itself, for
// a little while in real time, so it also fades out over a frozen game.
class ShareNote final : public Component {
    ZEPLARA_COMPONENT(ShareNote)
public:
    // The note's object; hidden at start and when its time is up.
    ObjectRef note;
    float showSeconds = 1.5f;

    void describe(Fields& fields) override;
    void onStart() override;
    void onFrame() override;

    // Shows the note when a share has been handed to the platform; another share restarts it.
    void Show();
    bool showing() const { return secondsLeft_ > 0.0; }

private:
    void setShown(bool shown);
    double secondsLeft_ = 0.0;
};

}  // namespace zeplara
