#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace zeplara {

// Maps the type names used in content files to component classes, and asset kinds ("sprite",
// "clip", ...) to the checks that tell whether a named asset exists.
class Registry final {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using AssetCheck = std::function<bool(const std::string& contentDir, const std::string& name)>;

    static Registry& instance();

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

    void registerAssetKind(const std::string& kind, AssetCheck check);
    // True when the kind has no check (nothing to verify) or the check finds the asset.
    bool assetExists(const std::string& kind, const std::string& contentDir, const std::string& name) const;

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, AssetCheck> assetChecks_;
    std::map<std::string, int> sceneLimits_;
};

template <class T>
struct ComponentRegistrar {
    ComponentRegistrar() {
        Registry::instance().registerComponent(T::TYPE_NAME, [] { return std::make_unique<T>(); });
    }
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

// In the component's .cpp file: makes the type known to content files.
#define ZEPLARA_REGISTER_COMPONENT(ClassName) \
    static const ::zeplara::ComponentRegistrar<ClassName> registrar_##ClassName{};

// Instead of ZEPLARA_REGISTER_COMPONENT for a type that makes objects as it runs: a scene or a
// template holds at most `limit` of it.
#define ZEPLARA_REGISTER_LIMITED_COMPONENT(ClassName, limit)                              \
    static const ::zeplara::ComponentRegistrar<ClassName> registrar_##ClassName{};      \
    static const bool limited_##ClassName = [] {                                        \
        ::zeplara::Registry::instance().limitPerScene(ClassName::TYPE_NAME, (limit));   \
        return true;                                                                    \
    }();
