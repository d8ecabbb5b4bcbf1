/*
 * Stores factories, actions and asset checks in maps keyed by name, which the register calls fill
 * and the look-ups read. Registering a name again silently replaces its earlier entry, so the last
 * call wins.
 */
#include "platform/core/Registry.h"

namespace zeplara {

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

void Registry::registerComponent(const std::string& typeName, Factory factory) {
    factories_[typeName] = std::move(factory);
}

std::unique_ptr<Component> Registry::create(const std::string& typeName) const {
    auto found = factories_.find(typeName);
    if (found == factories_.end()) return nullptr;
    return found->second();
}

std::vector<std::string> Registry::componentNames() const {
    // The map keeps its keys sorted, so the names come out in alphabetical order, not in the order
    // of registration.
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories_) names.push_back(name);
    return names;
}

void Registry::registerAction(const std::string& name, Action action) { actions_[name] = std::move(action); }

const Registry::Action* Registry::action(const std::string& name) const {
    auto found = actions_.find(name);
    // The pointer leads into the map: adding other names leaves it valid, while registering this
    // name again changes the action it points to.
    return found == actions_.end() ? nullptr : &found->second;
}

std::vector<std::string> Registry::actionNames() const {
    std::vector<std::string> names;
    for (const auto& [name, action] : actions_) names.push_back(name);
    return names;
}

void Registry::registerAssetKind(const std::string& kind, AssetCheck check) {
    assetChecks_[kind] = std::move(check);
}

bool Registry::assetExists(const std::string& kind, const std::string& contentDir, const std::string& name) const {
    auto found = assetChecks_.find(kind);
    if (found == assetChecks_.end()) return true;
    return found->second(contentDir, name);
}

}  // namespace zeplara
