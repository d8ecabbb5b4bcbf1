#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ClassWideState.h"
#include "app/Runner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/KeyValueStore.h"
#include "state/GameStatus.h"

namespace zeplara::testing {

// The shipped menu scenes run headless with a data folder of their own: a real save store that a
// test can fill before the run, the analytics file and the deployment settings file.
class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        data = std::filesystem::temp_directory_path() /
               ("zeplara-menus-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        resetClassWideState();
    }
    void TearDown() override {
        runner.reset();
        std::filesystem::remove_all(data);
    }

    // Writes keys into the store before any run has opened it.
    template <class Fill>
    void seed(Fill fill) {
        KeyValueStore saved(data / "save.db");
        fill(saved);
        saved.flush();
    }
    void deploymentSettings(const std::string& json) { std::ofstream(data / "settings.json") << json; }

    // A new run, as a new process would start it: the state in memory is the process's initial one.
    void start(const std::string& scene) {
        runner.reset();
        resetClassWideState();
        RunOptions options;
        options.contentDir = ZEPLARA_CONTENT_DIR;
        options.dataDir = data.string();
        options.scene = scene;
        runner = std::make_unique<HeadlessRunner>(options);
        ASSERT_TRUE(runner->start()) << runner->error();
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(runner->advance()) << runner->error();
    }
    // Clicks the button at `path` as a scripted click does, then lets a scene load happen.
    void click(const std::string& path) {
        std::string error;
        ASSERT_TRUE(clickScripted(engine(), path, error)) << error;
        frames(2);
    }
    Engine& engine() { return runner->engine(); }
    GameObject& object(const std::string& path) {
        GameObject* found = engine().findObject(path);
        EXPECT_NE(found, nullptr) << path;
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }
    template <class T>
    T& component(const std::string& path) {
        T* found = object(path).getComponent<T>();
        if (!found) throw std::runtime_error("no component on " + path);
        return *found;
    }
    bool shown(const std::string& path) {
        GameObject* found = engine().findObject(path);
        return found && found->activeInTree();
    }
    std::unique_ptr<KeyValueStore> onDisk() const { return std::make_unique<KeyValueStore>(data / "save.db"); }
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        std::ifstream in(data / "events.jsonl");
        std::string line;
        while (std::getline(in, line)) names.push_back(nlohmann::json::parse(line)["event"]);
        return names;
    }
    int played(const std::string& clip) {
        auto& backend = static_cast<RecordingAudioBackend&>(engine().service<AudioSystem>()->backend());
        return static_cast<int>(backend.playCount(clip));
    }

    std::filesystem::path data;
    std::unique_ptr<HeadlessRunner> runner;
};

}  // namespace zeplara::testing
