#include "menus/BackButton.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiEventSystem.h"

namespace zeplara {

void BackButton::describe(Fields& fields) { fields.add("priority", priority); }

bool BackButton::pressable() const {
    if (!isActiveAndEnabled()) return false;
    const UIButton* button = gameObject().getComponent<UIButton>();
    return button && button->isActiveAndEnabled() && button->interactable;
}

BackButton* BackButton::current(const Engine& engine) {
    BackButton* best = nullptr;
    for (GameObject* object : engine.allObjects()) {
        if (object->destroyed() || object->isTemplate()) continue;
        for (BackButton* marked : object->getComponents<BackButton>()) {
            // Ties go to the later one in the tree, which is drawn on top.
            if (marked->pressable() && (!best || marked->priority >= best->priority)) best = marked;
        }
    }
    return best;
}

bool BackButton::pressBack(Engine& engine) {
    BackButton* target = current(engine);
    if (!target) return false;
    std::string error;
    return UiEventSystem::click(target->gameObject(), error);
}

void BackButton::onFrame() {
    // The first marked button to see the press acts for all; the ones after it must not act
    // again on the screen that press just changed.
    if (engine().input().takePress(Key::Escape)) pressBack(engine());
}

}  // namespace zeplara
