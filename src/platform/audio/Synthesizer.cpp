/*
 * Turns a sound definition into one buffer of float samples by summing its notes. synthesize sizes
 * a zeroed buffer, then hands each frequency of each note to renderNote, which adds an oscillator
 * shaped by modulation, filters and an envelope. The buffer needs its final, nonzero length before
 * the first note, since rendering clips or wraps against it, and scaling to the wanted peak comes
 * last, once all notes are summed. Noise seeds come from a running counter, so the order of voices
 * and notes is part of the result.
 */
#include "platform/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zeplara {

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float SAMPLE_RATE = static_cast<float>(PcmClip::SAMPLE_RATE);

// Removes most of the aliasing of a hard edge in a square or saw wave.
float polyBlep(float phase, float step) {
    // The correction climbs from -1 to 0 in the step after an edge and from 0 to 1 in the step
    // before it: with step 0.1, phase 0.05 gives -0.25 and phase 0.95 gives 0.25. A zero step
    // enters neither branch, so nothing is divided by it.
    if (phase < step) {
        const float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        const float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Cheap deterministic noise so that a clip sounds the same on every run and machine.
class NoiseSource final {
public:
    // The xorshift in next() maps zero to zero for ever, so a zero seed is swapped for a nonzero
    // constant.
    explicit NoiseSource(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// A one-pole low-pass; its coefficient is the bilinear-free approximation w / (1 + w), good enough here.
float onePoleCoefficient(float cutoff) {
    const float w = TWO_PI * cutoff / SAMPLE_RATE;
    return w / (1.0f + w);
}

// Rises in a straight line to 1, then falls along a square curve to the sustain level: with
// sustain 0.5, halfway through the decay gives 0.5 + 0.5 * 0.25 = 0.625. `attack` is the caller's
// clamped value, never zero there, and a zero decay skips its branch and so its division.
float envelopeLevel(const Envelope& envelope, float attack, float t) {
    if (t < attack) {
        return t / attack;
    }
    if (t < attack + envelope.decay) {
        const float remaining = 1.0f - (t - attack) / envelope.decay;
        return envelope.sustain + (1.0f - envelope.sustain) * remaining * remaining;
    }
    return envelope.sustain;
}

struct NoteRender {
    const VoiceDefinition& voice;
    float frequency;
    float gate;
    float velocity;
    std::uint32_t seed;
};

// A sine of a phase in turns [0, 1), within about 0.1 % of std::sin and several times faster;
// music spends most of its time here.
float fastSine(float phase) {
    const float x = phase < 0.5f ? phase : phase - 1.0f;  // [-0.5, 0.5) turns
    // A parabola through the zeros and peaks of the sine, which the next line bends closer to it:
    // x = 1/12 (30 degrees) gives 0.556 here and 0.500 after the correction.
    float y = 8.0f * x - 16.0f * x * std::fabs(x);
    y = 0.225f * (y * std::fabs(y) - y) + y;
    return y;
}

float wrapTurn(float phase) {
    // Takes off one turn at most, so the argument must be below 2.
    return phase >= 1.0f ? phase - 1.0f : phase;
}

// Vibrato, tremolo and filter sweeps change slowly; updating them once per block keeps the
// per-sample loop to the oscillator, the filters and the envelope.
constexpr std::size_t CONTROL_BLOCK = 32;

// Adds one note of one frequency into `mix` at `startIndex`, wrapping past the end when `wrap` is set.
void renderNote(const NoteRender& note, std::vector<float>& mix, std::size_t startIndex, bool wrap) {
    const VoiceDefinition& voice = note.voice;
    const float attack = std::max(voice.envelope.attack, MIN_EDGE_SECONDS);
    const float release = std::max(voice.envelope.release, MIN_EDGE_SECONDS);
    // The release starts from the level reached at the gate, not from sustain: a gate of 0.05 s in
    // an attack of 0.1 s fades from 0.5, without a jump.
    const float releaseFrom = envelopeLevel(voice.envelope, attack, note.gate);
    auto total = static_cast<std::size_t>(std::ceil((note.gate + release) * SAMPLE_RATE));
    if (voice.envelope.sustain <= 0.0f && note.gate > attack + voice.envelope.decay) {
        // A percussive note is silent once it has decayed: nothing is left to render.
        total = static_cast<std::size_t>(std::ceil((attack + voice.envelope.decay) * SAMPLE_RATE));
    }
    if (!wrap) {
        if (startIndex >= mix.size()) {
            return;
        }
        total = std::min(total, mix.size() - startIndex);
    }
    const auto gateSamples = static_cast<std::size_t>(note.gate * SAMPLE_RATE);
    const float dt = 1.0f / SAMPLE_RATE;

    float frequency = note.frequency;
    float sweepStep = 0.0f;
    std::size_t sweepSamples = 0;
    if (voice.sweep.enabled) {
        // A positive ratio wins over toFrequency, and a sweep without its own time lasts the whole
        // gate. The step is a factor per sample for an exponential curve and an amount to add
        // otherwise; at least one sample keeps both divisions defined.
        const float target = voice.sweep.ratio > 0.0f ? note.frequency * voice.sweep.ratio : voice.sweep.toFrequency;
        const float sweepTime = voice.sweep.time > 0.0f ? voice.sweep.time : note.gate;
        sweepSamples = std::max<std::size_t>(1, static_cast<std::size_t>(sweepTime * SAMPLE_RATE));
        sweepStep = voice.sweep.curve == SweepCurve::Exponential
                        ? std::pow(target / note.frequency, 1.0f / static_cast<float>(sweepSamples))
                        : (target - note.frequency) / static_cast<float>(sweepSamples);
    }
    const bool exponentialSweep = voice.sweep.curve == SweepCurve::Exponential;

    const bool lowpass = voice.lowpassFrom > 0.0f;
    const bool cutoffMoves = lowpass && voice.lowpassTo != voice.lowpassFrom;
    // Taken after `total` has been trimmed, so the cutoff glides over the part really rendered.
    // With 3200 samples there are 100 blocks, and going from 8000 to 500 multiplies the cutoff by
    // about 0.973 per block.
    const float blocks = static_cast<float>(total) / static_cast<float>(CONTROL_BLOCK);
    const float cutoffBlockStep = cutoffMoves ? std::pow(voice.lowpassTo / voice.lowpassFrom, 1.0f / blocks) : 1.0f;
    float cutoff = voice.lowpassFrom;
    float lowpassCoefficient = lowpass ? onePoleCoefficient(cutoff) : 1.0f;
    const float highpassCoefficient = voice.highpass > 0.0f ? onePoleCoefficient(voice.highpass) : 0.0f;
    float lowState = 0.0f;
    float highState = 0.0f;

    NoiseSource noise(note.seed);
    float held = noise.next();
    float phase = 0.0f;
    const float amplitude = voice.volume * note.velocity;
    // Noise holds one random value per turn of the phase. As the step is capped at half a turn,
    // that alone would renew it every second sample at best; from this frequency on, each sample
    // draws a new one.
    const float whiteAbove = SAMPLE_RATE * 0.5f;

    float vibratoFactor = 1.0f;
    float tremoloFactor = 1.0f;
    std::size_t index = startIndex % mix.size();

    for (std::size_t i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) * dt;
        if (i % CONTROL_BLOCK == 0) {
            if (voice.vibrato.enabled()) {
                // The depth is in semitones: 12 swings the pitch an octave up and down.
                vibratoFactor = std::exp2(voice.vibrato.depth / 12.0f * std::sin(TWO_PI * voice.vibrato.rate * t));
            }
            if (voice.tremolo.enabled()) {
                // Starts at full level and dips to 1 - depth half a cycle later, so tremolo never
                // makes a note louder.
                tremoloFactor = 1.0f - voice.tremolo.depth * 0.5f * (1.0f - std::cos(TWO_PI * voice.tremolo.rate * t));
            }
            if (cutoffMoves && i > 0) {
                cutoff *= cutoffBlockStep;
                lowpassCoefficient = onePoleCoefficient(cutoff);
            }
        }
        const float instant = frequency * vibratoFactor;
        // The cap keeps phase + step below 1.5, so the single subtraction after the oscillator
        // always brings the phase back under 1.
        const float step = std::min(instant / SAMPLE_RATE, 0.5f);

        float sample = 0.0f;
        switch (voice.wave) {
        case Waveform::Sine:
            sample = fastSine(phase);
            break;
        case Waveform::Square:
            // Two edges need smoothing: the rise at phase 0 and the fall at `duty`, which the
            // shifted phase moves to 0. Exactly on either edge the sum is 0, midway between the
            // two levels.
            sample = (phase < voice.duty ? 1.0f : -1.0f) + polyBlep(phase, step) -
                     polyBlep(wrapTurn(phase + 1.0f - voice.duty), step);
            break;
        case Waveform::Triangle:
            // The quarter-turn shift makes the wave start at 0 and peak at phase 0.25, as the sine
            // does. It has no jumps, so it takes no polyBlep.
            sample = 1.0f - 4.0f * std::fabs(wrapTurn(phase + 0.25f) - 0.5f);
            break;
        case Waveform::Saw:
            sample = 2.0f * phase - 1.0f - polyBlep(phase, step);
            break;
        case Waveform::Noise:
            sample = held;
            break;
        }
        phase += step;
        if (phase >= 1.0f) {
            phase -= 1.0f;
            held = noise.next();
        } else if (voice.wave == Waveform::Noise && instant >= whiteAbove) {
            held = noise.next();
        }

        if (highpassCoefficient > 0.0f) {
            // The high-pass is the input minus its own low-passed copy, so the state follows the
            // slow part that is removed.
            highState += highpassCoefficient * (sample - highState);
            sample -= highState;
        }
        if (lowpass) {
            lowState += lowpassCoefficient * (sample - lowState);
            sample = lowState;
        }

        float level = 0.0f;
        if (i < gateSamples) {
            level = envelopeLevel(voice.envelope, attack, t);
        } else {
            // `total` is rounded up, so the last sample can lie just past the release; without the
            // floor, squaring a negative remainder would make the level rise again.
            const float remaining = std::max(1.0f - (t - note.gate) / release, 0.0f);
            level = releaseFrom * remaining * remaining;
        }

        mix[index] += sample * level * tremoloFactor * amplitude;
        if (++index == mix.size()) {
            index = 0;
        }

        if (i < sweepSamples) {
            frequency = exponentialSweep ? frequency * sweepStep : frequency + sweepStep;
            // The floor stops a downward sweep from reaching zero or a negative frequency, which
            // would run the phase backwards.
            frequency = std::max(frequency, 1.0f);
        }
    }
}

std::size_t naturalLength(const SoundDefinition& definition) {
    double end = 0.0;
    for (const VoiceDefinition& voice : definition.voices) {
        // The same minimum release as in renderNote, so that the clip has room for the shortest
        // fade.
        const double release = std::max(voice.envelope.release, MIN_EDGE_SECONDS);
        for (const NoteEvent& note : voice.notes) {
            end = std::max(end, note.start + note.gate + release);
        }
    }
    // Rounded, not ceiled: float times would otherwise add a stray sample to round lengths.
    return static_cast<std::size_t>(std::llround(end * SAMPLE_RATE));
}

}  // namespace

PcmClip synthesize(const SoundDefinition& definition) {
    PcmClip clip;
    clip.name = definition.name;
    clip.loop = definition.loop;
    const auto samplesOf = [](double seconds) {
        return static_cast<std::size_t>(std::llround(seconds * SAMPLE_RATE));
    };
    const std::size_t length = definition.loop ? samplesOf(definition.loopSeconds)
                                               : std::max(naturalLength(definition), samplesOf(definition.minimumSeconds));
    // An empty definition still gets one sample: renderNote takes an index modulo the buffer size.
    clip.samples.assign(std::max<std::size_t>(length, 1), 0.0f);

    std::uint32_t seed = 1;
    for (const VoiceDefinition& voice : definition.voices) {
        for (const NoteEvent& note : voice.notes) {
            const auto startIndex = static_cast<std::size_t>(std::llround(note.start * SAMPLE_RATE));
            for (float frequency : note.frequencies) {
                // Each note gets its own noise, spread over the seed space by a large odd multiplier.
                const std::uint32_t noteSeed = seed++ * 2654435761u;
                // The note holds a reference to the voice, so it must not outlive the definition;
                // here it lasts for one call.
                const NoteRender render{voice, frequency, static_cast<float>(note.gate), note.velocity, noteSeed};
                renderNote(render, clip.samples, startIndex, definition.loop);
            }
        }
    }

    const float peak = clip.peak();
    if (peak > 0.0f) {
        // One factor for the whole clip keeps the balance between notes: a measured peak of 2 with
        // a wanted 0.8 scales by 0.4. A silent clip is left alone, as it would divide by zero.
        const float scale = definition.peak / peak;
        for (float& sample : clip.samples) {
            sample *= scale;
        }
    }
    return clip;
}

}  // namespace zeplara
