/*
 * Lookups and setters for scene objects that put up with null. The typed getters give null when
 * the object or its component is absent, and the setters test for that, so callers can pass on a
 * result without checking it first.
 */
#include "menus/MenuWidgets.h"

#include "platform/core/GameObject.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace zeplara::menu {

UIText* textOf(GameObject* object) { return object ? object->getComponent<UIText>() : nullptr; }

UIImage* imageOf(GameObject* object) { return object ? object->getComponent<UIImage>() : nullptr; }

UIButton* buttonOf(GameObject* object) { return object ? object->getComponent<UIButton>() : nullptr; }

// The UI image is asked first: an object with both components gives the image's sprite name, even
// if that is empty.
std::string spriteOf(const ObjectRef& templateObject) {
    GameObject* object = templateObject.get();
    if (!object) return {};
    if (const UIImage* image = object->getComponent<UIImage>()) return image->spriteName();
    if (const SpriteRenderer* sprite = object->getComponent<SpriteRenderer>()) return sprite->spriteName();
    return {};
}

void setText(GameObject* object, const std::string& text) {
    if (UIText* ui = textOf(object)) ui->setText(text);
}

void setShown(const ObjectRef& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

// Searches depth first, so a match deep under the first child is found before the second child
// itself. The root's own name is not compared.
GameObject* descendant(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (const auto& child : root->children()) {
        if (child->name() == name) return child.get();
        if (GameObject* found = descendant(child.get(), name)) return found;
    }
    return nullptr;
}

UIText* labelOf(const ObjectRef& button) {
    GameObject* object = button.get();
    return object ? textOf(object->child(0)) : nullptr;
}

void ChangeImage(GameObject* reciewer, const ObjectRef& giver) {
    UIImage* image = imageOf(reciewer);
    const std::string sprite = spriteOf(giver);
    // A giver without a sprite leaves the receiver's picture unchanged instead of blanking it.
    if (image && !sprite.empty()) image->setSprite(sprite);
}

}  // namespace zeplara::menu
