#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/core/Fields.h"
#include "platform/core/Handle.h"

namespace zeplara {

class Engine;
class GameObject;
class Collider;

// What a contact tells each side: the other collider's object, the other body's object (the
// same unless the collider sits on a child of its body) and the velocity of this side
// relative to the other at the moment they met.
struct Contact {
    Handle<GameObject> other;
    Handle<GameObject> otherBody;
    Handle<Collider> otherCollider;
    Handle<Collider> ownCollider;
    Vec2 relativeVelocity;
};

// A behaviour attached to an object. The engine calls the hooks below, each only if defined:
// creation once the object is first active, start before its first step or frame, one call per
// frame and per physics step while the object is active and the component enabled, and the
// contact and scene hooks.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The registered type name, as content files name it.
    virtual const char* typeName() const = 0;
    // One address per component class, for fast exact type checks.
    virtual const void* typeKey() const = 0;
    // typeKey() read once and kept: lookups ask it of every component they pass, each step.
    const void* exactTypeKey() const {
        if (!typeKey_) typeKey_ = typeKey();
        return typeKey_;
    }
    // Declares the fields content files may set and copies carry over.
    virtual void describe(Fields& fields) {}

    virtual void onCreate() {}
    virtual void onStart() {}
    // The defaults mark the component as having no handler, so the engine stops calling it.
    virtual void onFrame() { noFrameHook_ = true; }
    virtual void onStep() { noStepHook_ = true; }
    virtual void onContactBegin(const Contact& contact) {}
    virtual void onContactEnd(const Contact& contact) {}
    virtual void onTriggerEnter(const Contact& contact) {}
    virtual void onTriggerExit(const Contact& contact) {}
    // Called on surviving objects after a scene load, with the new scene's build index.
    virtual void onSceneLoaded(int buildIndex) {}
    // Called when the object becomes active or inactive in the tree, and on enable changes.
    virtual void onActiveChanged(bool activeInTree) {}
    // Called before the component is freed (scene unload, destroy).
    virtual void onDestroy() {}
    // Engine-internal: a script moved, turned or scaled the object or one of its parents. Only
    // called on a component that asked with watchTransform().
    virtual void transformChangedByScript() {}

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const { return *engine_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the tree.
    bool isActiveAndEnabled() const;
    bool created() const { return created_; }
    bool started() const { return started_; }
    // Destroyed, or to go at the end of this step or frame.
    bool destroyed() const { return destroyed_; }

    template <class T>
    Handle<T> handle() {
        return Handle<T>(static_cast<T*>(this), life_);
    }
    const LifeToken& life() const { return life_; }

protected:
    // For the few components that follow their object's transform (bodies, colliders): objects
    // move every step, and asking every other component would cost a call each time.
    void watchTransform() { watchesTransform_ = true; }
    // A component with nothing left to do in its steps leaves the engine's step list for good.
    void stopStepping() { noStepHook_ = true; }
    // gameObject().activeInTree() without reading the object, for what runs every step.
    bool objectActiveInTree() const { return objectActive_; }

private:
    friend class Engine;
    friend class GameObject;
    friend class ContentLoader;
    GameObject* object_ = nullptr;
    Engine* engine_ = nullptr;
    LifeToken life_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    // Its object's activeInTree(), kept here by the object: the engine asks it of every
    // component each step, and the object is one more cache line away.
    bool objectActive_ = false;
    bool noStepHook_ = false;
    bool noFrameHook_ = false;
    bool watchesTransform_ = false;
    unsigned long long order_ = 0;
    mutable const void* typeKey_ = nullptr;
};

}  // namespace zeplara
