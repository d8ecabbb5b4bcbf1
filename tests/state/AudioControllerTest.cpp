/*
 * Checks which sounds AudioController plays, on which of its sources and at what volume, against a
 * backend that records plays. The fixture builds one object with named sounds, makeController
 * attaches a controller to it, steps() advances the engine, and the tests then read the recorded
 * plays or the source components. A new controller stays silent until its tenth step, so tests
 * that expect a play run ten steps first.
 */
#include <gtest/gtest.h>

#include "StateTestSupport.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "sound/AudioController.h"
#include "sound/SoundsList.h"
#include "support/RecordedAudio.h"

namespace zeplara {
namespace {

using testing::recordedAudioOn;
using testing::StateFixture;

class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        audio = recordedAudioOn(fixture.engine());
        GameObject& listObject = fixture.engine().createObject("Sounds");
        auto& list = listObject.addComponent<SoundsList>();
        // The names are what the recorded plays report as their clip, so the tests can tell the
        // sounds apart.
        list.ballonExplosion.name = "ballonExplosion";
        list.propeller.name = "propeller";
        list.playerRun.name = "playerRun";
        list.hitGround.name = "hitGround";
        list.jump.name = "jump";
        soundsObject = &listObject;
    }
    AudioController& makeController(bool isPlayer, float gameVolume) {
        // Set before the object is activated, because the controller reads the volume once, at
        // creation.
        GameStatus::setGameVolume(gameVolume);
        GameObject& object = fixture.engine().createObject("Sounding");
        object.setActive(false);  // fields first, creation on activation, as content does it
        auto& controller = object.addComponent<AudioController>();
        controller.SoundsList = soundsObject->handle();
        controller.isPlayer = isPlayer;
        object.setActive(true);
        return controller;
    }
    RecordingAudioBackend& recorded() { return testing::recordingOf(*audio); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) fixture.engine().runStep();
    }

    // Declared before audio, so it is destroyed after it: the audio system goes while the engine
    // still exists.
    StateFixture fixture;
    std::unique_ptr<AudioSystem> audio;
    GameObject* soundsObject = nullptr;
};

TEST_F(Sounds, SilentForTheFirstStepsThenOneShotsAtTheVolumeReadAtCreation) {
    AudioController& controller = makeController(false, 0.6f);
    EXPECT_EQ(controller.gameObject().getComponents<AudioSourceComponent>().size(), 1u);
    // A play is tried after each of steps 1 to 9 and dropped; dropped plays are not made up for
    // later, as the count of 2 below shows.
    for (int step = 1; step <= 9; ++step) {
        steps(1);
        controller.playBalloonExplosion();
    }
    EXPECT_TRUE(recorded().plays().empty());
    steps(1);  // the tenth step switches the sources on
    GameStatus::setGameVolume(0.1f);  // too late for this component
    controller.playBalloonExplosion();
    controller.playBalloonExplosion();  // overlaps the first
    ASSERT_EQ(recorded().plays().size(), 2u);
    EXPECT_EQ(recorded().plays()[0].clip, "ballonExplosion");
    EXPECT_NEAR(recorded().plays()[0].volume, 0.6f, 1e-4f);
    EXPECT_EQ(recorded().sounding().size(), 2u);
    steps(300);  // long after its silent start it still sounds
    controller.playBalloonExplosion();
    EXPECT_EQ(recorded().plays().size(), 3u);

    // Created while the volume is 0. The earlier change to 0.1 left the first controller alone,
    // whereas this one takes the value in force at its creation.
    AudioController& later = makeController(false, 0.0f);
    steps(10);
    later.playBalloonExplosion();
    EXPECT_EQ(recorded().plays().back().volume, 0.0f);  // a volume of 0 silences components made after
}

// A player's controller has two sources, and the repeated sounds share the second. Starting one
// while another still sounds there is ignored, so the count stays at 1 until stopPropeller frees
// the source for the run sound.
TEST_F(Sounds, PlayerRepeatedSoundsUseTheSecondSourceAndDoNotCutEachOther) {
    AudioController& player = makeController(true, 1.0f);
    ASSERT_EQ(player.gameObject().getComponents<AudioSourceComponent>().size(), 2u);
    steps(10);
    player.startPropeller();
    player.startPlayerRun();  // the propeller still sounds: left alone
    ASSERT_EQ(recorded().plays().size(), 1u);
    EXPECT_EQ(recorded().plays()[0].clip, "propeller");
    EXPECT_EQ(recorded().plays()[0].source, player.secondSource()->source()->id());
    EXPECT_TRUE(player.secondSource()->isPlaying());
    player.stopPropeller();
    EXPECT_FALSE(player.secondSource()->isPlaying());
    player.startPlayerRun();
    EXPECT_EQ(recorded().plays().back().clip, "playerRun");
}

// The sources are looked up among the live components and not fixed at creation. After sources[0]
// is destroyed, sources[1] moves up to first and the second is null until another component is
// added.
TEST_F(Sounds, SourcesAreTheFirstTwoLiveOnesAfterOneGoesAndAnotherIsAdded) {
    AudioController& player = makeController(true, 1.0f);
    GameObject& object = player.gameObject();
    auto sources = object.getComponents<AudioSourceComponent>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(player.firstSource(), sources[0]);
    EXPECT_EQ(player.secondSource(), sources[1]);
    fixture.engine().destroy(*sources[0]);  // gone for lookups at once, freed at the step's end
    // Asked both before and after firstSource(): with one live source left, the answer must not
    // depend on which lookup runs first.
    EXPECT_EQ(player.secondSource(), nullptr);
    EXPECT_EQ(player.firstSource(), sources[1]);
    EXPECT_EQ(player.secondSource(), nullptr);  // not the one just found first
    auto& added = object.addComponent<AudioSourceComponent>();
    EXPECT_EQ(player.secondSource(), &added);
    // This step frees the destroyed component, and the lookups must give the same answers after
    // it. sources[0] must not be dereferenced from here on.
    steps(1);
    EXPECT_EQ(player.firstSource(), sources[1]);
    EXPECT_EQ(player.secondSource(), &added);
}

TEST_F(Sounds, DisabledSourcesPlayNothingAndHitGroundIsSilentOnFadingComponents) {
    AudioController& controller = makeController(true, 1.0f);
    // Past the silent start, so the missing plays below come from the disabled sources and not
    // from the start-up delay.
    steps(10);
    controller.EnableAudioSources(false);
    controller.playJump();
    controller.startPropeller();
    EXPECT_TRUE(recorded().plays().empty());
    controller.EnableAudioSources(true);
    // This flag marks a fading component, for which playHitGround does nothing even with its
    // sources enabled; clearing it brings the sound back.
    controller.playCloseSounds = true;
    controller.playHitGround();
    EXPECT_TRUE(recorded().plays().empty());
    controller.playCloseSounds = false;
    controller.playHitGround();
    EXPECT_EQ(recorded().plays().size(), 1u);
}

TEST_F(Sounds, FadingComponentsFollowTheirDistanceFromThePlayer) {
    AudioController& controller = makeController(false, 0.8f);
    controller.playCloseSounds = true;
    // The expected values fit 0.8 * (1 - distance / 4), never below 0. Player at 3 and object at 1
    // are 2 apart: 0.8 * 0.5 = 0.4. Distance counts the same above and below, and 5 apart gives 0,
    // not a negative volume.
    const struct {
        float playerY, objectY, expected;
    } cases[] = {{0, 0, 0.8f}, {0, 2, 0.4f}, {3, 1, 0.4f}, {0, 4, 0.0f}, {0, -5, 0.0f}};
    for (const auto& c : cases) {
        // Static, so the value outlives the test; the last case leaves it at 0.
        AudioController::playerPositionY = c.playerY;
        controller.gameObject().setPosition({0, c.objectY, 0});
        // One step brings the source's volume up to date. No sound is played here, so the ten
        // silent steps do not matter.
        steps(1);
        EXPECT_NEAR(controller.firstSource()->volume, c.expected, 1e-4f) << c.playerY << " vs " << c.objectY;
    }
}

}  // namespace
}  // namespace zeplara
