#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/core/Fields.h"

namespace zeplara {

class UIButton;
class UIImage;
class UIText;

// Small reads and writes on the screens' references to their widgets; each does nothing when
// the reference is empty or lacks the component.
namespace ui {

UIText* textOf(GameObject* object);
UIImage* imageOf(GameObject* object);
UIButton* buttonOf(GameObject* object);
UIText* textOf(const ObjectRef& object);
UIImage* imageOf(const ObjectRef& object);
UIButton* buttonOf(const ObjectRef& object);
// The UI text on the `index`-th child of `object`.
UIText* childText(GameObject* object, size_t index);
// The label of a button: the UI text of its first child.
UIText* labelOf(const ObjectRef& button);
// The sprite an object shows, as a world sprite or a UI image; empty if none.
std::string spriteOf(const GameObject* object);
std::string spriteOf(const ObjectRef& object);
void setText(GameObject* object, const std::string& text);
void setText(const ObjectRef& object, const std::string& text);
void setShown(GameObject* object, bool shown);
void setShown(const ObjectRef& object, bool shown);
// Shown here and in every parent.
bool isShown(const ObjectRef& object);
// The first object named `name` anywhere under `root`, or null.
GameObject* descendant(GameObject* root, const std::string& name);
// The receiver's UI image takes the giver's sprite; a giver that shows none changes nothing.
void ChangeImage(GameObject* reciewer, const GameObject* giver);
void ChangeImage(GameObject* reciewer, const ObjectRef& giver);

}  // namespace ui
}  // namespace zeplara
