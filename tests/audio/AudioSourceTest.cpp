/*
 * Checks how sound sources start, end, mix and fall silent, using an AudioSystem whose backend
 * records what it is given. A test makes sources on the fixture's system, starts or changes
 * sounds, moves time on with steps(), and then reads the recorder: plays() holds what was started,
 * sounding() what has not yet ended or been stopped. Sound time moves with advance(), so ends can
 * be checked to the very step. The system owns the backend, so the recorder may be read only while
 * the system lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AudioTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/base/Log.h"

namespace zeplara {
namespace {

// Fifty steps make a second. The step counts in the tests are worked out from this, such as 100
// steps for the 2 s tune, and must change with it.
constexpr double STEP_SECONDS = 0.02;

// A system on the recording backend with three clips of known lengths.
class AudioSourceTest : public ::testing::Test {
protected:
    // A tone lasts its duration plus its release: the tick 0.09 + 0.01 = 0.1 s, the chime 0.25 +
    // 0.05 = 0.3 s. The tune has 4 beats at 120 a minute, so 2 s.
    AudioSourceTest() {
        folder.write("sounds/tick.json", R"({"version": 1, "voices": [{"wave": "sine", "frequency": 880,
            "duration": 0.09, "envelope": {"release": 0.01}}]})");
        folder.write("sounds/chime.json", R"({"version": 1, "voices": [{"wave": "triangle", "frequency": 1320,
            "duration": 0.25, "envelope": {"release": 0.05}}]})");
        folder.write("music/tune.json", R"({"version": 1, "tempo": 120, "loop": true, "beats": 4,
            "voices": [{"wave": "square", "notes": "C4 E4 G4 C5"}]})");
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The pointer is taken before the move below, which empties backend.
        recorder = backend.get();
        system = std::make_unique<AudioSystem>(
            std::move(backend), std::make_unique<ClipLibrary>(ClipLibrary::contentFolders(folder.path())));
    }

    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            system->advance(STEP_SECONDS);
        }
    }

    // Declared before the system, so it is destroyed after it: clips are made from these files on
    // first use.
    testing::TempFolder folder;
    RecordingAudioBackend* recorder = nullptr;
    std::unique_ptr<AudioSystem> system;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndAreRecordedWithSourceAndVolume) {
    AudioSource first(*system);
    AudioSource second(*system);
    first.setVolume(0.5f);
    first.playOneShot("tick", 0.8f);
    first.playOneShot("chime", 1.0f);
    second.playOneShot("tick");

    ASSERT_EQ(recorder->plays().size(), 3u);
    EXPECT_EQ(recorder->plays()[0].clip, "tick");
    EXPECT_EQ(recorder->plays()[0].source, first.id());
    // The source's volume times the one-shot's: 0.5 * 0.8 = 0.4, and 0.5 * 1.0 = 0.5 for the
    // chime.
    EXPECT_FLOAT_EQ(recorder->plays()[0].volume, 0.4f);
    EXPECT_FALSE(recorder->plays()[0].loop);
    EXPECT_FLOAT_EQ(recorder->plays()[1].volume, 0.5f);
    EXPECT_EQ(recorder->plays()[2].source, second.id());
    EXPECT_NE(first.id(), second.id());
    EXPECT_EQ(recorder->sounding().size(), 3u);
}

TEST_F(AudioSourceTest, IsPlayingLastsExactlyTheClipLength) {
    AudioSource source(*system);
    source.playOneShot("chime");
    const auto clip = system->clips().get("chime");
    ASSERT_TRUE(clip);
    // 0.3 / 0.02 may come out a hair above 15, which ceil would turn into 16; taking off 1e-9
    // keeps it at 15. The source must then still play after step 14 and be silent after step 15.
    const int stepsToEnd = static_cast<int>(std::ceil(clip->durationSeconds() / STEP_SECONDS - 1e-9));
    steps(stepsToEnd - 1);
    EXPECT_TRUE(source.isPlaying());
    steps(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(recorder->sounding().empty());
}

TEST_F(AudioSourceTest, OneShotsEndOneByOne) {
    AudioSource source(*system);
    source.playOneShot("chime");
    steps(3);
    source.playOneShot("tick");
    steps(5);  // the tick, 0.1 s long, has ended; the chime, 0.3 s long, has not
    ASSERT_EQ(recorder->sounding().size(), 1u);
    EXPECT_EQ(recorder->sounding()[0].clip, "chime");
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(recorder->plays()[1].time, 0.06, 1e-9);
}

TEST_F(AudioSourceTest, PlayRestartsItsClipButLeavesOneShots) {
    AudioSource source(*system);
    source.setClip("chime");
    source.playOneShot("tick");
    source.play();
    // 0.08 s, short of the tick's 0.1 s, so the one-shot is still sounding when the clip restarts.
    steps(4);
    source.play();
    EXPECT_EQ(recorder->plays().size(), 3u);
    // The first play() was replaced; the one-shot and the second play() sound.
    ASSERT_EQ(recorder->sounding().size(), 2u);
    EXPECT_EQ(recorder->sounding()[0].clip, "tick");
    EXPECT_EQ(recorder->sounding()[1].clip, "chime");
    // Since the first start 0.36 s will have passed, more than the chime's 0.3 s, so the check
    // below holds only if the second play() began from the beginning.
    steps(14);  // 0.28 s after the second start: the chime is still sounding
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, StopSilencesTheClipAndEveryOneShot) {
    AudioSource source(*system);
    source.setClip("tune");
    source.setLoop(true);
    source.play();
    source.playOneShot("chime");
    source.playOneShot("tick");
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(recorder->sounding().empty());
    source.play();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingUntilStopped) {
    AudioSource music(*system);
    music.setClip("tune");
    music.setLoop(true);
    music.play();
    steps(1000);  // 20 s, several times the 2 s loop
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(recorder->plays()[0].loop);
    music.stop();
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioSourceTest, WithoutLoopTheClipPlaysOnce) {
    AudioSource music(*system);
    // The definition says loop, but the source was not told to: the source's own setting decides,
    // and the tune ends after one pass of 2 s, on step 100.
    music.setClip("tune");
    music.play();
    steps(99);
    EXPECT_TRUE(music.isPlaying());
    steps(1);
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourcePlaysNothingAndDisablingSilencesIt) {
    AudioSource source(*system);
    source.setClip("chime");
    source.play();
    source.playOneShot("tick");
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(recorder->sounding().empty());

    recorder->clearPlays();
    source.play();
    source.playOneShot("tick");
    EXPECT_TRUE(recorder->plays().empty());
    EXPECT_FALSE(source.isPlaying());

    source.setEnabled(true);
    source.playOneShot("tick");
    // Just the new one-shot: enabling the source again does not bring back the clip or the tick
    // that disabling silenced.
    EXPECT_EQ(recorder->plays().size(), 1u);
}

TEST_F(AudioSourceTest, VolumeChangesApplyAtOnceToWhatIsSounding) {
    AudioSource source(*system);
    source.setClip("tune");
    source.setLoop(true);
    source.play();
    source.playOneShot("chime", 0.5f);
    source.setVolume(0.25f);
    ASSERT_EQ(recorder->sounding().size(), 2u);
    EXPECT_FLOAT_EQ(recorder->sounding()[0].volume, 0.25f);
    // The one-shot keeps its own factor under the new source volume: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(recorder->sounding()[1].volume, 0.125f);
    // Volumes outside 0 to 1 are brought to the nearer end: 7 becomes 1 and -1 becomes 0.
    source.setVolume(7.0f);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    source.setVolume(-1.0f);
    EXPECT_FLOAT_EQ(recorder->sounding()[0].volume, 0.0f);
}

TEST_F(AudioSourceTest, MasterVolumeAndMuteScaleEverySourceAndUnmuteRestores) {
    AudioSource effects(*system);
    AudioSource music(*system);
    music.setClip("tune");
    music.setLoop(true);
    music.setVolume(0.8f);
    music.play();
    effects.playOneShot("chime", 0.5f);
    system->setMasterVolume(0.5f);
    // Three factors multiply: 0.8 * 1 * 0.5 = 0.4 for the music, and source 1 * one-shot 0.5 *
    // master 0.5 = 0.25 for the chime.
    EXPECT_FLOAT_EQ(recorder->sounding()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(recorder->sounding()[1].volume, 0.25f);

    system->setMuted(true);
    // Started while muted, the tick still counts as sounding at volume 0, so unmuting brings it up
    // to 1 * 0.5 = 0.5.
    effects.playOneShot("tick");
    for (const PlayRecord& sound : recorder->sounding()) {
        EXPECT_FLOAT_EQ(sound.volume, 0.0f) << sound.clip;
    }
    EXPECT_TRUE(music.isPlaying());

    system->setMuted(false);
    EXPECT_FLOAT_EQ(recorder->sounding()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(recorder->sounding()[2].volume, 0.5f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOneButSettingTheSameDoesNot) {
    AudioSource music(*system);
    music.setClip("tune");
    music.setLoop(true);
    music.play();
    music.setClip("tune");
    EXPECT_TRUE(music.isPlaying());
    music.setClip("chime");
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.clip(), "chime");
}

TEST_F(AudioSourceTest, AnUnknownClipOrNoClipPlaysNothing) {
    Log::setStderrEnabled(false);
    AudioSource source(*system);
    source.play();
    source.setClip("nothing");
    source.play();
    source.playOneShot("nothing");
    source.playOneShot("");
    EXPECT_TRUE(recorder->plays().empty());
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NE(Log::takeCaptured().find("\"nothing\""), std::string::npos);
    Log::setStderrEnabled(true);
}

TEST_F(AudioSourceTest, DestroyingASourceSilencesIt) {
    {
        AudioSource source(*system);
        source.setClip("tune");
        source.setLoop(true);
        source.play();
        source.playOneShot("chime");
    }
    EXPECT_TRUE(recorder->sounding().empty());
}

TEST_F(AudioSourceTest, ASourceOutlivingItsSystemIsQuietAndSafe) {
    auto source = std::make_unique<AudioSource>(*system);
    source->setClip("tune");
    source->setLoop(true);
    source->play();
    // This destroys the backend too, so recorder dangles from here on and only the source itself
    // is asked. Its calls, and its destructor at the end, must cope with the system being gone.
    system.reset();
    EXPECT_FALSE(source->isPlaying());
    source->play();
    source->playOneShot("tick");
    source->setVolume(0.3f);
    source->stop();
    source.reset();
}

TEST_F(AudioSourceTest, EachClipIsMadeOnceHoweverOftenItPlays) {
    AudioSource source(*system);
    source.playOneShot("tick");
    const auto clip = system->clips().get("tick");
    for (int i = 0; i < 50; ++i) {
        source.playOneShot("tick");
    }
    EXPECT_EQ(system->clips().get("tick"), clip);
    EXPECT_EQ(recorder->plays().size(), 51u);
}

// A long run plays sounds without end: the recorder counts them all and keeps the latest few.
TEST_F(AudioSourceTest, TheRecorderCountsEveryStartAndKeepsOnlyTheLatest) {
    AudioSource source(*system);
    const long long starts = 20000;
    for (long long i = 0; i < starts; ++i) {
        source.playOneShot(i % 4 == 0 ? "chime" : "tick");
        // Moving on 1 ms a start lets old sounds end, so about 150 sound at once instead of all
        // 20000.
        system->advance(0.001);
    }
    EXPECT_EQ(recorder->playCount(), starts);
    EXPECT_EQ(recorder->playCount("chime"), starts / 4);
    EXPECT_EQ(recorder->playCount("tick"), starts - starts / 4);
    EXPECT_EQ(recorder->playCount("none"), 0);
    ASSERT_EQ(recorder->plays().size(), RecordingAudioBackend::RECENT_PLAYS);
    // The latest is the last one started, and the list runs oldest first.
    EXPECT_EQ(recorder->plays().back().clip, "tick");
    // The last start comes after 19999 advances of 1 ms, so at 19.999 s; 19999 % 4 is 3, which
    // makes it a tick.
    EXPECT_NEAR(recorder->plays().back().time, static_cast<double>(starts - 1) * 0.001, 1e-6);
    EXPECT_LT(recorder->plays().front().time, recorder->plays().back().time);
    recorder->clearPlays();
    EXPECT_EQ(recorder->playCount(), 0);
    EXPECT_EQ(recorder->playCount("tick"), 0);
    EXPECT_TRUE(recorder->plays().empty());
}

}  // namespace
}  // namespace zeplara
