/*
 * Checks how a clip library finds definitions by name, turns them into samples on first use,
 * caches the result and writes clips out as WAV files. The library tests write JSON definitions
 * into a temporary folder, build a library over its sounds and music folders and compare clips,
 * names, file bytes or log text. Log::takeCaptured() hands over the text gathered so far and
 * empties it, so the order of those calls decides which messages a check sees.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "AudioTestSupport.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/WavFile.h"
#include "platform/base/Log.h"

namespace zeplara {
namespace {

// No envelope is given, and the clip still comes out at 0.15 s, 0.05 s longer than the duration;
// the tests below count on that length.
const char* const BEEP = R"({"version": 1, "voices": [{"wave": "sine", "frequency": 660, "duration": 0.1}]})";

class ClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setStderrEnabled(false);
        // Drops what earlier tests logged, so a test reads only its own messages.
        Log::takeCaptured();
    }
    void TearDown() override { Log::setStderrEnabled(true); }

    ClipLibrary library() const {
        // The order matters: where both folders define a name, sounds wins.
        return ClipLibrary({folder.string() + "/sounds", folder.string() + "/music"});
    }

    testing::TempFolder folder;
};

TEST_F(ClipLibraryTest, MakesAClipOnFirstUseAndCachesIt) {
    folder.write("sounds/beep.json", BEEP);
    ClipLibrary clips = library();
    const auto first = clips.get("beep");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "beep");
    EXPECT_NEAR(first->durationSeconds(), 0.15, 0.001);
    // A changed file is not read again: the clip was made once.
    folder.write("sounds/beep.json", R"({"version": 1, "voices": [{"wave": "sine", "frequency": 660, "duration": 2}]})");
    EXPECT_EQ(clips.get("beep"), first);
}

TEST_F(ClipLibraryTest, ReadsNothingUntilAClipIsAskedFor) {
    folder.write("sounds/broken.json", "{");
    ClipLibrary clips = library();
    // The file is not valid JSON, so parsing it would have logged an error: has() finds it without
    // reading the definition.
    EXPECT_TRUE(clips.has("broken"));
    EXPECT_EQ(Log::takeCaptured(), "");
}

TEST_F(ClipLibraryTest, ABadDefinitionIsLoggedOnceWithFileAndField) {
    const std::string path = folder.write(
        "sounds/broken.json", R"({"version": 1, "voices": [{"wave": "sine", "frequency": 440, "duration": "long"}]})");
    ClipLibrary clips = library();
    EXPECT_EQ(clips.get("broken"), nullptr);
    const std::string log = Log::takeCaptured();
    EXPECT_NE(log.find(path + ": voices[0].duration: expected a number"), std::string::npos) << log;
    // The failure is remembered: the second request gives null again with nothing more logged.
    EXPECT_EQ(clips.get("broken"), nullptr);
    EXPECT_EQ(Log::takeCaptured(), "");
}

TEST_F(ClipLibraryTest, OnlyPlainNamesAreLookedUp) {
    // From the sounds folder "../outside" leads to this real file, so its refusal must come from
    // the check of the name, not from a missing file.
    folder.write("outside.json", BEEP);
    folder.write("sounds/beep.json", BEEP);
    ClipLibrary clips = library();
    for (const char* name : {"../outside", "/etc/passwd", "sounds/beep", "", "be ep", "beep.json"}) {
        EXPECT_FALSE(clips.has(name)) << name;
        EXPECT_EQ(clips.get(name), nullptr) << name;
    }
    EXPECT_TRUE(clips.has("beep"));
    EXPECT_NE(Log::takeCaptured().find("\"../outside\" is not a clip name"), std::string::npos);
}

TEST_F(ClipLibraryTest, AnUnknownClipIsReportedByName) {
    ClipLibrary clips = library();
    EXPECT_EQ(clips.get("missing"), nullptr);
    EXPECT_NE(Log::takeCaptured().find("no definition for clip \"missing\""), std::string::npos);
}

TEST_F(ClipLibraryTest, ListsNamesFromAllFoldersWithSoundsFirst) {
    folder.write("sounds/zap.json", BEEP);
    folder.write("sounds/same.json", BEEP);
    folder.write("music/same.json", R"({"version": 1, "voices": [{"wave": "sine", "frequency": 660, "duration": 1}]})");
    folder.write("music/theme.json", BEEP);
    folder.write("music/notes.txt", "not a clip");
    ClipLibrary clips = library();
    EXPECT_EQ(clips.names(), (std::vector<std::string>{"same", "theme", "zap"}));
    // 0.15 s is the sounds version; the music one lasts at least 1 s.
    EXPECT_NEAR(clips.make("same").durationSeconds(), 0.15, 0.001);
}

std::uint32_t readLittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        // Runs from the highest byte down, shifting in 8 bits at a time: bytes 44 AC 00 00 give
        // 0xAC44 = 44100. size may be up to 4, and all of it must lie within bytes.
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

TEST_F(ClipLibraryTest, RendersEveryClipToAWavFileThatReadsBack) {
    folder.write("sounds/beep.json", BEEP);
    folder.write("music/hum.json", R"({"version": 1, "voices": [{"wave": "saw", "frequency": 110, "duration": 0.3}]})");
    folder.write("sounds/broken.json", "{");
    ClipLibrary clips = library();
    const std::string out = folder.string() + "/rendered/wav";
    EXPECT_EQ(clips.renderAllToFolder(out), 2);

    std::ifstream file(out + "/beep.wav", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto clip = clips.get("beep");
    ASSERT_TRUE(clip);
    // A 44-byte header, then 2 bytes a sample; for some 6615 samples (0.15 s at 44100 Hz) about
    // 13274 bytes. The test stops here on a mismatch, as the reads below index into bytes.
    ASSERT_EQ(bytes.size(), 44 + 2 * clip->samples.size());
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(readLittleEndian(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(readLittleEndian(bytes, 20, 2), 1u);      // integer PCM
    EXPECT_EQ(readLittleEndian(bytes, 22, 2), 1u);      // mono
    EXPECT_EQ(readLittleEndian(bytes, 24, 4), 44100u);  // sample rate
    EXPECT_EQ(readLittleEndian(bytes, 34, 2), 16u);     // bits per sample
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    const std::vector<std::int16_t> pcm = clip->toInt16();
    for (std::size_t i = 0; i < pcm.size(); i += 997) {
        // The cast brings back the sign: 0xFFFF, read as 65535, becomes -1.
        EXPECT_EQ(static_cast<std::int16_t>(readLittleEndian(bytes, 44 + 2 * i, 2)), pcm[i]) << i;
    }
    EXPECT_TRUE(std::filesystem::exists(out + "/hum.wav"));
    EXPECT_FALSE(std::filesystem::exists(out + "/broken.wav"));
}

TEST_F(ClipLibraryTest, AWavThatCannotBeWrittenIsReported) {
    PcmClip clip;
    clip.samples = {0.1f, -0.1f};
    EXPECT_FALSE(writeWavFile(clip, folder.string() + "/no/such/folder/x.wav"));
    EXPECT_NE(Log::takeCaptured().find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace zeplara
