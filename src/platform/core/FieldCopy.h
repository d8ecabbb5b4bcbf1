#pragma once

#include <unordered_map>

namespace zeplara {

class Component;
class GameObject;

// Copies every declared field of `from` into `to` (the same type).
void copyFields(Component& from, Component& to);
// Points references that name objects or components of a copied tree at their copies;
// references outside the tree stay as they are.
void remapReferences(Component& component, const std::unordered_map<const GameObject*, GameObject*>& objects,
                     const std::unordered_map<const Component*, Component*>& components);

}  // namespace zeplara
