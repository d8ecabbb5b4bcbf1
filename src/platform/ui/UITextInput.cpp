/*
 * Edits a UTF-8 string around a caret kept as a byte offset, and passes the result on to the text
 * component, the placeholder and the callbacks. The editing methods start with `clampCaret`, since
 * `text` is public and may have been assigned in the meantime. Those that alter the text put the
 * caret in place before `changed`, so callbacks find the two in agreement.
 */
#include "platform/ui/UITextInput.h"

#include "platform/core/GameObject.h"

namespace zeplara {

namespace {

// In UTF-8 the bytes after a character's first one have the form 10xxxxxx, so the top two bits
// tell them apart.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t countCodePoints(const std::string& text) {
    size_t count = 0;
    for (char c : text) {
        if (!isContinuation(c)) ++count;
    }
    return count;
}

// The first `limit` code points of `text`.
std::string firstCodePoints(const std::string& text, size_t limit) {
    // With limit 2, "aéb" (4 bytes) is cut at index 3, where the third lead byte stands, which
    // leaves "aé" whole.
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isContinuation(text[i]) && seen++ == limit) return text.substr(0, i);
    }
    return text;
}

}  // namespace

void UITextInput::describe(Fields& fields) {
    fields.add("text", text).add("textComponent", textComponent).add("placeholder", placeholder);
    fields.add("multiLine", multiLine).add("characterLimit", characterLimit).add("interactable", interactable);
    fields.add("caretColor", caretColor);
}

void UITextInput::onCreate() {
    caret_ = text.size();
    show();
}

void UITextInput::onFrame() { show(); }

void UITextInput::show() {
    UIText* shown = textComponent.get();
    if (shown && shown->text != text) shown->text = text;
    if (GameObject* hint = placeholder.get()) hint->setActive(text.empty());
    clampCaret();
}

void UITextInput::clampCaret() {
    if (caret_ > text.size()) caret_ = text.size();
    while (caret_ > 0 && caret_ < text.size() && isContinuation(text[caret_])) --caret_;
}

void UITextInput::changed() {
    show();
    // Runs on a copy, since a callback may add to or clear the list while it is being walked.
    const auto callbacks = onValueChanged;
    for (const auto& callback : callbacks) {
        if (callback) callback(text);
    }
}

void UITextInput::setText(const std::string& value) {
    const bool different = value != text;
    text = value;
    caret_ = text.size();
    if (different) changed();
    else show();
}

void UITextInput::insert(const std::string& utf8) {
    clampCaret();
    std::string clean;
    clean.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r') {
            // A pasted "\r\n" is one line break.
            if (multiLine && (i + 1 >= utf8.size() || utf8[i + 1] != '\n')) clean += '\n';
            continue;
        }
        if (c == '\n') {
            if (multiLine) clean += '\n';
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') continue;
        clean += c;
    }
    if (characterLimit > 0) {
        const size_t used = countCodePoints(text);
        // With a limit of 5 and 4 characters used, a pasted "abc" shrinks to "a". A text already
        // over the limit gives 0, as the unsigned subtraction would wrap round.
        const size_t room = used >= static_cast<size_t>(characterLimit) ? 0 : characterLimit - used;
        clean = firstCodePoints(clean, room);
    }
    if (clean.empty()) return;
    text.insert(caret_, clean);
    caret_ += clean.size();
    changed();
}

bool UITextInput::newLine() {
    if (!multiLine) return false;
    insert("\n");
    return true;
}

void UITextInput::backspace() {
    clampCaret();
    if (caret_ == 0) return;
    // Steps back over continuation bytes to the lead byte: in "aé" with the caret at 3, `start`
    // goes from 2 to 1 and both bytes of "é" are erased.
    size_t start = caret_ - 1;
    while (start > 0 && isContinuation(text[start])) --start;
    text.erase(start, caret_ - start);
    caret_ = start;
    changed();
}

void UITextInput::deleteForward() {
    clampCaret();
    if (caret_ >= text.size()) return;
    size_t end = caret_ + 1;
    while (end < text.size() && isContinuation(text[end])) ++end;
    text.erase(caret_, end - caret_);
    changed();
}

void UITextInput::moveCaretLeft() {
    clampCaret();
    if (caret_ == 0) return;
    --caret_;
    while (caret_ > 0 && isContinuation(text[caret_])) --caret_;
}

void UITextInput::moveCaretRight() {
    clampCaret();
    if (caret_ >= text.size()) return;
    ++caret_;
    while (caret_ < text.size() && isContinuation(text[caret_])) ++caret_;
}

void UITextInput::moveCaretHome() {
    clampCaret();
    // At 0, `caret_ - 1` would wrap round and search the whole text. In "ab\ncd" with the caret at
    // 4, the break is found at 2 and the caret lands on 3.
    const size_t lineBreak = caret_ == 0 ? std::string::npos : text.rfind('\n', caret_ - 1);
    caret_ = lineBreak == std::string::npos ? 0 : lineBreak + 1;
}

void UITextInput::moveCaretEnd() {
    clampCaret();
    const size_t lineBreak = text.find('\n', caret_);
    caret_ = lineBreak == std::string::npos ? text.size() : lineBreak;
}

void UITextInput::setFocused(bool focused) {
    if (focused_ == focused) return;
    // Set before the callbacks run, so one that ends the focus again returns early above and
    // `onEndEdit` isn't run twice.
    focused_ = focused;
    if (focused) {
        if (caret_ > text.size()) caret_ = text.size();
        return;
    }
    const auto callbacks = onEndEdit;
    for (const auto& callback : callbacks) {
        if (callback) callback(text);
    }
}

}  // namespace zeplara
