/*
 * Looks up the button on its own object at creation and attaches one callback for each action
 * listed for click, press and release.
 */
#include "app/ButtonBinding.h"

#include "platform/core/Actions.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"

namespace zeplara {

void ButtonBinding::describe(Fields& fields) {
    fields.add("target", target)
        .addAssets("onClick", "action", onClick)
        .addAssets("onPress", "action", onPress)
        .addAssets("onRelease", "action", onRelease);
}

void ButtonBinding::onCreate() {
    UIButton* button = gameObject().getComponent<UIButton>();
    if (!button) return;
    auto runner = [this](const std::string& action) {
        // The callback holds copies of the target handle and the action name, not this component.
        // The handle is resolved at the moment of the event, and when it yields null the action is
        // skipped.
        Handle<GameObject> on = target;
        return [on, action] {
            if (GameObject* object = on.get()) Actions::run(action, *object);
        };
    };
    for (const AssetRef& action : onClick) button->addOnClick(runner(action.name));
    for (const AssetRef& action : onPress) button->addEntry(ButtonEvent::Press, runner(action.name));
    for (const AssetRef& action : onRelease) button->addEntry(ButtonEvent::Release, runner(action.name));
}

}  // namespace zeplara
