/*
 * Null-tolerant shortcuts from an object or an object reference to its text, image, button, sprite
 * and visibility. The reference overloads unwrap the pointer and pass it to the pointer versions,
 * where the null checks mostly sit, so a screen can call them without checking its references
 * first.
 */
#include "platform/ui/Widgets.h"

#include "platform/core/GameObject.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace zeplara::ui {

UIText* textOf(GameObject* object) { return object ? object->getComponent<UIText>() : nullptr; }

UIImage* imageOf(GameObject* object) { return object ? object->getComponent<UIImage>() : nullptr; }

UIButton* buttonOf(GameObject* object) { return object ? object->getComponent<UIButton>() : nullptr; }

UIText* textOf(const ObjectRef& object) { return textOf(object.get()); }

UIImage* imageOf(const ObjectRef& object) { return imageOf(object.get()); }

UIButton* buttonOf(const ObjectRef& object) { return buttonOf(object.get()); }

UIText* childText(GameObject* object, size_t index) { return object ? textOf(object->child(index)) : nullptr; }

UIText* labelOf(const ObjectRef& button) { return childText(button.get(), 0); }

// A UI image is asked first and its answer stands even when its name is empty; the world sprite
// counts only without one.
std::string spriteOf(const GameObject* object) {
    if (!object) return {};
    if (const UIImage* image = object->getComponent<UIImage>()) return image->spriteName();
    if (const SpriteRenderer* sprite = object->getComponent<SpriteRenderer>()) return sprite->spriteName();
    return {};
}

std::string spriteOf(const ObjectRef& object) { return spriteOf(object.get()); }

void setText(GameObject* object, const std::string& text) {
    if (UIText* ui = textOf(object)) ui->setText(text);
}

void setText(const ObjectRef& object, const std::string& text) { setText(object.get(), text); }

void setShown(GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

void setShown(const ObjectRef& object, bool shown) { setShown(object.get(), shown); }

// Looks at the parents too, while setShown() sets just the object's own flag, so an object set to
// shown can still report false here.
bool isShown(const ObjectRef& object) { return object && object->activeInTree(); }

// Depth first: a child's whole subtree is searched before its next sibling. The root's own name is
// not tested.
GameObject* descendant(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (const auto& child : root->children()) {
        if (child->name() == name) return child.get();
        if (GameObject* found = descendant(child.get(), name)) return found;
    }
    return nullptr;
}

void ChangeImage(GameObject* reciewer, const GameObject* giver) {
    // Needs a UI image on the receiver, whereas the giver may also show a world sprite.
    UIImage* image = imageOf(reciewer);
    const std::string sprite = spriteOf(giver);
    if (image && !sprite.empty()) image->setSprite(sprite);
}

void ChangeImage(GameObject* reciewer, const ObjectRef& giver) { ChangeImage(reciewer, giver.get()); }

}  // namespace zeplara::ui
