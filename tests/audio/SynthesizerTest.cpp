/*
 * Synthesizes short clips from JSON sound definitions and measures them, so that pitch, envelope,
 * timing and mixing are judged by how the clip sounds. Most tests pass text to synthesizeText,
 * then read pitch from zero crossings (a tone crosses zero twice a period) and loudness from the
 * RMS of a time window. Many windows stay clear of edges and tails, and the tolerances allow for a
 * crossing on either side of a window border. The last two tests call the 16-bit conversion and
 * the note-name lookup directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "AudioTestSupport.h"
#include "platform/audio/NoteText.h"
#include "platform/audio/SoundDefinition.h"
#include "platform/audio/Synthesizer.h"

namespace zeplara {
namespace {

using testing::synthesizeText;
using testing::windowRms;
using testing::zeroCrossings;

// A steady tone: near-instant edges so that only the oscillator is measured.
std::string steadyTone(const std::string& wave, double frequency, double seconds, const std::string& extra = "") {
    // The extra text is pasted in after the envelope, still inside the voice object, so it has to
    // begin with a comma. The clip lasts 0.002 s longer than the given seconds because the release
    // follows the held part.
    return R"({"version": 1, "peak": 0.9, "voices": [{"wave": ")" + wave + R"(", "frequency": )" +
           std::to_string(frequency) + R"(, "duration": )" + std::to_string(seconds) +
           R"(, "envelope": {"attack": 0.001, "decay": 0, "sustain": 1, "release": 0.002})" + extra + "}]}";
}

TEST(Synthesizer, SineAt440HasTheRightZeroCrossingsAndLength) {
    const PcmClip clip = synthesizeText(steadyTone("sine", 440.0, 1.0));
    EXPECT_NEAR(clip.durationSeconds(), 1.002, 0.001);
    EXPECT_NEAR(zeroCrossings(clip, 0.0, 1.0), 880, 2);
    EXPECT_NEAR(clip.peak(), 0.9f, 1e-4f);
    EXPECT_NEAR(clip.rms(), 0.9f / std::sqrt(2.0f), 0.01f);
}

struct WaveCase {
    const char* wave;
    // RMS over peak of the ideal waveform.
    float crest;
};

void PrintTo(const WaveCase& value, std::ostream* out) { *out << value.wave; }

class SynthesizerWaveform : public ::testing::TestWithParam<WaveCase> {};

TEST_P(SynthesizerWaveform, HasItsPitchAndShape) {
    const PcmClip clip = synthesizeText(steadyTone(GetParam().wave, 220.0, 1.0));
    // A 220 Hz wave crosses zero 440 times a second, so the 0.8 s window should hold 352. Dividing
    // the RMS by the clip's own peak in the next check leaves only the shape to be measured,
    // whatever the gain.
    EXPECT_NEAR(zeroCrossings(clip, 0.1, 0.9), 0.8 * 440, 4) << GetParam().wave;
    EXPECT_NEAR(windowRms(clip, 0.1, 0.9) / clip.peak(), GetParam().crest, 0.04f) << GetParam().wave;
}

INSTANTIATE_TEST_SUITE_P(Waves, SynthesizerWaveform,
                         ::testing::Values(WaveCase{"sine", 0.707f}, WaveCase{"square", 1.0f},
                                           WaveCase{"triangle", 0.577f}, WaveCase{"saw", 0.56f}),
                         [](const auto& test) { return std::string(test.param.wave); });

TEST(Synthesizer, NoiseIsDenseAndALowPassDarkensIt) {
    const PcmClip white = synthesizeText(steadyTone("noise", 20000.0, 0.5));
    const PcmClip dark = synthesizeText(steadyTone("noise", 20000.0, 0.5, R"(, "lowpass": 400)"));
    EXPECT_GT(zeroCrossings(white, 0.0, 0.5), 5000);
    EXPECT_LT(zeroCrossings(dark, 0.0, 0.5), zeroCrossings(white, 0.0, 0.5) / 2);
    // A silent clip would also have few crossings, so this makes sure that the filter left
    // something to hear.
    EXPECT_GT(dark.rms(), 0.05f);
}

TEST(Synthesizer, AHighPassRemovesALowTone) {
    // A loud low hum under a high tone keeps the sum from crossing zero on most high periods;
    // filtering the hum away leaves the crossings of the high tone alone.
    const auto mix = [](const std::string& humFilter) {
        return synthesizeText(R"({"version": 1, "voices": [
            {"wave": "sine", "frequency": 3000, "duration": 0.5, "volume": 0.3},
            {"wave": "sine", "frequency": 50, "duration": 0.5)" + humFilter + "}]}");
    };
    EXPECT_LT(zeroCrossings(mix(""), 0.1, 0.4), 0.3 * 6000 * 0.5);
    EXPECT_NEAR(zeroCrossings(mix(R"(, "highpass": 2000)"), 0.1, 0.4), 0.3 * 6000, 20);
}

TEST(Synthesizer, AttackRisesDecaysToSustainAndReleaseEndsInSilence) {
    const PcmClip clip = synthesizeText(R"({"version": 1, "voices": [{"wave": "sine", "frequency": 440,
        "duration": 0.6, "envelope": {"attack": 0.2, "decay": 0.2, "sustain": 0.25, "release": 0.1}}]})");
    EXPECT_NEAR(clip.durationSeconds(), 0.7, 0.001);
    float previous = 0.0f;
    for (double t = 0.0; t < 0.2; t += 0.04) {
        // Each window spans about 17 periods of 440 Hz, so its RMS follows the envelope and not
        // the phase.
        const float level = windowRms(clip, t, t + 0.04);
        EXPECT_GT(level, previous) << "attack window at " << t;
        previous = level;
    }
    const float top = windowRms(clip, 0.19, 0.21);
    // The decay ends at 0.4 s and the release starts at 0.6 s, so this window sees only the
    // sustain level. The top is measured across 0.2 s, where attack meets decay.
    EXPECT_NEAR(windowRms(clip, 0.45, 0.55) / top, 0.25f, 0.03f);
    EXPECT_LT(windowRms(clip, 0.69, 0.7), 0.01f);
}

struct SweepCase {
    const char* curve;
    // Pitch halfway through a sweep from 200 to 800 Hz: the mean, 500, for the linear curve and
    // the geometric mean, the root of 200 * 800 = 400, for the exponential one.
    double midFrequency;
};

void PrintTo(const SweepCase& value, std::ostream* out) { *out << value.curve; }

class SynthesizerSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SynthesizerSweep, GoesUpAlongItsCurve) {
    const PcmClip clip = synthesizeText(steadyTone("sine", 200.0, 1.0,
                                                   R"(, "sweep": {"to": 800, "curve": ")" +
                                                       std::string(GetParam().curve) + R"("})"));
    // Crossings over 0.1 s count twice the frequency over 10, so a window measures its local pitch.
    EXPECT_NEAR(zeroCrossings(clip, 0.0, 0.1) * 5.0, 200 * 1.05, 25);
    EXPECT_NEAR(zeroCrossings(clip, 0.45, 0.55) * 5.0, GetParam().midFrequency, 20);
    // One expected value serves both curves. Over this window the linear sweep averages 770 Hz and
    // the exponential one about 746, and both lie within 776 plus or minus 40.
    EXPECT_NEAR(zeroCrossings(clip, 0.9, 1.0) * 5.0, 800 * 0.97, 40);
}

INSTANTIATE_TEST_SUITE_P(Curves, SynthesizerSweep,
                         ::testing::Values(SweepCase{"linear", 500.0}, SweepCase{"exponential", 400.0}),
                         [](const auto& test) { return std::string(test.param.curve); });

TEST(Synthesizer, SweepTimeHoldsTheTargetAfterwards) {
    const PcmClip clip = synthesizeText(steadyTone("sine", 800.0, 1.0, R"(, "sweep": {"to": 100, "time": 0.2})"));
    EXPECT_NEAR(zeroCrossings(clip, 0.5, 1.0), 100, 3);
}

TEST(Synthesizer, TremoloDipsTheLevel) {
    const PcmClip clip = synthesizeText(steadyTone("sine", 1000.0, 1.0, R"(, "tremolo": {"rate": 4, "depth": 1})"));
    // A rate of 4 Hz is silent at 0.125 s and loudest at 0.25 s.
    EXPECT_LT(windowRms(clip, 0.115, 0.135), windowRms(clip, 0.24, 0.26) * 0.1f);
}

TEST(Synthesizer, NotesFollowTheTempoAndRestsAreSilent) {
    // At 120 beats a minute a beat lasts 0.5 s; each note is held for half of its beat.
    const PcmClip clip = synthesizeText(R"({"version": 1, "tempo": 120, "voices": [{"wave": "sine",
        "notes": "A4 r A5:2", "gate": 0.5, "envelope": {"attack": 0.001, "decay": 0, "sustain": 1, "release": 0.01}}]})");
    EXPECT_NEAR(zeroCrossings(clip, 0.0, 0.25), 220, 3);
    // The first note is held to 0.25 s and its release ends at 0.26; the rest fills the second
    // beat, so nothing sounds until 1.0 s.
    EXPECT_LT(windowRms(clip, 0.3, 1.0), 1e-4f);
    EXPECT_NEAR(zeroCrossings(clip, 1.0, 1.5), 880, 3);
    EXPECT_NEAR(clip.durationSeconds(), 1.0 + 0.5 + 0.01, 0.001);
}

TEST(Synthesizer, RepeatAndTransposeExtendAndShiftTheSequence) {
    const PcmClip clip = synthesizeText(R"({"version": 1, "tempo": 60, "voices": [{"wave": "sine",
        "notes": "A4 r", "repeat": 3, "transpose": 12, "gate": 0.5,
        "envelope": {"attack": 0.001, "decay": 0, "sustain": 1, "release": 0.01}}]})");
    // Each pass lasts two beats, so the third starts at 4.0 s. Twelve semitones up turn A4 into
    // A5, 880 Hz. The closing rest adds no length: the clip ends with the release at 4.51 s, not
    // at 6 s.
    EXPECT_NEAR(zeroCrossings(clip, 4.0, 4.5), 880, 3);
    EXPECT_NEAR(clip.durationSeconds(), 4.51, 0.001);
}

TEST(Synthesizer, ALoopIsExactlyItsBeatsLongAndWrapsItsTails) {
    // The note starts half a second before the loop ends and is held for a second: its second half
    // must sound at the start of the loop, which is what lets the loop join without a gap or a click.
    const PcmClip clip = synthesizeText(R"({"version": 1, "tempo": 60, "loop": true, "beats": 2, "voices": [
        {"wave": "sine", "note": "A4", "duration": 1.0, "start": 1.5,
         "envelope": {"attack": 0.001, "decay": 0, "sustain": 1, "release": 0.01}}]})");
    EXPECT_TRUE(clip.loop);
    // Exactly two beats of one second: a note or release running past the end must not lengthen a
    // loop.
    EXPECT_EQ(clip.samples.size(), 2u * PcmClip::SAMPLE_RATE);
    EXPECT_NEAR(zeroCrossings(clip, 0.0, 0.45), 0.45 * 880, 3);
    EXPECT_LT(windowRms(clip, 0.6, 1.4), 1e-4f);
    EXPECT_GT(windowRms(clip, 1.6, 2.0), 0.5f);
}

TEST(Synthesizer, ALengthPadsAShortClipWithSilence) {
    const PcmClip clip = synthesizeText(R"({"version": 1, "length": 0.3, "voices": [
        {"wave": "sine", "frequency": 440, "duration": 0.05, "envelope": {"release": 0.01}}]})");
    EXPECT_EQ(clip.samples.size(), testing::secondsToIndex(0.3));
    EXPECT_LT(windowRms(clip, 0.07, 0.3), 1e-6f);
}

// Within 0.7 s a lone A4 crosses zero 616 times. With A5 added at the same level there are four
// crossings per A4 period instead of two, 1232 in all, well past the margin of 200.
TEST(Synthesizer, ChordsSoundEveryMember) {
    const PcmClip chord = synthesizeText(R"({"version": 1, "tempo": 60, "voices": [{"wave": "sine",
        "notes": "A4+A5:1", "envelope": {"attack": 0.001, "decay": 0, "sustain": 1, "release": 0.01}}]})");
    const PcmClip single = synthesizeText(R"({"version": 1, "tempo": 60, "voices": [{"wave": "sine",
        "notes": "A4:1", "envelope": {"attack": 0.001, "decay": 0, "sustain": 1, "release": 0.01}}]})");
    // The octave above adds crossings that a lone A4 does not have.
    EXPECT_GT(zeroCrossings(chord, 0.1, 0.8), zeroCrossings(single, 0.1, 0.8) + 200);
}

TEST(Synthesizer, VoicesStartAtTheirOwnTimeAndMix) {
    const PcmClip clip = synthesizeText(R"({"version": 1, "voices": [
        {"wave": "sine", "frequency": 440, "duration": 0.2},
        {"wave": "sine", "frequency": 880, "duration": 0.2, "start": 0.5}]})");
    EXPECT_LT(windowRms(clip, 0.3, 0.5), 1e-4f);
    EXPECT_NEAR(zeroCrossings(clip, 0.52, 0.68), 0.16 * 1760, 4);
}

TEST(Synthesizer, SameDefinitionGivesTheSameSamples) {
    const std::string text = steadyTone("noise", 3000.0, 0.3, R"(, "lowpass": {"from": 6000, "to": 300})");
    // Noise makes this strict: if the generator carried state from one synthesis to the next, two
    // clips of the same text would differ.
    EXPECT_EQ(synthesizeText(text).samples, synthesizeText(text).samples);
}

TEST(Synthesizer, Int16ConversionRoundsAndClamps) {
    PcmClip clip;
    clip.samples = {0.0f, 0.5f, -1.0f, 1.5f, -2.0f};
    const std::vector<std::int16_t> pcm = clip.toInt16();
    // The scale is 32767 in both directions: 0.5 gives 16383.5, which rounds to 16384, and -1
    // gives -32767 rather than -32768. Values outside -1 to 1 stop at those ends instead of
    // wrapping round.
    EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, 16384, -32767, 32767, -32767}));
}

struct NoteCase {
    const char* name;
    float frequency;
};

TEST(NoteFrequency, NamesMapToEqualTemperament) {
    const NoteCase cases[] = {{"A4", 440.0f},   {"A5", 880.0f},    {"C4", 261.626f}, {"F#5", 739.989f},
                              {"Bb3", 233.082f}, {"C-1", 8.1758f}, {"E#4", 349.228f}, {"G9", 12543.85f}};
    for (const NoteCase& note : cases) {
        EXPECT_NEAR(noteFrequency(note.name), note.frequency, note.frequency * 1e-4f) << note.name;
    }
    // In turn: nothing, a letter outside A to G, a missing octave, an accidental without one, a
    // two-digit octave, a lower-case letter, trailing text and a double minus. A single minus is
    // legal, as C-1 above shows.
    for (const char* bad : {"", "H4", "C", "A#", "C10", "a4", "C4x", "C--1"}) {
        EXPECT_THROW(noteFrequency(bad), std::invalid_argument) << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace zeplara
