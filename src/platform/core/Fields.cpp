/*
 * Binds component references to their targets and looks up declared fields by name.
 */
#include "platform/core/Fields.h"

#include "platform/core/GameObject.h"

namespace zeplara {

bool AnyComponentRef::bindTo(GameObject* object) {
    if (!object) {
        // A null object clears the reference and counts as success.
        target_.reset();
        return true;
    }
    Component* found = finder_(*object);
    // A failed search also clears the earlier target.
    bindComponent(found);
    return found != nullptr;
}

void AnyComponentRef::bindComponent(Component* component) {
    target_ = component ? Handle<Component>(component, component->life()) : Handle<Component>();
}

GameObject* AnyComponentRef::objectOf() const {
    Component* component = target_.get();
    return component ? &component->gameObject() : nullptr;
}

const FieldEntry* Fields::find(const std::string& name) const {
    for (const auto& entry : entries_) {
        // With duplicate names the first one added wins.
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace zeplara
