#include "level/CanvasButtons.h"

#include "platform/core/Actions.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace zeplara {

ZEPLARA_REGISTER_COMPONENT(CanvasButtons)
ZEPLARA_ACTION(CanvasButtons, OnButtonDown)
ZEPLARA_ACTION(CanvasButtons, OnButtonUp)

void CanvasButtons::describe(Fields& fields) {
    fields.add("buttonSpriteNormal", buttonSpriteNormal).add("buttonSpriteClicked", buttonSpriteClicked);
}

void CanvasButtons::OnButtonDown() { showSpriteOf(buttonSpriteClicked); }

void CanvasButtons::OnButtonUp() { showSpriteOf(buttonSpriteNormal); }

void CanvasButtons::showSpriteOf(const ObjectRef& source) {
    GameObject* icon = gameObject().child(0);
    ui::ChangeImage(ui::imageOf(icon) ? icon : &gameObject(), source);
}

}  // namespace zeplara
