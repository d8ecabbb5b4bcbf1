#pragma once

#include <string>

namespace zeplara {

// What the UI needs from the platform for typing: its on-screen keyboard (and IME) while a
// text input has the focus. The window implements it; headless runs and tests have none.
class TextInputHost {
public:
    virtual ~TextInputHost() = default;
    // Asks for text events; the box (screen pixels) is where the typed text appears.
    virtual void startTextInput(int left, int top, int width, int height) = 0;
    virtual void stopTextInput() = 0;
};

}  // namespace zeplara
