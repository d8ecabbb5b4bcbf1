#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ClassWideState.h"
#include "app/Runner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/KeyValueStore.h"
#include "state/GameStatus.h"

namespace zeplara::testing {

// A headless run of the shipped menus on a data folder of its own, whose store a test can fill
// before the run starts.
class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        Log::setThreshold(LogLevel::Error);
        data = std::filesystem::temp_directory_path() /
               ("zeplara-menus-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        resetClassWideState();
    }
    void TearDown() override {
        runner.reset();
        std::filesystem::remove_all(data);
        resetClassWideState();
    }

    // Writes keys into the save store before a run, as an earlier run would have left them.
    void seed(const std::function<void(KeyValueStore&)>& write) {
        KeyValueStore saved(data / "save.db");
        write(saved);
        saved.flush();
    }
    // A player who has played: the tutorial seen, `money` to spend, level 1 owned.
    void seedPlayer(int money) {
        seed([money](KeyValueStore& kv) {
            kv.setInt("moneyAmount", money);
            kv.setInt("unlockedLevels0", 1);
            kv.setInt("tutorialWasPlayed", 1);
            kv.setFloat("gameSpeed", 1.0f);
            kv.setInt("gameDifficulty", 1);
            // A returning player has seen the screens' own tips, which would pause them.
            for (int hint : {2, 3, 4}) kv.setInt("shownHints" + std::to_string(hint), 1);
        });
    }

    void open(const std::string& scene) {
        runner.reset();
        RunOptions options;
        options.contentDir = ZEPLARA_CONTENT_DIR;
        options.dataDir = data.string();
        options.scene = scene;
        runner = std::make_unique<HeadlessRunner>(options);
        ASSERT_TRUE(runner->start()) << runner->error();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(runner->advance()) << runner->error();
    }
    Engine& engine() { return runner->engine(); }
    GameObject& object(const std::string& path) {
        GameObject* found = engine().findObject(path);
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }
    bool shown(const std::string& path) {
        GameObject* found = engine().findObject(path);
        return found && found->activeInTree();
    }
    KeyValueStore& store() { return *engine().service<KeyValueStore>(); }
    std::unique_ptr<KeyValueStore> onDisk() const { return std::make_unique<KeyValueStore>(data / "save.db"); }

    nlohmann::json summary() const { return runner->summary(); }
    // The pressable button whose drawn text is `text`; null json when there is none.
    nlohmann::json buttonWithText(const std::string& text) const {
        const nlohmann::json all = summary();
        for (const auto& button : all["buttons"]) {
            if (button["text"] == text) return button;
        }
        return nullptr;
    }
    // Clicks the button drawn with `text`, as a bot reading the summary would, then lets the
    // engine run the frame that applies it.
    void clickText(const std::string& text) {
        const nlohmann::json button = buttonWithText(text);
        ASSERT_FALSE(button.is_null()) << "no button '" << text << "' in " << summary()["buttons"].dump();
        std::string error;
        ASSERT_TRUE(clickScripted(engine(), button["path"], error)) << error;
        frames(1);
    }
    // Analytics events sent so far, oldest first.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        std::ifstream in(data / "events.jsonl");
        std::string line;
        while (std::getline(in, line)) names.push_back(nlohmann::json::parse(line)["event"]);
        return names;
    }
    // How often a clip has been started.
    int played(const std::string& clip) {
        auto& backend = static_cast<RecordingAudioBackend&>(engine().service<AudioSystem>()->backend());
        return static_cast<int>(backend.playCount(clip));
    }
    void pressEscape() {
        engine().input().keyDown(Key::Escape);
        frames(1);
        engine().input().keyUp(Key::Escape);
        frames(1);
    }

    std::filesystem::path data;
    std::unique_ptr<HeadlessRunner> runner;
};

}  // namespace zeplara::testing
