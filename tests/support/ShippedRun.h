#pragma once

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ClassWideState.h"
#include "app/GameRun.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/KeyValueStore.h"
#include "support/RecordedAudio.h"
#include "support/TempFolder.h"

namespace zeplara::testing {

// The options of a headless run of a shipped scene on a data folder.
inline RunOptions shippedRunOptions(const std::string& scene, const std::filesystem::path& data) {
    RunOptions options;
    options.contentDir = ZEPLARA_CONTENT_DIR;
    options.dataDir = data.string();
    options.scene = scene;
    return options;
}

// A shipped scene run headless, one physics step per frame, as the game runs it: a data folder
// of its own (a real save store, analytics file and settings file) and the class-wide state as a
// new process has it. Test fixtures take it as a second base beside their gtest one.
class ShippedRun {
public:
    explicit ShippedRun(const std::string& name = "run") : data(name) {
        Log::setThreshold(LogLevel::Error);
        resetClassWideState();
    }
    virtual ~ShippedRun() {
        // The scene goes before the folder its store writes into.
        runner.reset();
        resetClassWideState();
    }
    ShippedRun(const ShippedRun&) = delete;
    ShippedRun& operator=(const ShippedRun&) = delete;

    RunOptions options(const std::string& scene) const { return shippedRunOptions(scene, data); }
    // Loads a run; nothing has started yet, so a test can still set what a scene would. The
    // class-wide state is what the test and earlier runs left.
    void open(const RunOptions& run) {
        runner.reset();
        runner = std::make_unique<GameRun>(run);
        ASSERT_TRUE(runner->start()) << runner->error();
    }
    void open(const std::string& scene) { open(options(scene)); }
    // Loads a run as a new start of the game on this data folder finds it.
    void restart(const RunOptions& run) {
        runner.reset();
        resetClassWideState();
        open(run);
    }
    void restart(const std::string& scene) { restart(options(scene)); }
    // A new start of the game on this data folder, played through the run's step budget.
    void runThrough(const RunOptions& run) {
        restart(run);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(runner->play()) << runner->error();
    }

    // Back to a data folder no game has run on yet: the run is over, the folder emptied and the
    // class-wide state as a new process has it.
    void startOver() {
        runner.reset();
        data.empty();
        resetClassWideState();
    }

    // Frames of one physics step each; while the game is frozen a frame runs no step.
    void frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(runner->frame()) << runner->error();
    }
    // Runs frames until `done` holds, at most `limit`; returns the frames run, -1 if it never held.
    template <class Done>
    int framesUntil(Done done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (done()) return i;
        }
        return -1;
    }

    Engine& engine() { return runner->engine(); }
    nlohmann::json summary() const { return runner->summary(); }
    GameObject& object(const std::string& path) {
        GameObject* found = engine().findObject(path);
        if (!found) throw std::runtime_error("no object " + path + " in " + engine().activeSceneName());
        return *found;
    }
    bool shown(const std::string& path) {
        GameObject* found = engine().findObject(path);
        return found && found->activeInTree();
    }
    // The first live, active object's component of a kind; null when there is none.
    template <class T>
    T* first() {
        for (GameObject* object : engine().allObjects()) {
            if (object->destroyed() || !object->activeInTree()) continue;
            if (T* found = object->getComponent<T>()) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> found;
        for (GameObject* object : engine().allObjects()) {
            if (object->destroyed() || !object->activeInTree()) continue;
            if (T* component = object->getComponent<T>()) found.push_back(component);
        }
        return found;
    }
    // Clicks the UI element at `path` as a scripted click does; the click acts in the next frame.
    void clickAt(const std::string& path) {
        std::string error;
        ASSERT_TRUE(clickScripted(engine(), path, error)) << error;
    }

    KeyValueStore& store() { return *engine().service<KeyValueStore>(); }
    // What another reader of the save file sees: only what was flushed.
    std::unique_ptr<KeyValueStore> onDisk() const { return std::make_unique<KeyValueStore>(data / "save.db"); }
    // Writes keys into the save store before a run, as an earlier run would have left them.
    template <class Fill>
    void seed(Fill fill) {
        KeyValueStore saved(data / "save.db");
        fill(saved);
        saved.flush();
    }
    // Analytics events sent so far, oldest first.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        std::ifstream in(data / "events.jsonl");
        std::string line;
        while (std::getline(in, line)) names.push_back(nlohmann::json::parse(line)["event"]);
        return names;
    }
    RecordingAudioBackend& recorded() { return recordingOf(*engine().service<AudioSystem>()); }
    // How often a clip has been started.
    int played(const std::string& clip) { return static_cast<int>(recorded().playCount(clip)); }

    TempFolder data;
    std::unique_ptr<GameRun> runner;
};

}  // namespace zeplara::testing
