#include "level/CanvasButtons.h"

#include "platform/core/GameObject.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIImage.h"

namespace zeplara {

void CanvasButtons::describe(Fields& fields) {
    fields.add("buttonSpriteNormal", buttonSpriteNormal).add("buttonSpriteClicked", buttonSpriteClicked);
}

void CanvasButtons::OnButtonDown() { showSpriteOf(buttonSpriteClicked); }

void CanvasButtons::OnButtonUp() { showSpriteOf(buttonSpriteNormal); }

void CanvasButtons::showSpriteOf(const ObjectRef& source) {
    GameObject* from = source.get();
    if (!from) return;
    std::string sprite;
    if (const auto* renderer = from->getComponent<SpriteRenderer>()) sprite = renderer->sprite.name;
    else if (const auto* image = from->getComponent<UIImage>()) sprite = image->spriteName();
    else return;
    GameObject* icon = gameObject().child(0);
    UIImage* target = icon ? icon->getComponent<UIImage>() : nullptr;
    if (!target) target = gameObject().getComponent<UIImage>();
    if (target) target->setSprite(sprite);
}

}  // namespace zeplara
