#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace zeplara {

// Maps the type names used in content files to component classes, the names of bindable
// operations ("GameController.PlayButton") to their calls, and asset kinds ("sprite", "clip",
// ...) to the checks that tell whether a named asset exists. Nothing registers itself: each
// folder's register function fills it, called in layer order before any content loads.
class Registry final {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Action = std::function<void(Component&)>;
    using AssetCheck = std::function<bool(const std::string& contentDir, const std::string& name)>;

    // The registry the engine's content loader reads.
    static Registry& instance();

    // Makes the component type known to content files under its TYPE_NAME.
    template <class T>
    void add() {
        registerComponent(T::TYPE_NAME, [] { return std::make_unique<T>(); });
    }
    // For a type that makes objects as it runs: a scene or a template holds at most `limit` of it.
    template <class T>
    void add(int limit) {
        add<T>();
        limitPerScene(T::TYPE_NAME, limit);
    }
    // Makes `call` bindable from content as "<TYPE_NAME>.<operation>": it gets the component.
    template <class T, class Call>
    void addAction(const std::string& operation, Call call) {
        registerAction(std::string(T::TYPE_NAME) + "." + operation,
                       [call](Component& component) { call(static_cast<T&>(component)); });
    }

    void registerComponent(const std::string& typeName, Factory factory);
    // Returns null for an unknown type name.
    std::unique_ptr<Component> create(const std::string& typeName) const;
    bool knows(const std::string& typeName) const { return factories_.count(typeName) != 0; }
    std::vector<std::string> componentNames() const;

    // At most `count` components of this type in one scene or template: for types that make
    // objects as they run, whose cost grows with every copy a damaged file adds.
    void limitPerScene(const std::string& typeName, int count) { sceneLimits_[typeName] = count; }
    // The limit of the type, or 0 when it has none.
    int sceneLimit(const std::string& typeName) const {
        const auto found = sceneLimits_.find(typeName);
        return found == sceneLimits_.end() ? 0 : found->second;
    }

    // `name` is "Type.operation"; the action gets the component of that type.
    void registerAction(const std::string& name, Action action);
    // Null for an unknown name.
    const Action* action(const std::string& name) const;
    std::vector<std::string> actionNames() const;

    void registerAssetKind(const std::string& kind, AssetCheck check);
    // True when the kind has no check (nothing to verify) or the check finds the asset.
    bool assetExists(const std::string& kind, const std::string& contentDir, const std::string& name) const;

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, Action> actions_;
    std::map<std::string, AssetCheck> assetChecks_;
    std::map<std::string, int> sceneLimits_;
};

}  // namespace zeplara

// Inside a component class: names its type for content files.
// typeKey is a function-local static: one object per class in every build, unlike the
// address of a string literal, which differs between files when constants are not merged.
#define ZEPLARA_COMPONENT(ClassName)                                   \
public:                                                                \
    static constexpr const char* TYPE_NAME = #ClassName;               \
    const char* typeName() const override { return TYPE_NAME; }        \
    static const void* staticTypeKey() {                               \
        static const char key = 0;                                     \
        return &key;                                                   \
    }                                                                  \
    const void* typeKey() const override { return staticTypeKey(); }
