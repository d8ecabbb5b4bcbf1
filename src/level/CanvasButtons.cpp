/*
 * Shows one of two pictures on a control button, the clicked one on press and the normal one on
 * release.
 */
#include "level/CanvasButtons.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace zeplara {

void CanvasButtons::describe(Fields& fields) {
    fields.add("buttonSpriteNormal", buttonSpriteNormal).add("buttonSpriteClicked", buttonSpriteClicked);
}

void CanvasButtons::OnButtonDown() { showSpriteOf(buttonSpriteClicked); }

void CanvasButtons::OnButtonUp() { showSpriteOf(buttonSpriteNormal); }

void CanvasButtons::showSpriteOf(const ObjectRef& source) {
    // Looked up afresh at each swap, so a replaced child is picked up.
    GameObject* icon = gameObject().child(0);
    ui::ChangeImage(ui::imageOf(icon) ? icon : &gameObject(), source);
}

}  // namespace zeplara
