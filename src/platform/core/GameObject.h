#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Affine.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/ParentFrame.h"

namespace zeplara {

class Engine;

// An object of a scene: a node of the object tree with a transform and components. Owned by
// its parent (or by the engine for a root); reach it through handles when it may be destroyed.
class GameObject final {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    // Collision layer index (see the layer table in content/layers.json).
    int layer() const { return layer_; }
    void setLayer(int layer);

    // The object's own flag; the object runs only when it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInTree() const { return activeInTree_; }
    void setActive(bool active);
    bool destroyed() const { return destroyed_; }
    // True for the hidden objects that hold templates; they never run.
    bool isTemplate() const { return isTemplate_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // The child with that name, or a descendant for a path like "Balloons/Left"; null if none.
    GameObject* find(const std::string& path) const;
    // Slash-separated names from the root.
    std::string path() const;
    // Moves the object under `newParent` (null: a root), keeping its world pose.
    void setParent(GameObject* newParent);
    GameObject& root();

    // Transform. Local values are relative to the parent; world values compose through it.
    Vec3 localPosition() const { return localPosition_; }
    Vec3 localEulerAngles() const {
        settleTurn();
        return localEuler_;
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 position);
    void setLocalEulerAngles(Vec3 degrees);
    void setLocalScale(Vec3 scale);
    Vec3 position() const { return worldMatrix().translation(); }
    void setPosition(Vec3 position);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    // World scale as the product of the scales up the tree (sign of a mirror not included).
    Vec3 lossyScale() const;
    const Affine& worldMatrix() const;

    // Components, in the order they were added.
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInParent() const;  // this object first, then up the parents
    template <class T>
    T* getComponentInChildren() const;  // this object first, then depth first
    template <class T>
    std::vector<T*> getComponentsInChildren() const;
    // Adds a component at run time; its creation runs at once when the object is active.
    template <class T>
    T& addComponent();
    Component& addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Handle<GameObject> handle() { return Handle<GameObject>(this, life_); }
    Engine& engine() const { return *engine_; }
    bool surviveSceneLoads() const { return surviveLoads_; }
    // On a root: the engine's shape count when its tree last changed (see Engine::shapeCount).
    unsigned long long shapeStamp() const { return shapeStamp_; }

    // Engine-internal: physics pose write-back without teleporting the bodies.
    void setWorldPoseFromPhysics(Vec2 position, float angleDegrees, ParentFrame* frame = nullptr);
    // Engine-internal: the physics took in this object's script moves (or forgot them), so the
    // next one is told to its body and colliders again.
    void scriptMovesTaken() { movesTold_ = false; }

private:
    friend class Engine;
    friend class ContentLoader;
    void markTransformDirty(bool fromScript);
    // A turn set by setEulerAngles on an object that nothing watches moving and that has no
    // children is worked out only when something reads it (a picture's counter-turn every step,
    // read only when drawn), from what it was set under; a no-op when none is waiting.
    void settleTurn() const {
        if (turnWaiting_) settleWaitingTurn();
    }
    void settleWaitingTurn() const;
    // Whether this object's turn may wait at all (nothing to tell of it), then whether one set
    // under `up` with world scale `scale` may: only one that will work out to a sane angle.
    bool turnMayWait() const;
    static bool turnCanWaitUnder(const Affine& up, Vec3 scale);
    // The turn asked for, worked out at once under the parent's matrix `up`.
    void turnUnderNow(const Affine& up, Vec3 degrees, Vec3 scale);
    // The physics write-back for a child whose parent keeps its shape; false when it does not.
    bool setPoseUnderSimilarParent(Vec2 position, float angleDegrees, ParentFrame* frame);
    void refreshActiveInTree(bool parentActive);
    void notifyActive(bool active);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInTree_ = false;
    bool destroyed_ = false;
    bool isTemplate_ = false;
    bool surviveLoads_ = false;
    bool inScene_ = false;
    // Whether a component that watches script moves (a body, a collider) was ever added: most
    // objects (pictures, texts) have none, and their moves need tell no one.
    bool watched_ = false;
    // Whether every body and collider of the object has been told of a script move since the
    // physics last took them in: a script that scales and then turns an object tells them once.
    bool movesTold_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken life_;

    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    mutable Affine world_;
    mutable bool worldDirty_ = true;
    mutable TurnCache turn_;
    // What the parent's turn and scale were, the world scale and the turn asked for, when
    // setEulerAngles was called. `up` holds the parent's world matrix's a, b, d, e and z scale;
    // under a root, the root's own Euler degrees and scale instead, from which alone its
    // matrix's turn and scale come: that matrix is then made only if the turn is read (a
    // bubble's picture is counter-turned every step as the bubble grows).
    struct WaitingTurn {
        float up[6];
        Vec3 scale;
        float degreesZ;
        bool underRoot;
    };
    mutable bool turnWaiting_ = false;
    WaitingTurn waitingTurn_{};
    // Last, out of the way of what the steps read.
    unsigned long long shapeStamp_;
};

namespace detail {

// A final registered class is matched by its type key: far cheaper than a dynamic_cast in the
// lookups the game does every step.
template <class T>
concept ExactlyNamed = std::is_final_v<T> && requires { T::staticTypeKey(); };

template <class T>
T* asType(Component* component) {
    if constexpr (ExactlyNamed<T>) {
        return component->exactTypeKey() == T::staticTypeKey() ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

}  // namespace detail

template <class T>
T* GameObject::getComponent() const {
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (T* typed = detail::asType<T>(component.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (T* typed = detail::asType<T>(component.get())) out.push_back(typed);
    }
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* object = this; object; object = object->parent_) {
        if (T* found = object->getComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren() const {
    if (T* found = getComponent<T>()) return found;
    for (const auto& childObject : children_) {
        if (T* found = childObject->getComponentInChildren<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren() const {
    std::vector<T*> out = getComponents<T>();
    for (const auto& childObject : children_) {
        std::vector<T*> more = childObject->getComponentsInChildren<T>();
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T& GameObject::addComponent() {
    return static_cast<T&>(addComponent(std::make_unique<T>()));
}

template <class T>
ComponentRef<T>::ComponentRef()
    : AnyComponentRef([](GameObject& object) -> Component* { return object.getComponent<T>(); }) {}

}  // namespace zeplara
