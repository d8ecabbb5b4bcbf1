/*
 * Runs the audio system on the real SDL_mixer backend and checks playing, looping, channel growth
 * and the opening and closing of the device. Time is real here, so tests sleep or poll instead of
 * stepping a clock. The device can be open just once in the process: the fixture opens it for each
 * test, and destroying the system closes it again. The last two tests stand outside the fixture
 * because they let AudioSystem::create choose the backend.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "AudioTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SdlMixerAudioBackend.h"
#include "platform/base/Log.h"

namespace zeplara {
namespace {

// Runs SDL_mixer on SDL's dummy driver, which mixes in real time with no sound card.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the backend opens, since SDL picks its driver then.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder.write("sounds/blip.json", R"({"version": 1, "voices": [{"wave": "square", "frequency": 990, "duration": 0.08}]})");
        // One beat at 120 beats a minute gives a loop of 0.5 s.
        folder.write("music/drone.json", R"({"version": 1, "tempo": 120, "loop": true, "beats": 1,
            "voices": [{"wave": "saw", "notes": "A2"}]})");
        auto backend = SdlMixerAudioBackend::open();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null system.
        ASSERT_TRUE(backend) << "SDL_mixer did not open on the dummy driver";
        mixer = backend.get();
        system = std::make_unique<AudioSystem>(
            std::move(backend), std::make_unique<ClipLibrary>(ClipLibrary::contentFolders(folder.path())));
    }

    // Waits in real time, up to `limitSeconds`, for `source` to fall silent; true if it did.
    static bool waitForSilence(const AudioSource& source, double limitSeconds) {
        // The steady clock keeps the limit right even if the system time is changed meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!source.isPlaying()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look, in case the sound ended during the final sleep.
        return !source.isPlaying();
    }

    testing::TempFolder folder;
    SdlMixerAudioBackend* mixer = nullptr;
    std::unique_ptr<AudioSystem> system;
};

TEST_F(SdlMixerAudioBackendTest, AOneShotPlaysAndEnds) {
    AudioSource source(*system);
    source.playOneShot("blip", 0.5f);
    EXPECT_TRUE(source.isPlaying());
    // The limit is far above the blip's length, to allow for a slow machine; the wait returns as
    // soon as the sound ends.
    EXPECT_TRUE(waitForSilence(source, 3.0));
}

TEST_F(SdlMixerAudioBackendTest, ALoopingChunkKeepsPlayingUntilStopped) {
    AudioSource music(*system);
    music.setClip("drone");
    music.setLoop(true);
    music.play();
    // The loop is half a second long; after more than one round it must still sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(music.isPlaying());
    music.setVolume(0.3f);
    // Muting changes the volume and does not halt the channel, so the music still counts as
    // playing.
    system->setMuted(true);
    EXPECT_TRUE(music.isPlaying());
    music.stop();
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(SdlMixerAudioBackendTest, ChannelsGrowSoManyOneShotsOverlap) {
    AudioSource source(*system);
    const int before = mixer->channelCount();
    // Eight more starts than there are channels. They must follow each other faster than a blip
    // ends, so that no channel comes free and the backend has to add some.
    for (int i = 0; i < before + 8; ++i) {
        source.playOneShot("blip");
    }
    EXPECT_GT(mixer->channelCount(), before);
    EXPECT_TRUE(source.isPlaying());
    // Has to reach the channels added later as well as the first ones.
    source.stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SdlMixerAudioBackendTest, TheDeviceOpensOnlyOnce) {
    Log::setStderrEnabled(false);
    // SetUp already holds the device, so a second open is refused with null and a message.
    EXPECT_EQ(SdlMixerAudioBackend::open(), nullptr);
    EXPECT_NE(Log::takeCaptured().find("already open"), std::string::npos);
    Log::setStderrEnabled(true);
}

TEST_F(SdlMixerAudioBackendTest, ASystemCanBeMadeAgainAfterTheLastOneCloses) {
    // Destroys the backend and closes the device; mixer dangles from here on and is not used.
    system.reset();
    auto again = SdlMixerAudioBackend::open();
    EXPECT_TRUE(again);
}

TEST(AudioSystemCreate, PicksTheBackendForTheRun) {
    const testing::TempFolder folder;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto headless = AudioSystem::create(folder.path(), true);
    EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(&headless->backend()), nullptr);
    // Can open the device while the headless system still exists, because the recording backend
    // does not hold it.
    auto windowed = AudioSystem::create(folder.path(), false);
    EXPECT_NE(dynamic_cast<SdlMixerAudioBackend*>(&windowed->backend()), nullptr);
}

TEST(AudioSystemCreate, FallsBackToSilenceWithoutADevice) {
    const testing::TempFolder folder;
    Log::setStderrEnabled(false);
    Log::takeCaptured();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto system = AudioSystem::create(folder.path(), false);
    // Put back before the checks, so later tests in the same process get the dummy driver again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Creation still yields a usable system: the recording backend stands in when no device opens.
    EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(&system->backend()), nullptr);
    EXPECT_NE(Log::takeCaptured().find("playing without sound"), std::string::npos);
    Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace zeplara
