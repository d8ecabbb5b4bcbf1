/*
 * Runs the shipped game headless from its title scene and checks which music tracks get started as
 * scenes change. Each test moves on by loading a scene and running two frames, then compares the
 * recorded plays, which pile up from the start of the run, with the one surviving music object.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "sound/Music.h"
#include "state/GameStatus.h"
#include "support/ShippedRun.h"

namespace zeplara {
namespace {

class MusicFlow : public ::testing::Test, public testing::ShippedRun {
protected:
    MusicFlow() : ShippedRun("music") {}
    void SetUp() override {
        open("TitleScene");
        frames(2);
    }
    void go(int buildIndex) {
        runner->engine().loadScene(buildIndex);
        frames(2);
    }
    // The tracks started so far, in order.
    std::vector<std::string> started() {
        std::vector<std::string> clips;
        for (const auto& play : recorded().plays()) clips.push_back(play.clip);
        return clips;
    }
};

TEST_F(MusicFlow, OneTrackRunsOnThroughTheMenusAndLevelsSwitchIt) {
    ASSERT_NE(Music::Instance(), nullptr);
    // Kept only to compare addresses after the loads; it is not dereferenced.
    const GameObject* player = &Music::Instance()->gameObject();
    EXPECT_EQ(started(), std::vector<std::string>{"bonus"});
    for (int menu : {1, 2, 3, 0, 19, 16}) go(menu);  // menus, the tutorial and level 13 share it
    // The list is cumulative, so a single entry after six loads means none of them started the
    // track again.
    EXPECT_EQ(started(), std::vector<std::string>{"bonus"});
    EXPECT_EQ(&Music::Instance()->gameObject(), player);  // copies in later scenes removed themselves
    int musicObjects = 0;
    for (GameObject* object : runner->engine().allObjects()) musicObjects += object->getComponent<Music>() ? 1 : 0;
    EXPECT_EQ(musicObjects, 1);

    go(8);  // level 5
    go(8);  // restarting keeps the track
    go(1);
    go(8);
    // Four loads add three entries, since the second 8 adds none.
    EXPECT_EQ(started(), (std::vector<std::string>{"bonus", "battle1", "bonus", "battle1"}));
    EXPECT_TRUE(Music::Instance()->source()->isPlaying());
}

TEST_F(MusicFlow, TheMusicVolumeAppliesAtTheNextSceneLoad) {
    GameStatus::setGameMusicVolume(0.0f);
    go(5);  // a level: no saved state is reloaded on the way
    EXPECT_FLOAT_EQ(Music::Instance()->source()->volume, 0.0f);
    // Stops the test here when nothing sounds, because front() on an empty list is undefined.
    ASSERT_FALSE(recorded().sounding().empty());
    EXPECT_FLOAT_EQ(recorded().sounding().front().volume, 0.0f);
}

}  // namespace
}  // namespace zeplara
