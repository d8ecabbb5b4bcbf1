#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/UIText.h"

namespace zeplara {

// An editable text. A press gives it the focus (and asks the platform for its on-screen
// keyboard); typing, pasting, line breaks (with `multiLine`) and the caret keys edit `text`
// at the caret, which `textComponent` shows. `placeholder` is shown while the text is empty.
class UITextInput final : public Component {
    ZEPLARA_COMPONENT(UITextInput)
public:
    std::string text;
    ComponentRef<UIText> textComponent;
    ObjectRef placeholder;
    bool multiLine = false;
    // The most characters (code points) the text may hold; 0 for no limit.
    int characterLimit = 0;
    bool interactable = true;
    Color caretColor{0.1f, 0.1f, 0.1f, 1.0f};

    // Run with the new text after every edit.
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    // Run with the text when the input loses the focus.
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    void describe(Fields& fields) override;
    void onCreate() override;
    // Keeps the shown text in step when code assigns `text` directly.
    void onFrame() override;

    // Replaces the text and puts the caret at its end; notifies if it changed.
    void setText(const std::string& value);
    // Inserts UTF-8 text at the caret (line breaks dropped unless `multiLine`; cut at the limit).
    void insert(const std::string& utf8);
    // A line break at the caret when `multiLine`; false (nothing changes) otherwise.
    bool newLine();
    // Deletes the character before or after the caret.
    void backspace();
    void deleteForward();
    void moveCaretLeft();
    void moveCaretRight();
    // To the start or end of the caret's line.
    void moveCaretHome();
    void moveCaretEnd();
    // Byte offset of the caret in `text`, always at a character boundary.
    size_t caret() const { return caret_; }
    bool focused() const { return focused_; }

    // Event-system internal.
    void setFocused(bool focused);

private:
    void changed();
    void show();
    void clampCaret();
    size_t caret_ = 0;
    bool focused_ = false;
};

}  // namespace zeplara
