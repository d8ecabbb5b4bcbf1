#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace zeplara {

class Physics;
class ContentLoader;

// A template file, held as a hidden object tree that copies are made from.
struct ObjectTemplate {
    std::string name;
    std::unique_ptr<GameObject> prototype;
};

struct SceneEntry {
    std::string name;
    std::string file;  // relative to the content folder
};

// The engine: owns the objects of the running scene, the templates, the clock, the physics
// world, the random source and the keyboard state, and runs frames and physics steps.
class Engine final {
public:
    // Reads content from `contentDir` (build list, layer table; templates as they are asked for).
    explicit Engine(std::string contentDir);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Reads the build list and the layer table. Returns false, with the reason logged and kept
    // in lastError(), when the content is bad.
    bool loadContent();
    const std::string& contentDir() const { return contentDir_; }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    int sceneIndex(const std::string& name) const;  // -1 when not in the build list
    const std::string& lastError() const { return lastError_; }

    // Scene loads take effect at the end of the current frame. An unknown name or index is
    // logged and the current scene stays.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    // Loads at once (outside a frame: start-up, tests). Returns false on failure.
    bool loadSceneNow(const std::string& name);
    bool loadSceneNow(int buildIndex);
    const std::string& activeSceneName() const { return activeSceneName_; }
    int activeSceneIndex() const { return activeSceneIndex_; }

    // A new empty object at run time (a root unless `parent` is given), active, created at once.
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    // Copies a template, or any object with its subtree, at a world position with no rotation.
    // Creation of the copy's components runs inside this call. Null if the template is empty.
    GameObject* instantiate(const ObjectTemplate* source, Vec3 position);
    GameObject* instantiate(const TemplateRef& source, Vec3 position) { return instantiate(source.target, position); }
    GameObject* instantiate(GameObject& source, Vec3 position);
    // Destruction happens at the end of the current step or frame, with the whole subtree.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // The object (a root) stays when other scenes load.
    void keepAcrossLoads(GameObject& object);
    // Loads content/templates/<name>.json once; null (and logged) when missing or bad.
    const ObjectTemplate* findTemplate(const std::string& name);

    std::vector<GameObject*> roots() const;
    // A path from the scene's roots ("LevelController/Canvas"); null if none.
    GameObject* findObject(const std::string& path) const;
    std::vector<GameObject*> findObjectsWithTag(const std::string& tag) const;
    // Every object of the scene in tree order (depth first).
    std::vector<GameObject*> allObjects() const;
    // Moves whenever the scene's tree may look different to a walk over it: an object made,
    // destroyed or moved under another parent, a component added or destroyed, a tag set. The
    // root of each change takes the new count as its `shapeStamp`. Never the same for two
    // engines, so a reader can keep what it found under a root until its stamp moves.
    unsigned long long shapeCount() const { return shapeCount_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Physics& physics() { return *physics_; }
    // Layer index by name from the layer table; -1 when unknown.
    int layerIndex(const std::string& name) const;
    const std::vector<std::string>& layerNames() const { return layerNames_; }

    // One frame: the physics steps its real time calls for, then the frame hooks, then deferred
    // destroys and a pending scene load. Returns the number of steps run.
    int runOneFrame(double realSeconds);
    // One physics step: starts, step hooks, constant forces, world step, events, destroys.
    void runStep();
    // Hooks that other layers (rendering, audio) run at fixed points of a frame.
    void setFrameObserver(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
    void setStepObserver(std::function<void()> afterStep) { afterStep_ = std::move(afterStep); }
    // Told of a scene about to replace the running one (its content read, the old scene still
    // there), before any object of it is made.
    void setSceneSwitchObserver(std::function<void(int buildIndex)> beforeSwitch) { beforeSwitch_ = std::move(beforeSwitch); }

    // Services owned by the app and reached through the engine; tests swap them.
    template <class T>
    void setService(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* service() const {
        auto found = services_.find(std::type_index(typeid(T)));
        return found == services_.end() ? nullptr : static_cast<T*>(found->second);
    }

    // Engine-internal, used by GameObject and the physics components.
    void objectTransformChanged(GameObject& object, bool fromScript);
    void componentAdded(Component& component);
    void activateTree(GameObject& object);
    // Something may have become able to start (an object turned active, a component enabled).
    void activityChanged() { ++activityEpoch_; }
    // `object`'s tree changed shape (see shapeCount).
    void shapeChanged(GameObject& object);

private:
    friend class ContentLoader;
    friend class GameObject;
    void create(Component& component);
    void runStarts();
    void flushDestroys();
    void applyPendingSceneLoad();
    bool switchScene(int buildIndex);
    void destroyNow(GameObject& object);
    void unloadScene();
    std::unique_ptr<GameObject> cloneTree(const GameObject& source, GameObject* parent);
    void createSubtree(GameObject& object);
    void collectCreation(GameObject& object, std::vector<Component*>& out);
    void runHooks(std::vector<Component*>& list, bool step);

    std::string contentDir_;
    std::string lastError_;
    std::vector<SceneEntry> buildList_;
    std::vector<std::string> layerNames_;
    std::string activeSceneName_;
    int activeSceneIndex_ = -1;
    std::optional<int> pendingScene_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::map<std::string, std::unique_ptr<ObjectTemplate>> templates_;
    // Created components in creation order, minus those found to have no such handler.
    std::vector<Component*> stepping_;
    std::vector<Component*> framing_;
    std::vector<Component*> pendingStart_;
    // Counts what may let a waiting component start (see runStarts).
    unsigned long long activityEpoch_ = 0;
    unsigned long long epochOfLastStarts_ = ~0ull;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    unsigned long long nextOrder_ = 1;
    unsigned long long shapeCount_;
    bool inStep_ = false;

    Time time_;
    Random random_;
    Input input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<ContentLoader> loader_;
    std::unordered_map<std::type_index, void*> services_;
    std::function<void()> afterFrame_;
    std::function<void()> afterStep_;
    std::function<void(int)> beforeSwitch_;
};

}  // namespace zeplara
