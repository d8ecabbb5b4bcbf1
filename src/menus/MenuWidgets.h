#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/core/Fields.h"

namespace zeplara {

class UIButton;
class UIImage;
class UIText;

// Small reads and writes on the menu screens' scene references; each does nothing when the
// reference is empty or lacks the component.
namespace menu {

UIText* textOf(GameObject* object);
UIImage* imageOf(GameObject* object);
UIButton* buttonOf(GameObject* object);
// The sprite a template object shows (its UI image or its world sprite); empty if none.
std::string spriteOf(const ObjectRef& templateObject);
void setText(GameObject* object, const std::string& text);
void setShown(const ObjectRef& object, bool shown);
// The first object named `name` anywhere under `root`, or null.
GameObject* descendant(GameObject* root, const std::string& name);
// The label of a button: the UI text of its first child.
UIText* labelOf(const ObjectRef& button);
// The receiver's UI image takes the giver's sprite.
void ChangeImage(GameObject* reciewer, const ObjectRef& giver);

}  // namespace menu
}  // namespace zeplara
