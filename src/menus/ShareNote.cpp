/*
 * Shows a note and counts its seconds down each frame; the positive count itself is the shown
 * state, so there is no separate flag.
 */
#include "menus/ShareNote.h"

#include "platform/core/Engine.h"
#include "platform/services/PlatformServices.h"

namespace zeplara {

void ShareNote::describe(Fields& fields) { fields.add("note", note).add("showSeconds", showSeconds); }

void ShareNote::onStart() {
    // A Show called before this start keeps its note on screen.
    if (!showing()) setShown(false);
}

void ShareNote::Show() {
    const PlatformServices* platform = engine().service<PlatformServices>();
    if (!platform || !platform->lastShare()) return;
    secondsLeft_ = showSeconds;
    setShown(true);
}

void ShareNote::onFrame() {
    if (!showing()) return;
    secondsLeft_ -= engine().time().frameSeconds();
    if (!showing()) setShown(false);
}

void ShareNote::setShown(bool shown) {
    if (GameObject* object = note.get()) object->setActive(shown);
}

}  // namespace zeplara
