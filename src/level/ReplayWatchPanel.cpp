#include "level/ReplayWatchPanel.h"

#include "level/CanvasController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/Widgets.h"
#include "state/ReplayShelf.h"

namespace zeplara {

namespace {

// Out of sight, yet active: the level shows and hides its controls as the recorded player saw
// them, and the replay presses them.
void keepUnseen(GameObject* control) {
    if (!control) return;
    for (UIImage* image : control->getComponentsInChildren<UIImage>()) {
        if (image->enabled()) image->setEnabled(false);
    }
    for (UIText* text : control->getComponentsInChildren<UIText>()) {
        if (text->enabled()) text->setEnabled(false);
    }
}

}  // namespace

void ReplayWatchPanel::describe(Fields& fields) { fields.add("note", note); }

void ReplayWatchPanel::onFrame() {
    for (GameObject* object : engine().allObjects()) {
        const auto* hud = object->getComponent<CanvasController>();
        if (!hud) continue;
        for (const ObjectRef* control :
             {&hud->buttonLeft, &hud->buttonRight, &hud->buttonUp, &hud->buttonPower, &hud->buttonMenu}) {
            keepUnseen(control->get());
        }
    }
}

void ReplayWatchPanel::CloseReplay() {
    if (ReplayShelf* shelf = engine().service<ReplayShelf>()) shelf->closeWatch();
}

void ReplayWatchPanel::ShareReplay() {
    ReplayShelf* shelf = engine().service<ReplayShelf>();
    if (!shelf) return;
    const std::string message = shelf->shareWatched();
    showNote(message);
}

void ReplayWatchPanel::showNote(const std::string& message) {
    ui::setText(note, message);
    // The note stands on its backing, which shows only while there is something to read.
    if (GameObject* text = note.get()) ui::setShown(text->parent(), !message.empty());
}

}  // namespace zeplara
