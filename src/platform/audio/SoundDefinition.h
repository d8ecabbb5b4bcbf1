#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zeplara {

// Bad sound or music content; the message names the file, the field and what is wrong with it.
class SoundDefinitionError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
enum class SweepCurve { Linear, Exponential };

// Amplitude over one note; times in seconds, sustain as a level from 0 to 1.
struct Envelope final {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f;
    float release = 0.05f;
};

// A pitch glide from the note's own frequency to `toFrequency` (Hz) over `time` seconds.
struct Sweep final {
    bool enabled = false;
    // Target frequency in Hz when `ratio` is 0.
    float toFrequency = 0.0f;
    // Target as a multiple of the note's frequency (used by sequences); 0 when `toFrequency` is set.
    float ratio = 0.0f;
    SweepCurve curve = SweepCurve::Exponential;
    // Glide time in seconds; 0 glides over the whole held part of the note.
    float time = 0.0f;
};

// A slow sine wobble: vibrato depth in semitones, tremolo depth as a fraction of the level.
struct Modulation final {
    float rate = 0.0f;
    float depth = 0.0f;
    bool enabled() const { return rate > 0.0f && depth > 0.0f; }
};

// One sounding note of a voice, already placed in time.
struct NoteEvent final {
    // Start in seconds from the start of the clip.
    double start = 0.0;
    // Held time in seconds; the release follows it.
    double gate = 0.0;
    // One frequency per chord member, in Hz.
    std::vector<float> frequencies;
    // Loudness from 0 to 1.
    float velocity = 1.0f;
};

// One instrument line: a waveform shaped by its envelope, filters and modulation, playing its notes.
struct VoiceDefinition final {
    Waveform wave = Waveform::Sine;
    // Fraction of a square wave's period spent high.
    float duty = 0.5f;
    float volume = 1.0f;
    Envelope envelope;
    Sweep sweep;
    Modulation vibrato;
    Modulation tremolo;
    // One-pole low-pass cutoff in Hz at the note's start and end; 0 means no filter.
    float lowpassFrom = 0.0f;
    float lowpassTo = 0.0f;
    // One-pole high-pass cutoff in Hz; 0 means no filter.
    float highpass = 0.0f;
    std::vector<NoteEvent> notes;
};

// A whole clip: its voices mixed, scaled to `peak`, of natural length or looped to `loopSeconds`.
struct SoundDefinition final {
    std::string name;
    // Where the definition came from, for error messages.
    std::string file;
    // The peak level the mix is scaled to, from 0 to 1.
    float peak = 0.8f;
    bool loop = false;
    // Length of a looping clip in seconds; sounds past it wrap round to the start.
    double loopSeconds = 0.0;
    // Least length of a clip that does not loop, in seconds; silence pads it, so a clip that is
    // restarted whenever it ends (footsteps) keeps an even beat.
    double minimumSeconds = 0.0;
    std::vector<VoiceDefinition> voices;
};

// The definition format version this build reads.
constexpr int SOUND_DEFINITION_VERSION = 1;

// Limits far above any clip of the game (whose music has 7 voices, 700 notes and 35 s, sounding
// about 210 s all told) that a damaged file still meets: each bounds the synthesiser's work.
constexpr double MAX_CLIP_SECONDS = 120.0;
constexpr std::size_t MAX_VOICES = 64;
constexpr std::size_t MAX_CLIP_NOTES = 20000;  // chord members counted one by one
constexpr std::size_t MAX_CHORD_NOTES = 8;
// The time all notes sound added up: the samples the synthesiser renders, over the sample rate.
constexpr double MAX_SOUNDING_SECONDS = 1200.0;
// Shorter attacks and releases than this click; the synthesiser lengthens them to it.
constexpr float MIN_EDGE_SECONDS = 0.002f;

// Reads a definition from parsed JSON; `file` only labels error messages. Throws SoundDefinitionError.
SoundDefinition parseSoundDefinition(const nlohmann::json& document, const std::string& name,
                                     const std::string& file);

// Reads and parses a definition file named after its clip. Throws SoundDefinitionError.
SoundDefinition loadSoundDefinition(const std::string& path, const std::string& name);

}  // namespace zeplara
