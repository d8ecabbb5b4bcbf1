#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "AudioTestSupport.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SoundDefinition.h"

namespace zeplara {
namespace {

enum class ClipKind { Effect, Repeated, Jingle, Music };

struct ContentCase {
    const char* name;
    ClipKind kind;
};

void PrintTo(const ContentCase& value, std::ostream* out) { *out << value.name; }

// The clip list's 26 effects in its own order, then the six music tracks.
const ContentCase CONTENT[] = {
    {"ballonExplosion", ClipKind::Effect},      {"gemPicking", ClipKind::Effect},
    {"starPicking", ClipKind::Effect},          {"bubblePicking", ClipKind::Effect},
    {"newStarSpawned", ClipKind::Effect},       {"characterColision", ClipKind::Effect},
    {"balloonColision", ClipKind::Effect},      {"propeller", ClipKind::Repeated},
    {"jump", ClipKind::Effect},                 {"startGame", ClipKind::Effect},
    {"enemyDeath", ClipKind::Effect},           {"hitGround", ClipKind::Effect},
    {"hitGroundAndDestroy", ClipKind::Effect},  {"gameOver", ClipKind::Jingle},
    {"levelCompleted", ClipKind::Jingle},       {"buttonClicked", ClipKind::Effect},
    {"itemPurchased", ClipKind::Effect},        {"buttonFailed", ClipKind::Effect},
    {"buttonClickedSecondary", ClipKind::Effect}, {"playerRun", ClipKind::Repeated},
    {"rocketSound", ClipKind::Effect},          {"rocketLaunch", ClipKind::Effect},
    {"rocketHit", ClipKind::Effect},            {"rocketExplosion", ClipKind::Effect},
    {"chestnutThrow", ClipKind::Effect},        {"chestnutHit", ClipKind::Effect},
    {"battle1", ClipKind::Music},               {"battle2", ClipKind::Music},
    {"battle3", ClipKind::Music},               {"trip", ClipKind::Music},
    {"bonus", ClipKind::Music},                 {"dangerous", ClipKind::Music},
};

struct Expectation {
    double minSeconds;
    double maxSeconds;
    // Below this RMS a clip is as good as silent on a phone speaker.
    float minRms;
};

Expectation expectationFor(ClipKind kind) {
    switch (kind) {
    case ClipKind::Effect:
        return {0.03, 1.5, 0.03f};
    case ClipKind::Repeated:
        // Restarted whenever it ends: long enough not to stutter, short enough to stop promptly.
        return {0.2, 0.6, 0.03f};
    case ClipKind::Jingle:
        return {1.0, 4.0, 0.05f};
    case ClipKind::Music:
        return {15.0, 40.0, 0.08f};
    }
    return {};
}

// Each test makes its clips afresh so a failure names the clip and the definition error.
ClipLibrary gameClips() {
    return ClipLibrary(ClipLibrary::contentFolders(ZEPLARA_CONTENT_DIR));
}

class SoundContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(SoundContent, SynthesisesToASensibleLengthNeitherClippedNorSilent) {
    const ContentCase& content = GetParam();
    PcmClip clip;
    try {
        clip = gameClips().make(content.name);
    } catch (const SoundDefinitionError& error) {
        FAIL() << error.what();
    }
    const Expectation expected = expectationFor(content.kind);
    EXPECT_GE(clip.durationSeconds(), expected.minSeconds);
    EXPECT_LE(clip.durationSeconds(), expected.maxSeconds);
    EXPECT_LE(clip.peak(), 0.98f);
    EXPECT_GT(clip.rms(), expected.minRms);
    EXPECT_EQ(clip.loop, content.kind == ClipKind::Music);
    for (float sample : clip.samples) {
        ASSERT_TRUE(std::isfinite(sample));
    }
}

TEST_P(SoundContent, StartsAndEndsWithoutAClick) {
    const ContentCase& content = GetParam();
    const PcmClip clip = gameClips().make(content.name);
    ASSERT_GT(clip.samples.size(), 2u);
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < clip.samples.size(); ++i) {
        largestStep = std::max(largestStep, std::fabs(clip.samples[i] - clip.samples[i - 1]));
    }
    if (content.kind == ClipKind::Music) {
        // Played on a loop, the last sample is followed by the first: that join must be no
        // rougher than any step inside the track.
        EXPECT_LE(std::fabs(clip.samples.front() - clip.samples.back()), largestStep);
        return;
    }
    // A one-shot starts from and falls back to silence.
    EXPECT_LT(std::fabs(clip.samples.front()), 0.05f);
    EXPECT_LT(std::fabs(clip.samples.back()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Clips, SoundContent, ::testing::ValuesIn(CONTENT),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SoundContentSet, EveryClipSoundsDifferent) {
    ClipLibrary clips = gameClips();
    std::map<std::vector<float>, std::string> seen;
    for (const ContentCase& content : CONTENT) {
        const auto clip = clips.get(content.name);
        ASSERT_TRUE(clip) << content.name;
        const auto [existing, added] = seen.emplace(clip->samples, content.name);
        EXPECT_TRUE(added) << content.name << " is the same sound as " << existing->second;
    }
}

// Also the way to listen to every clip: ZEPLARA_AUDIO_RENDER_DIR=<folder> tests_audio
// --gtest_filter='SoundContentSet.*' leaves one WAV per clip in that folder.
TEST(SoundContentSet, EveryClipRendersToAWavFile) {
    const testing::TempFolder scratch;
    const char* requested = std::getenv("ZEPLARA_AUDIO_RENDER_DIR");
    const std::string folder = requested != nullptr && *requested != '\0' ? requested : scratch.string() + "/wav";
    ClipLibrary clips = gameClips();
    EXPECT_EQ(clips.renderAllToFolder(folder), static_cast<int>(clips.names().size()));
    for (const ContentCase& content : CONTENT) {
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + content.name + ".wav")) << content.name;
    }
}

}  // namespace
}  // namespace zeplara
