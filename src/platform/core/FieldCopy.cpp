/*
 * Carries field values from one component to another through the pointers that describe hands out,
 * so writes land in the component itself. copyFields leaves object and component references aimed
 * at the source's targets; remapReferences then has to run on the copy, with maps from originals
 * to copies.
 */
#include "platform/core/FieldCopy.h"

#include <type_traits>

#include "platform/core/GameObject.h"

namespace zeplara {

// Entries are paired by position, not by name, so describe must add the same fields in the same
// order for both.
void copyFields(Component& from, Component& to) {
    Fields source;
    Fields target;
    from.describe(source);
    to.describe(target);
    const auto& a = source.entries();
    const auto& b = target.entries();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // std::get below would throw on a pair of different kinds.
        if (a[i].target.index() != b[i].target.index()) continue;
        std::visit(
            [&](auto fromPointer) {
                using P = decltype(fromPointer);
                auto toPointer = std::get<P>(b[i].target);
                if constexpr (std::is_same_v<P, EnumField>) {
                    *toPointer.value = *fromPointer.value;
                } else if constexpr (std::is_same_v<P, AnyComponentRef*>) {
                    // Only the target is carried over; assigning the whole reference would replace
                    // the finder as well.
                    toPointer->bindComponent(fromPointer->getAny());
                } else {
                    *toPointer = *fromPointer;
                }
            },
            a[i].target);
    }
}

namespace {

void remapObject(ObjectRef& ref, const std::unordered_map<const GameObject*, GameObject*>& objects) {
    if (!ref.rawTarget()) return;
    auto found = objects.find(ref.rawTarget());
    if (found == objects.end()) return;
    ref = found->second->handle();
}

}  // namespace

void remapReferences(Component& component, const std::unordered_map<const GameObject*, GameObject*>& objects,
                     const std::unordered_map<const Component*, Component*>& components) {
    Fields fields;
    component.describe(fields);
    // Template and asset fields match no branch here, so a copy goes on naming the same ones as
    // its source.
    for (const FieldEntry& entry : fields.entries()) {
        if (auto* ref = std::get_if<ObjectRef*>(&entry.target)) {
            remapObject(**ref, objects);
        } else if (auto* refs = std::get_if<std::vector<ObjectRef>*>(&entry.target)) {
            for (ObjectRef& one : **refs) remapObject(one, objects);
        } else if (auto* componentRef = std::get_if<AnyComponentRef*>(&entry.target)) {
            Component* target = (*componentRef)->getAny();
            if (!target) continue;
            auto found = components.find(target);
            if (found != components.end()) (*componentRef)->bindComponent(found->second);
        }
    }
}

}  // namespace zeplara
