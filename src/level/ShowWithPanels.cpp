/*
 * Polls the listed panels each frame and switches the object's texts and images to match, walking
 * the tree only when the answer changes.
 */
#include "level/ShowWithPanels.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace zeplara {

void ShowWithPanels::describe(Fields& fields) { fields.add("panels", panels); }

// shown_ starts out true, so this call gets past the equality check in show and really hides
// everything.
void ShowWithPanels::onCreate() { show(false); }

void ShowWithPanels::onFrame() {
    bool open = false;
    for (const ObjectRef& panel : panels) open = open || (panel && panel->activeInTree());
    show(open);
}

void ShowWithPanels::show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    for (UIText* text : gameObject().getComponentsInChildren<UIText>()) text->setEnabled(shown);
    for (UIImage* image : gameObject().getComponentsInChildren<UIImage>()) image->setEnabled(shown);
}

}  // namespace zeplara
