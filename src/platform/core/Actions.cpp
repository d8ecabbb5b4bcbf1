/*
 * Runs a named action on a matching component of an object and lets the registry check such names.
 */
#include "platform/core/Actions.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"

namespace zeplara {

void Actions::registerAssetKind(Registry& registry) {
    // The check keeps a reference to the registry and looks the name up when called, so actions
    // registered later count too.
    registry.registerAssetKind("action", [&registry](const std::string&, const std::string& name) {
        return registry.action(name) != nullptr;
    });
}

bool Actions::run(const std::string& name, GameObject& target) {
    const Registry::Action* action = Registry::instance().action(name);
    if (!action) {
        Log::error("No action '" + name + "'");
        return false;
    }
    // "GameController.PlayButton" gives "GameController"; a name without a dot is taken whole.
    const std::string type = name.substr(0, name.find('.'));
    for (const auto& component : target.components()) {
        if (type == component->typeName() && component->created()) {
            (*action)(*component);
            return true;
        }
    }
    Log::error("Action '" + name + "': '" + target.path() + "' has no " + type);
    return false;
}

}  // namespace zeplara
