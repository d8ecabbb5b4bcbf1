#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// A short note at the foot of a screen that tells the player what a button could not show:
// a page that did not open (naming its address), or thanks for a sent opinion. It stays for a
// few seconds of real time, so it also shows and goes over a frozen screen.
class ScreenNote final : public Component {
    ZEPLARA_COMPONENT(ScreenNote)
public:
    // The note's object: its child "Label" holds the text. Hidden at start and when time is up.
    ObjectRef note;
    float showSeconds = 3.0f;

    // The longest address a note quotes whole; a longer one is cut with an ellipsis.
    static constexpr size_t QUOTED_ADDRESS = 48;
    static constexpr const char* THANK_YOU = "Thank you";

    void describe(Fields& fields) override;
    void onStart() override;
    void onFrame() override;

    // Bound after a button's page request: when the page did not open, names its address.
    void ShowPageNotOpened();
    void ShowText(const std::string& text);
    bool showing() const { return secondsLeft_ > 0.0; }
    // What the note says when the page at `address` did not open.
    static std::string pageNotOpenedText(const std::string& address);

private:
    void setShown(bool shown);
    double secondsLeft_ = 0.0;
};

}  // namespace zeplara
