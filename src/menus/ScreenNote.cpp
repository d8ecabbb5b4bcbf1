/*
 * ShowText fills the label and starts a countdown, which onFrame runs down by the frame's seconds
 * until it hides the note again.
 */
#include "menus/ScreenNote.h"

#include "platform/base/Text.h"
#include "platform/core/Engine.h"
#include "platform/ui/UIText.h"
#include "platform/services/PlatformServices.h"

namespace zeplara {

void ScreenNote::describe(Fields& fields) { fields.add("note", note).add("showSeconds", showSeconds); }

void ScreenNote::onStart() {
    if (!showing()) setShown(false);
}

std::string ScreenNote::pageNotOpenedText(const std::string& address) {
    if (address.empty()) return "No page is set to open";
    return "Could not open " + printableText(address, QUOTED_ADDRESS);
}

void ScreenNote::ShowPageNotOpened() {
    const PlatformServices* platform = engine().service<PlatformServices>();
    // No request yet, or one that opened, leaves the note as it was.
    if (!platform || !platform->lastOpenRequest() || platform->lastOpenRequest()->opened) return;
    ShowText(pageNotOpenedText(platform->lastOpenRequest()->address));
}

void ScreenNote::ShowText(const std::string& text) {
    GameObject* object = note.get();
    if (!object) return;
    if (GameObject* label = object->find("Label")) {
        if (UIText* shown = label->getComponent<UIText>()) shown->setText(text);
    }
    // A new text restarts the full time rather than adding to what is left.
    secondsLeft_ = showSeconds;
    setShown(true);
}

void ScreenNote::onFrame() {
    if (!showing()) return;
    secondsLeft_ -= engine().time().frameSeconds();
    // Reached only on the frame that crosses zero, since later frames return at the first check.
    if (!showing()) setShown(false);
}

void ScreenNote::setShown(bool shown) {
    if (GameObject* object = note.get()) object->setActive(shown);
}

}  // namespace zeplara
