#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Handle.h"

namespace zeplara {

class GameObject;
class Component;
struct ObjectTemplate;

// A reference to an object of the same scene (or of the same template, inside a template).
using ObjectRef = Handle<GameObject>;

// A reference to a component of a given type on an object of the same scene.
class AnyComponentRef {
public:
    using Finder = Component* (*)(GameObject&);
    explicit AnyComponentRef(Finder finder) : finder_(finder) {}
    Component* getAny() const { return target_.get(); }
    // Points at the first component of the reference's type on `object`; false if none.
    bool bindTo(GameObject* object);
    void bindComponent(Component* component);
    Finder finder() const { return finder_; }
    GameObject* objectOf() const;

protected:
    Finder finder_;
    Handle<Component> target_;
};

template <class T>
class ComponentRef final : public AnyComponentRef {
public:
    ComponentRef();
    T* get() const { return static_cast<T*>(getAny()); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

// A template named in content: "Balloon" names content/templates/Balloon.json. Resolved when
// the content is loaded; empty if the name was empty.
struct TemplateRef {
    std::string name;
    const ObjectTemplate* target = nullptr;
    explicit operator bool() const { return target != nullptr; }
};

// The name of an asset of another subsystem (a sprite, a clip, an animator); each kind has a
// checker registered by its subsystem, so bad names fail at load time.
struct AssetRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

// An enum stored as its name in content.
struct EnumField {
    int* value;
    std::vector<std::pair<std::string, int>> names;
};

using FieldTarget = std::variant<int*, float*, bool*, std::string*, Vec2*, Vec3*, Color*, ObjectRef*,
                                 AnyComponentRef*, TemplateRef*, EnumField, std::vector<int>*,
                                 std::vector<float>*, std::vector<std::string>*, std::vector<Vec2>*,
                                 std::vector<Vec3>*, std::vector<Color>*, std::vector<ObjectRef>*,
                                 std::vector<TemplateRef>*, AssetRef*, std::vector<AssetRef>*>;

// The values a number field (or each part of a vector field) may take; content outside it is
// refused at load.
struct FieldRange {
    float min = 0.0f;
    float max = 0.0f;
    bool contains(float value) const { return value >= min && value <= max; }
};

struct FieldEntry {
    std::string name;
    FieldTarget target;
    std::string assetKind;  // for asset references only
    std::optional<FieldRange> range = std::nullopt;
};

// What a component declares about its data: every field that content can set and that a copy
// carries over. Filled by Component::describe.
class Fields final {
public:
    template <class T>
    Fields& add(const char* name, T& value) {
        entries_.push_back({name, FieldTarget(&value), {}});
        return *this;
    }
    template <class T>
    Fields& add(const char* name, ComponentRef<T>& value) {
        entries_.push_back({name, FieldTarget(static_cast<AnyComponentRef*>(&value)), {}});
        return *this;
    }
    // Bools in arrays are held as ints (0 or 1) so the array can be shared by reference.
    template <class E>
    Fields& addEnum(const char* name, E& value, std::vector<std::pair<std::string, int>> names) {
        static_assert(sizeof(E) == sizeof(int));
        entries_.push_back({name, FieldTarget(EnumField{reinterpret_cast<int*>(&value), std::move(names)}), {}});
        return *this;
    }
    Fields& addAsset(const char* name, const char* kind, AssetRef& value) {
        entries_.push_back({name, FieldTarget(&value), kind});
        return *this;
    }
    Fields& addAssets(const char* name, const char* kind, std::vector<AssetRef>& value) {
        entries_.push_back({name, FieldTarget(&value), kind});
        return *this;
    }

    // Limits the field added last (a number, or every part of a vector or a list of them).
    Fields& range(FieldRange limits) {
        if (!entries_.empty()) entries_.back().range = limits;
        return *this;
    }

    const std::vector<FieldEntry>& entries() const { return entries_; }
    const FieldEntry* find(const std::string& name) const;

private:
    std::vector<FieldEntry> entries_;
};

}  // namespace zeplara
