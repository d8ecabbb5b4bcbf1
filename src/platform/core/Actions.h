#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/Registry.h"

namespace zeplara {

class Component;
class GameObject;

// Operations of game components that content can bind to (a button's click calls
// "GameController.PlayButton" on a chosen object). Each component registers its own.
class Actions final {
public:
    using Action = std::function<void(Component&)>;

    // `name` is "Type.operation"; the action gets the component of that type.
    static void add(const std::string& name, Action action);
    static bool exists(const std::string& name);
    // Runs the action on the first component of the named type on `target`; false (and
    // logged) when the action is unknown or the object has no such component.
    static bool run(const std::string& name, GameObject& target);

private:
    static std::map<std::string, Action>& table();
};

}  // namespace zeplara

// In a component's .cpp file: makes `Type.operation` (no arguments) bindable from content. A static
// operation that acts on a scene takes the engine instead, and gets the one of the clicked component.
#define ZEPLARA_ACTION(Type, operation)                                                                          \
    static const bool action_##Type##_##operation = [] {                                                         \
        ::zeplara::Actions::add(#Type "." #operation, [](::zeplara::Component& c) {                              \
            auto call = [](auto& self) {                                                                         \
                if constexpr (requires { self.operation(self.engine()); }) self.operation(self.engine());        \
                else self.operation();                                                                           \
            };                                                                                                   \
            call(static_cast<Type&>(c));                                                                         \
        });                                                                                                      \
        return true;                                                                                             \
    }();
