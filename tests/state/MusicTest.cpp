#include <gtest/gtest.h>

#include <filesystem>

#include "app/ClassWideState.h"
#include "app/Runner.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "sound/Music.h"
#include "state/GameStatus.h"

namespace zeplara {
namespace {

class MusicFlow : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() / ("zeplara-music-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        resetClassWideState();
        RunOptions options;
        options.contentDir = ZEPLARA_CONTENT_DIR;
        options.dataDir = data.string();
        options.scene = "TitleScene";
        runner = std::make_unique<HeadlessRunner>(options);
        ASSERT_TRUE(runner->start()) << runner->error();
        frames(2);
    }
    void TearDown() override {
        runner.reset();
        std::filesystem::remove_all(data);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(runner->advance());
    }
    void go(int buildIndex) {
        runner->engine().loadScene(buildIndex);
        frames(2);
    }
    const RecordingAudioBackend& recorded() {
        return static_cast<RecordingAudioBackend&>(runner->engine().service<AudioSystem>()->backend());
    }
    // The tracks started so far, in order.
    std::vector<std::string> started() {
        std::vector<std::string> clips;
        for (const auto& play : recorded().plays()) clips.push_back(play.clip);
        return clips;
    }

    std::filesystem::path data;
    std::unique_ptr<HeadlessRunner> runner;
};

TEST_F(MusicFlow, OneTrackRunsOnThroughTheMenusAndLevelsSwitchIt) {
    ASSERT_NE(Music::Instance(), nullptr);
    const GameObject* player = &Music::Instance()->gameObject();
    EXPECT_EQ(started(), std::vector<std::string>{"bonus"});
    for (int menu : {1, 2, 3, 0, 19, 16}) go(menu);  // menus, the tutorial and level 13 share it
    EXPECT_EQ(started(), std::vector<std::string>{"bonus"});
    EXPECT_EQ(&Music::Instance()->gameObject(), player);  // copies in later scenes removed themselves
    int musicObjects = 0;
    for (GameObject* object : runner->engine().allObjects()) musicObjects += object->getComponent<Music>() ? 1 : 0;
    EXPECT_EQ(musicObjects, 1);

    go(8);  // level 5
    go(8);  // restarting keeps the track
    go(1);
    go(8);
    EXPECT_EQ(started(), (std::vector<std::string>{"bonus", "battle1", "bonus", "battle1"}));
    EXPECT_TRUE(Music::Instance()->source()->isPlaying());
}

TEST_F(MusicFlow, TheMusicVolumeAppliesAtTheNextSceneLoad) {
    GameStatus::setGameMusicVolume(0.0f);
    go(5);  // a level: no saved state is reloaded on the way
    EXPECT_FLOAT_EQ(Music::Instance()->source()->volume, 0.0f);
    ASSERT_FALSE(recorded().sounding().empty());
    EXPECT_FLOAT_EQ(recorded().sounding().front().volume, 0.0f);
}

}  // namespace
}  // namespace zeplara
