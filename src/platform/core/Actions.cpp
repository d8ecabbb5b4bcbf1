/*
 * Keeps one program-wide table from "Type.operation" names to functions and runs them on game
 * objects. Static initialisers can fill it through add, exists backs the check made when content
 * loads, and run picks the component the function receives.
 */
#include "platform/core/Actions.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"

namespace zeplara {

// As a function-local static the table is built on the first call, so static initialisers in other
// files can add to it in any order.
std::map<std::string, Actions::Action>& Actions::table() {
    static std::map<std::string, Action> actions;
    return actions;
}

namespace {

// Content names actions as assets of kind "action", so a misspelt one fails the load.
const bool actionKind = [] {
    Registry::instance().registerAssetKind(
        "action", [](const std::string&, const std::string& name) { return Actions::exists(name); });
    return true;
}();

}  // namespace

void Actions::add(const std::string& name, Action action) { table()[name] = std::move(action); }

bool Actions::exists(const std::string& name) { return table().count(name) != 0; }

bool Actions::run(const std::string& name, GameObject& target) {
    auto found = table().find(name);
    if (found == table().end()) {
        Log::error("No action '" + name + "'");
        return false;
    }
    // "GameController.PlayButton" gives "GameController"; a name without a dot is used whole.
    const std::string type = name.substr(0, name.find('.'));
    for (const auto& component : target.components()) {
        if (type == component->typeName() && component->created()) {
            found->second(*component);
            return true;
        }
    }
    Log::error("Action '" + name + "': '" + target.path() + "' has no " + type);
    return false;
}

}  // namespace zeplara
