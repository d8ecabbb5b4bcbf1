/*
 * Owns the object tree and drives it: switches scenes, copies objects, and runs steps and frames
 * over the components. A component enters through create(), which lists it in stepping_, framing_
 * and pendingStart_; it gets onStart once it is active and enabled, and only then its step and
 * frame hooks. destroy() only marks and queues; flushDestroys() later calls onDestroy, cleans the
 * lists of raw pointers and frees the memory, in that order. loadScene() likewise leaves its
 * request in pendingScene_ until the end of the frame, while loadSceneNow() switches before it
 * returns.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/FieldCopy.h"
#include "platform/core/Physics.h"
#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/core/Registry.h"

namespace zeplara {
namespace {

// Each engine counts its tree's changes from a start of its own, far from any other's.
unsigned long long firstShapeCount() {
    // The first engine starts at 1 << 40 (1099511627776) and the second at 2 << 40, so their
    // numbers could meet only after about a million million changes in one engine. The counter is
    // atomic, so engines made on different threads still get different starts.
    static std::atomic<unsigned long long> engines{0};
    return (engines.fetch_add(1) + 1) << 40;
}

}  // namespace

Engine::Engine(std::string contentDir)
    : contentDir_(std::move(contentDir)),
      shapeCount_(firstShapeCount()),
      physics_(std::make_unique<Physics>(*this)),
      loader_(std::make_unique<ContentLoader>(*this)) {}

Engine::~Engine() {
    // Every object goes, survivors too, then the templates (they hold no live physics).
    std::vector<Handle<GameObject>> rest;
    for (auto& rootObject : roots_) rest.push_back(rootObject->handle());
    for (auto& handle : rest) {
        if (GameObject* object = handle.get()) destroy(*object);
    }
    // Must run here, while physics_ still exists: a joint's onDestroy, for one, takes it out of
    // the physics world.
    flushDestroys();
    templates_.clear();
}

bool Engine::loadContent() {
    std::string error;
    // The layer table is not read once the build list has failed, so the error kept is that of the
    // first failure.
    if (!loader_->loadBuildList(buildList_, error) || !loader_->loadLayers(layerNames_, error)) {
        lastError_ = error;
        Log::error(error);
        return false;
    }
    return true;
}

// Gives -1 for an unknown name; if two entries share a name, the first one wins.
int Engine::sceneIndex(const std::string& name) const {
    for (size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int Engine::layerIndex(const std::string& name) const {
    for (size_t i = 0; i < layerNames_.size(); ++i) {
        if (layerNames_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// Only notes the request, so a component may call it from its own hook without being destroyed
// under it. A later request in the same frame replaces an earlier one, while an unknown name
// leaves the earlier one standing.
void Engine::loadScene(const std::string& name) {
    const int index = sceneIndex(name);
    if (index < 0) {
        Log::error("Scene '" + printableText(name, 100) + "' is not in the build list; staying in '" + printableText(activeSceneName_, 100) + "'");
        return;
    }
    pendingScene_ = index;
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error("Scene index " + std::to_string(buildIndex) + " is not in the build list; staying in '" +
                   printableText(activeSceneName_, 100) + "'");
        return;
    }
    pendingScene_ = buildIndex;
}

bool Engine::loadSceneNow(const std::string& name) {
    const int index = sceneIndex(name);
    if (index < 0) {
        lastError_ = "Scene '" + printableText(name, 100) + "' is not in the build list (" + printablePath(contentDir_ + "/build.json") + ")";
        Log::error(lastError_);
        return false;
    }
    return switchScene(index);
}

bool Engine::loadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        lastError_ = "Scene index " + std::to_string(buildIndex) + " is not in the build list (" + printablePath(contentDir_ + "/build.json") + ")";
        Log::error(lastError_);
        return false;
    }
    return switchScene(buildIndex);
}

// The new scene is built completely in `staged` before the old one is touched, so a failed load
// returns with the running scene as it was. beforeSwitch_ is called only after that success, with
// the old objects still in place.
bool Engine::switchScene(int buildIndex) {
    const SceneEntry& entry = buildList_[static_cast<size_t>(buildIndex)];
    std::vector<std::unique_ptr<GameObject>> staged;
    std::string error;
    if (!loader_->loadScene(entry, staged, error)) {
        lastError_ = error;
        Log::error("Scene '" + printableText(entry.name, 100) + "' not loaded: " + error);
        return false;
    }
    if (beforeSwitch_) beforeSwitch_(buildIndex);
    unloadScene();
    // At this point roots_ holds only what outlived the unload. It is noted before the new roots
    // join, because only these objects are told of the load, and by handle, because the creation
    // below may destroy some of them.
    std::vector<Handle<GameObject>> survivors;
    for (auto& rootObject : roots_) survivors.push_back(rootObject->handle());
    activeSceneName_ = entry.name;
    activeSceneIndex_ = buildIndex;
    std::vector<GameObject*> fresh;
    // Every new root joins the tree before the first onCreate runs, so a component can find
    // objects of its scene whose own creation comes later.
    for (auto& object : staged) {
        object->inScene_ = true;
        object->refreshActiveInTree(true);
        fresh.push_back(object.get());
        roots_.push_back(std::move(object));
    }
    for (GameObject* object : fresh) shapeChanged(*object);
    std::vector<Component*> creation;
    // The components are gathered first because an onCreate may add components or objects, which
    // would upset a walk over the same lists.
    for (GameObject* object : fresh) collectCreation(*object, creation);
    for (Component* component : creation) {
        // An earlier onCreate may have destroyed the object or, by activating it, already created
        // this component. The pointer can still be read, as destroyed objects keep their memory
        // until a flush.
        if (component->gameObject().destroyed() || component->created_) continue;
        create(*component);
    }
    for (auto& handle : survivors) {
        GameObject* object = handle.get();
        if (!object || object->destroyed()) continue;
        for (Component* component : object->getComponentsInChildren<Component>()) {
            if (component->created_) component->onSceneLoaded(buildIndex);
        }
    }
    return true;
}

// Flushes at once instead of waiting for the end of the step, so the old scene's onDestroy calls
// are over before switchScene() creates the new components.
void Engine::unloadScene() {
    std::vector<Handle<GameObject>> leaving;
    for (auto& rootObject : roots_) {
        if (!rootObject->surviveLoads_) leaving.push_back(rootObject->handle());
    }
    for (auto& handle : leaving) {
        if (GameObject* object = handle.get()) destroy(*object);
    }
    flushDestroys();
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return c->destroyed_; }),
                        pendingStart_.end());
}

void Engine::applyPendingSceneLoad() {
    if (!pendingScene_) return;
    const int index = *pendingScene_;
    // Cleared before the switch, so a scene requested from an onCreate of the new scene stays
    // pending for the next frame.
    pendingScene_.reset();
    switchScene(index);
}

// The new object has no components, so there is nothing to create yet; those added later come in
// through componentAdded(). The tree owns the object, and the returned reference ends with the
// flush after its destroy().
GameObject& Engine::createObject(const std::string& name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, name);
    GameObject& made = *object;
    made.parent_ = parent;
    made.inScene_ = true;
    if (parent) {
        parent->settleTurn();
        made.isTemplate_ = parent->isTemplate_;
        parent->children_.push_back(std::move(object));
        made.refreshActiveInTree(parent->activeInTree_);
    } else {
        roots_.push_back(std::move(object));
        made.refreshActiveInTree(true);
    }
    shapeChanged(made);
    return made;
}

GameObject* Engine::instantiate(const ObjectTemplate* source, Vec3 position) {
    if (!source || !source->prototype) return nullptr;
    return instantiate(*source->prototype, position);
}

// The copy becomes a root, so `position` is a place in the world. The source's own position and
// rotation are dropped, its scale is kept. Components are created last, when the copy is linked,
// placed and has its references remapped, so that onCreate meets a finished object.
GameObject* Engine::instantiate(GameObject& source, Vec3 position) {
    std::unique_ptr<GameObject> copy = cloneTree(source, nullptr);
    GameObject& made = *copy;
    made.localPosition_ = position;
    made.localEuler_ = {};
    made.markTransformDirty(false);
    made.inScene_ = true;
    roots_.push_back(std::move(copy));
    shapeChanged(made);
    made.refreshActiveInTree(true);
    // An inactive copy gets no onCreate here; its components wait for a later activateTree().
    if (made.activeInTree_) activateTree(made);
    return &made;
}

// Copies in two passes: first the objects, components and field values, noting in the maps which
// copy belongs to which source, then the references. No onCreate runs here, and linking the result
// into a tree is left to the caller.
std::unique_ptr<GameObject> Engine::cloneTree(const GameObject& source, GameObject* parent) {
    std::unordered_map<const GameObject*, GameObject*> objectMap;
    std::unordered_map<const Component*, Component*> componentMap;
    std::vector<Component*> made;

    std::function<std::unique_ptr<GameObject>(const GameObject&, GameObject*)> copyNode =
        [&](const GameObject& from, GameObject* into) {
            from.settleTurn();
            auto object = std::make_unique<GameObject>(*this, from.name_);
            object->tag_ = from.tag_;
            object->layer_ = from.layer_;
            object->activeSelf_ = from.activeSelf_;
            object->localPosition_ = from.localPosition_;
            object->localEuler_ = from.localEuler_;
            object->localScale_ = from.localScale_;
            object->parent_ = into;
            objectMap[&from] = object.get();
            for (const auto& component : from.components_) {
                if (component->destroyed_) continue;
                std::unique_ptr<Component> copy = Registry::instance().create(component->typeName());
                // A type the registry cannot make costs only that component; the rest of the tree
                // is still copied.
                if (!copy) {
                    Log::error(std::string("Cannot copy component '") + component->typeName() + "' of '" +
                               from.path() + "': type not registered");
                    continue;
                }
                copy->object_ = object.get();
                copy->objectActive_ = object->activeInTree_;
                copy->engine_ = this;
                copy->enabled_ = component->enabled_;
                copyFields(*component, *copy);
                componentMap[component.get()] = copy.get();
                made.push_back(copy.get());
                object->watched_ |= copy->watchesTransform_;
                object->components_.push_back(std::move(copy));
            }
            for (const auto& childObject : from.children_) {
                if (childObject->destroyed_) continue;
                object->children_.push_back(copyNode(*childObject, object.get()));
            }
            return object;
        };
    std::unique_ptr<GameObject> rootCopy = copyNode(source, parent);
    // Has to wait for the whole walk: if a component of A refers to A's child B, B has no copy yet
    // while A's fields are copied. The maps hold only objects and components from inside the
    // source tree.
    for (Component* component : made) remapReferences(*component, objectMap, componentMap);
    return rootCopy;
}

// Marks the whole tree at once, so searches and hook passes skip it from now on, although the
// memory stays until flushDestroys(). A second call on the object, or on anything below it, does
// nothing.
void Engine::destroy(GameObject& object) {
    if (object.destroyed_) return;
    shapeChanged(object);
    std::function<void(GameObject&)> mark = [&](GameObject& node) {
        node.destroyed_ = true;
        for (auto& component : node.components_) component->destroyed_ = true;
        for (auto& childObject : node.children_) mark(*childObject);
    };
    mark(object);
    destroyQueue_.push_back(&object);
    // Handles to the object must still find it until the flush, so keep it in the tree.
}

void Engine::destroy(Component& component) {
    if (component.destroyed_) return;
    shapeChanged(component.gameObject());
    component.destroyed_ = true;
    componentDestroyQueue_.push_back(&component);
}

// The number goes on the root and only grows, so a change anywhere in a tree shows as a new stamp
// at its top.
void Engine::shapeChanged(GameObject& object) { object.root().shapeStamp_ = ++shapeCount_; }

// unloadScene() looks at roots alone, so keeping a child keeps the whole tree it belongs to.
void Engine::keepAcrossLoads(GameObject& object) { object.root().surviveLoads_ = true; }

// Loads on first use and then answers from templates_. A failure is not remembered, so the next
// call tries the file again. The engine keeps ownership of the result.
const ObjectTemplate* Engine::findTemplate(const std::string& name) {
    auto found = templates_.find(name);
    if (found != templates_.end()) return found->second.get();
    std::string error;
    std::unique_ptr<ObjectTemplate> loaded = loader_->loadTemplate(name, error);
    if (!loaded) {
        lastError_ = error;
        Log::error(error);
        return nullptr;
    }
    const ObjectTemplate* result = loaded.get();
    templates_[name] = std::move(loaded);
    return result;
}

std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> out;
    for (const auto& rootObject : roots_) {
        if (!rootObject->destroyed_) out.push_back(rootObject.get());
    }
    return out;
}

// For "Stage/Lamp/Glow" the root must be named "Stage", and "Lamp/Glow" is looked up below it.
// Roots may share a name: when one lacks the rest of the path, the next is tried.
GameObject* Engine::findObject(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const auto& rootObject : roots_) {
        if (rootObject->name_ != head || rootObject->destroyed_) continue;
        if (slash == std::string::npos) return rootObject.get();
        if (GameObject* found = rootObject->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Lists a parent before its children. Inactive objects are included; a destroyed one is left out
// with everything below it.
std::vector<GameObject*> Engine::allObjects() const {
    std::vector<GameObject*> out;
    std::function<void(GameObject&)> walk = [&](GameObject& node) {
        if (node.destroyed_) return;
        out.push_back(&node);
        for (auto& childObject : node.children_) walk(*childObject);
    };
    for (const auto& rootObject : roots_) walk(*rootObject);
    return out;
}

std::vector<GameObject*> Engine::findObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (GameObject* object : allObjects()) {
        if (object->tag_ == tag && object->activeInTree_) out.push_back(object);
    }
    return out;
}

// An object's components come before those of its children, which sets the order of the onCreate
// calls. An inactive object ends the walk down its branch, leaving its components for
// activateTree().
void Engine::collectCreation(GameObject& object, std::vector<Component*>& out) {
    if (!object.activeInTree_) return;
    for (auto& component : object.components_) {
        if (!component->created_) out.push_back(component.get());
    }
    for (auto& childObject : object.children_) collectCreation(*childObject, out);
}

// created_ is set before onCreate runs, so a nested activateTree() cannot create the component a
// second time. Being listed does not run its hooks yet: runHooks() passes over it until
// runStarts() has set started_.
void Engine::create(Component& component) {
    component.created_ = true;
    // A new body or collider hears of the object's next move, told or not to the others.
    if (component.watchesTransform_) component.gameObject().scriptMovesTaken();
    component.order_ = nextOrder_++;
    stepping_.push_back(&component);
    framing_.push_back(&component);
    pendingStart_.push_back(&component);
    activityChanged();
    component.onCreate();
}

void Engine::componentAdded(Component& component) {
    if (!component.gameObject().activeInTree() || component.created_) return;
    create(component);
}

// Components created earlier are told of the change, and the others go through create(). Both
// lists are filled before the first call, since the calls may alter the tree being walked.
void Engine::activateTree(GameObject& object) {
    std::vector<Component*> fresh;
    std::vector<Handle<Component>> woken;
    std::function<void(GameObject&)> walk = [&](GameObject& node) {
        if (!node.activeInTree_) return;
        for (auto& component : node.components_) {
            if (component->destroyed_) continue;
            if (component->created_) woken.push_back(Handle<Component>(component.get(), component->life_));
            else fresh.push_back(component.get());
        }
        for (auto& childObject : node.children_) walk(*childObject);
    };
    walk(object);
    for (auto& handle : woken) {
        Component* component = handle.get();
        // An earlier callback may have destroyed this component or switched its object off again,
        // so both are checked anew. A disabled component is called with false.
        if (component && !component->destroyed_ && component->gameObject().activeInTree()) {
            component->onActiveChanged(component->enabled_);
        }
    }
    for (Component* component : fresh) {
        if (component->gameObject().destroyed() || component->created_) continue;
        create(*component);
    }
}

// Passes on only moves made by a script, and only to watching components of this very object; its
// children are not visited here.
void Engine::objectTransformChanged(GameObject& object, bool fromScript) {
    if (!fromScript) return;
    for (auto& component : object.components_) {
        if (component->watchesTransform_ && component->created_ && !component->destroyed_) {
            component->transformChangedByScript();
        }
    }
}

void Engine::runStarts() {
    // Components that cannot start yet (disabled, or on an inactive object) wait in the list:
    // it is looked at again only once something changed, the epoch taken before the pass so
    // that what the starts themselves change is looked at on the next one.
    if (pendingStart_.empty() || activityEpoch_ == epochOfLastStarts_) return;
    epochOfLastStarts_ = activityEpoch_;
    // Starting may create more components; those start on the next pass.
    std::vector<Component*> waiting;
    std::vector<Component*> batch;
    // Swapped out because an onStart may create components, and create() pushes onto
    // pendingStart_, which could move the vector under the loop.
    batch.swap(pendingStart_);
    for (Component* component : batch) {
        if (component->destroyed_) continue;
        if (!component->isActiveAndEnabled()) {
            waiting.push_back(component);
            continue;
        }
        component->started_ = true;
        component->onStart();
    }
    // Components still waiting go ahead of those created during this pass, so the older ones are
    // tried first next time.
    waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.swap(waiting);
}

// Starts come before the hooks, so a component created in the last step can take part in this one.
// The flush comes after dispatchEvents(), so what a hook or an event destroys is still in memory
// while the events are handed out.
void Engine::runStep() {
    inStep_ = true;
    runStarts();
    runHooks(stepping_, true);
    physics_->step(static_cast<float>(Time::STEP_SECONDS));
    physics_->dispatchEvents();
    flushDestroys();
    time_.countStep();
    if (afterStep_) afterStep_();
    inStep_ = false;
}

void Engine::runHooks(std::vector<Component*>& list, bool step) {
    // Components added while this runs wait for the next pass: only the first `count` run.
    const size_t count = list.size();
    bool sawHookless = false;
    // Goes by index because a hook may create components and so make the list grow and move.
    for (size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        // Checked just before each call, so a hook that destroys or disables a component stops it
        // within the same pass.
        if (component->destroyed_ || !component->started_ || !component->enabled_ || !component->objectActive_) {
            continue;
        }
        if (step) {
            component->onStep();
            sawHookless |= component->noStepHook_;
        } else {
            component->onFrame();
            sawHookless |= component->noFrameHook_;
        }
    }
    // The flags are read after the call, so a component is called at least once before it is
    // dropped. It leaves only this list: one without a step hook still gets its frames.
    if (!sawHookless) return;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [step](Component* c) { return step ? c->noStepHook_ : c->noFrameHook_; }),
               list.end());
}

int Engine::runOneFrame(double realSeconds) {
    const int steps = time_.beginFrame(realSeconds);
    for (int i = 0; i < steps; ++i) runStep();
    // Starts what the last step created, or what is waiting in a frame without steps, so that it
    // can already have its onFrame in this frame.
    runStarts();
    runHooks(framing_, false);
    flushDestroys();
    // Done outside the hook passes, so no step or frame hook is running in the old scene when its
    // objects are freed.
    applyPendingSceneLoad();
    if (afterFrame_) afterFrame_();
    input_.endFrame();
    time_.endFrame();
    return steps;
}

void Engine::flushDestroys() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    std::vector<GameObject*> objects;
    // Both queues are emptied first, so a destroy() called from an onDestroy below is queued for
    // the next flush and leaves the lists in use alone.
    objects.swap(destroyQueue_);
    std::vector<Component*> components;
    components.swap(componentDestroyQueue_);

    // Skip objects whose ancestor goes too: the ancestor takes them with it.
    std::vector<GameObject*> tops;
    for (GameObject* object : objects) {
        bool underAnother = false;
        // A child destroyed before its parent leaves both in the queue. Erasing the parent frees
        // the child too, so handling the child again would touch freed memory.
        for (GameObject* up = object->parent_; up; up = up->parent_) {
            if (std::find(objects.begin(), objects.end(), up) != objects.end()) underAnother = true;
        }
        if (!underAnother) tops.push_back(object);
    }
    // The onDestroy calls for all the trees run before any of them is freed, a parent's before its
    // children's. Each component's handles end right after its own call.
    std::function<void(GameObject&)> farewell = [&](GameObject& node) {
        for (auto& component : node.components_) {
            if (component->created_) component->onDestroy();
            component->life_.end();
        }
        for (auto& childObject : node.children_) farewell(*childObject);
        node.life_.end();
    };
    for (GameObject* object : tops) farewell(*object);
    for (Component* component : components) {
        if (component->object_->destroyed_) continue;  // went with its object
        if (component->created_) component->onDestroy();
        component->life_.end();
    }
    auto gone = [](Component* c) { return c->destroyed_; };
    // These lists hold raw pointers, so they must be cleaned before the owners let go of the
    // components below.
    stepping_.erase(std::remove_if(stepping_.begin(), stepping_.end(), gone), stepping_.end());
    framing_.erase(std::remove_if(framing_.begin(), framing_.end(), gone), framing_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone), pendingStart_.end());

    // Comes before the objects are erased, because it reads the owner's flag and that owner may be
    // about to go.
    for (Component* component : components) {
        GameObject* owner = component->object_;
        if (owner->destroyed_) continue;
        auto& list = owner->components_;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [component](const std::unique_ptr<Component>& c) { return c.get() == component; }),
                   list.end());
    }
    // Erasing the one owning pointer frees the object with its components and everything under it.
    for (GameObject* object : tops) {
        auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [object](const std::unique_ptr<GameObject>& o) { return o.get() == object; }),
                       siblings.end());
    }
}

}  // namespace zeplara
