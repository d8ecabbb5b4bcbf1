/*
 * Turns a JSON sound definition into a SoundDefinition whose notes are already placed in seconds
 * and Hz, and refuses bad content with a SoundDefinitionError. The top level is read first because
 * the voices depend on its tempo and loop length. Each voice then goes through readVoice(), which
 * hands its notes to readSequence() or readTone(), and through spend(), which charges them to a
 * ClipBudget. That budget is shared by the whole clip, so a voice has to be charged before the
 * next one is read. A FieldReader is passed along to make the type and range checks.
 */
#include "platform/audio/SoundDefinition.h"

#include "platform/audio/NoteText.h"
#include "platform/base/JsonFile.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

namespace zeplara {

namespace {

using nlohmann::json;

// Upper limit in Hz for the frequency and filter cutoff fields.
constexpr float MAX_FREQUENCY = 20000.0f;

// Drops any fraction, which suits the whole-second limits it is called with: 120.0 becomes "120
// s".
std::string secondsText(double seconds) {
    return std::to_string(static_cast<int>(seconds)) + " s";
}

// What the clip's voices have used so far of the limits on a whole clip.
struct ClipBudget {
    std::size_t notes = 0;
    // Each chord member counts separately: a three-note chord sounding for 0.5 s adds 1.5.
    double soundingSeconds = 0.0;
};

// Typed access to JSON fields, with the range checks in one place. Callers pass the path of the
// enclosing object, so an error can point at a nested field such as "voices[2].envelope.attack".
class FieldReader final {
public:
    explicit FieldReader(const std::string& file) : file_(file) {}

    // Being noreturn, it lets a function such as readWaveform() end in a call to it without
    // returning a value, and lets callers treat the code after a failed check as unreachable.
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const {
        throw SoundDefinitionError(file_ + ": " + path + ": " + problem);
    }

    void requireObject(const json& value, const std::string& path) const {
        if (!value.is_object()) {
            fail(path, "expected an object");
        }
    }

    // Unknown keys are almost always typos ("atack"), which would otherwise be silently ignored.
    void rejectUnknownKeys(const json& object, const std::string& path,
                           std::initializer_list<const char*> known) const {
        for (const auto& item : object.items()) {
            bool found = false;
            for (const char* key : known) {
                found = found || item.key() == key;
            }
            if (!found) {
                fail(join(path, printableText(item.key(), 60)), "unknown field");
            }
        }
    }

    // The range applies only to a value that is present; the fallback is returned unchecked.
    // Callers use this to mark absence with a value the range excludes, such as tempo 0 where the
    // least tempo is 20, or highpass 0 where the least cutoff is 10.
    float number(const json& object, const std::string& path, const char* key, float fallback,
                 float minimum, float maximum) const {
        if (!object.contains(key)) {
            return fallback;
        }
        return numberValue(object.at(key), join(path, key), minimum, maximum);
    }

    float requiredNumber(const json& object, const std::string& path, const char* key, float minimum,
                         float maximum) const {
        if (!object.contains(key)) {
            fail(join(path, key), "missing");
        }
        return numberValue(object.at(key), join(path, key), minimum, maximum);
    }

    float numberValue(const json& value, const std::string& path, float minimum, float maximum) const {
        if (!value.is_number()) {
            fail(path, "expected a number");
        }
        // Compared as a double before narrowing, so a value too large for a float is refused
        // instead of converted. The finite test is needed for NaN, which would slip past both
        // comparisons.
        const double number = value.get<double>();
        if (!std::isfinite(number) || number < minimum || number > maximum) {
            std::ostringstream range;
            range << "must be from " << minimum << " to " << maximum << ", is " << JsonFile::quote(value);
            fail(path, range.str());
        }
        return static_cast<float>(number);
    }

    bool boolean(const json& object, const std::string& path, const char* key, bool fallback) const {
        if (!object.contains(key)) {
            return fallback;
        }
        // Only a JSON true or false is accepted; 1 or "true" fails instead of being converted.
        if (!object.at(key).is_boolean()) {
            fail(join(path, key), "expected true or false");
        }
        return object.at(key).get<bool>();
    }

    // Top-level fields are read with an empty path, so they show as "tempo" and not ".tempo".
    static std::string join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

private:
    // A reference, not a copy: the string given to the constructor must outlive the reader.
    const std::string& file_;
};

Envelope readEnvelope(const FieldReader& reader, const json& value, const std::string& path) {
    reader.requireObject(value, path);
    reader.rejectUnknownKeys(value, path, {"attack", "decay", "sustain", "release"});
    // The struct's own defaults serve as fallbacks, so {"attack": 0.1} keeps decay 0.05, sustain
    // 0.8 and release 0.05.
    Envelope envelope;
    envelope.attack = reader.number(value, path, "attack", envelope.attack, 0.0f, 10.0f);
    envelope.decay = reader.number(value, path, "decay", envelope.decay, 0.0f, 10.0f);
    envelope.sustain = reader.number(value, path, "sustain", envelope.sustain, 0.0f, 1.0f);
    envelope.release = reader.number(value, path, "release", envelope.release, 0.0f, 10.0f);
    return envelope;
}

Sweep readSweep(const FieldReader& reader, const json& value, const std::string& path) {
    reader.requireObject(value, path);
    reader.rejectUnknownKeys(value, path, {"to", "ratio", "curve", "time"});
    Sweep sweep;
    sweep.enabled = true;
    const bool hasTo = value.contains("to");
    // The two tests are equal when both fields are present and also when neither is, so one
    // comparison refuses both cases.
    if (hasTo == value.contains("ratio")) {
        reader.fail(path, "needs exactly one of \"to\" (Hz) or \"ratio\"");
    }
    // Neither range admits 0, so the field left out stays 0 and tells the two kinds of sweep
    // apart. readVoice() relies on ratio 0 meaning a sweep to a fixed frequency.
    sweep.toFrequency = reader.number(value, path, "to", 0.0f, 1.0f, MAX_FREQUENCY);
    sweep.ratio = reader.number(value, path, "ratio", 0.0f, 0.01f, 100.0f);
    sweep.time = reader.number(value, path, "time", 0.0f, 0.0f, 60.0f);
    if (value.contains("curve")) {
        const json& curve = value.at("curve");
        // Comparing with a string is simply false for a number or an object, so a value of the
        // wrong type ends in the "unknown curve" error without a type check of its own.
        if (curve == "linear") {
            sweep.curve = SweepCurve::Linear;
        } else if (curve == "exponential") {
            sweep.curve = SweepCurve::Exponential;
        } else {
            reader.fail(FieldReader::join(path, "curve"),
                        "unknown curve " + JsonFile::quote(curve) + " (expected \"linear\" or \"exponential\")");
        }
    }
    return sweep;
}

// The caller sets the depth limit because the unit differs: 12 semitones for vibrato, 1 as a
// fraction of the level for tremolo. Both fields are required, since a zero left in either would
// make Modulation::enabled() report the effect as off.
Modulation readModulation(const FieldReader& reader, const json& value, const std::string& path,
                          float maximumDepth) {
    reader.requireObject(value, path);
    reader.rejectUnknownKeys(value, path, {"rate", "depth"});
    Modulation modulation;
    modulation.rate = reader.requiredNumber(value, path, "rate", 0.0f, 200.0f);
    modulation.depth = reader.requiredNumber(value, path, "depth", 0.0f, maximumDepth);
    return modulation;
}

Waveform readWaveform(const FieldReader& reader, const json& voice, const std::string& path) {
    const std::string field = FieldReader::join(path, "wave");
    if (!voice.contains("wave")) {
        reader.fail(field, "missing");
    }
    const json& wave = voice.at("wave");
    if (wave == "sine") return Waveform::Sine;
    if (wave == "square") return Waveform::Square;
    if (wave == "triangle") return Waveform::Triangle;
    if (wave == "saw") return Waveform::Saw;
    if (wave == "noise") return Waveform::Noise;
    reader.fail(field, "unknown waveform " + JsonFile::quote(wave) +
                           " (expected sine, square, triangle, saw or noise)");
}

// The concatenated note text of a voice: a string, or an array of strings read one after another.
std::string readNoteText(const FieldReader& reader, const json& value, const std::string& path) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (!value.is_array()) {
        reader.fail(path, "expected a string or an array of strings");
    }
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string()) {
            reader.fail(path + "[" + std::to_string(i) + "]", "expected a string");
        }
        text += value[i].get<std::string>();
        // Keeps the last word of one string apart from the first of the next; "C4" and "E4" would
        // otherwise be read as the single word "C4E4".
        text += ' ';
    }
    return text;
}

// Parses the note text into tokens once, then lays the whole list out `repeat` times from `start`,
// moving a cursor in seconds. Rests move the cursor without adding an event. The limits are
// checked before the layout, so its size is bounded.
void readSequence(const FieldReader& reader, const json& voice, const std::string& path, double tempo,
                  double start, ClipBudget& budget, VoiceDefinition& out) {
    const std::string notesPath = FieldReader::join(path, "notes");
    // Tempo 0 means the field was absent. It is demanded here and not at the top level because a
    // clip made of single tones needs none.
    if (tempo <= 0.0) {
        reader.fail("tempo", "missing; it is needed by " + notesPath);
    }
    const std::string text = readNoteText(reader, voice.at("notes"), notesPath);
    const int repeat = static_cast<int>(reader.number(voice, path, "repeat", 1.0f, 1.0f, 1000.0f));
    // The cast above has already cut 2.5 to 2, so the JSON value itself is tested before the count
    // is used. A value written as 2.0 fails too, being stored as floating point.
    if (voice.contains("repeat") && !voice.at("repeat").is_number_integer()) {
        reader.fail(FieldReader::join(path, "repeat"), "expected a whole number");
    }
    // The held part as a fraction of the note's length: 0.9 leaves a gap before the next note, and
    // values above 1 overlap it.
    const float gate = reader.number(voice, path, "gate", 0.9f, 0.01f, 8.0f);
    const float transpose = reader.number(voice, path, "transpose", 0.0f, -48.0f, 48.0f);
    const float hitFrequency = reader.number(voice, path, "frequency", 440.0f, 1.0f, MAX_FREQUENCY);
    // Twelve semitones double the frequency: 12 gives 2, -12 gives 0.5 and 7 gives about 1.498.
    const float transposeRatio = std::exp2(transpose / 12.0f);
    const double beatSeconds = 60.0 / tempo;

    const std::string tooMany = "has more than " + std::to_string(MAX_CLIP_NOTES) + " notes with its repeats";
    std::vector<NoteToken> tokens;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        // Stopped at the limit: a damaged file can hold millions of words.
        if (budget.notes + tokens.size() >= MAX_CLIP_NOTES) {
            reader.fail(notesPath, tooMany);
        }
        try {
            tokens.push_back(parseNoteToken(word));
        } catch (const std::exception& error) {
            // The failing word has not been stored yet, hence the + 1 for its position; the chord
            // check below runs after storing and uses the plain size.
            reader.fail(notesPath, "note " + std::to_string(tokens.size() + 1) + " \"" + printableText(word, 40) +
                                       "\": " + printableText(error.what(), 120) +
                                       " (expected e.g. C4, F#5:0.5, Bb3+D4:2, x:0.25@0.6 or r:1)");
        }
        if (tokens.back().frequencies.size() > MAX_CHORD_NOTES) {
            reader.fail(notesPath, "note " + std::to_string(tokens.size()) + " is a chord of more than " +
                                       std::to_string(MAX_CHORD_NOTES) + " notes");
        }
    }
    if (tokens.empty()) {
        reader.fail(notesPath, "has no notes");
    }
    // Multiplied out before any event is built: 30 words repeated 700 times make 21000 and are
    // refused here. Rests count, and a chord counts once; spend() later counts the actual chord
    // members.
    if (budget.notes + tokens.size() * static_cast<std::size_t>(repeat) > MAX_CLIP_NOTES) {
        reader.fail(notesPath, tooMany);
    }
    // At tempo 120 with gate 0.9 and start 0, "C4 r E4:2" puts C4 at 0 s held for 0.45 s and E4 at
    // 1 s held for 0.9 s, and leaves the cursor at 2 s.
    double cursor = start;
    for (int round = 0; round < repeat; ++round) {
        for (const NoteToken& token : tokens) {
            const double length = token.beats * beatSeconds;
            if (!token.rest) {
                NoteEvent note;
                note.start = cursor;
                note.gate = length * gate;
                note.velocity = token.velocity;
                if (token.hit) {
                    // A hit takes the voice's frequency as written; the transposition applies to
                    // named notes only.
                    note.frequencies.push_back(hitFrequency);
                } else {
                    for (float frequency : token.frequencies) {
                        note.frequencies.push_back(frequency * transposeRatio);
                    }
                }
                out.notes.push_back(std::move(note));
            }
            // Moves on by the full length, not the gated one, so the gate changes how long notes
            // are held but not the rhythm.
            cursor += length;
        }
    }
    // Covers looping clips as well, which spend() exempts from its end check, and counts trailing
    // rests.
    if (cursor > MAX_CLIP_SECONDS) {
        reader.fail(notesPath, "lasts longer than " + secondsText(MAX_CLIP_SECONDS));
    }
}

void readTone(const FieldReader& reader, const json& voice, const std::string& path, double start,
              VoiceDefinition& out) {
    const bool hasFrequency = voice.contains("frequency");
    // Equal when both or neither are given, so exactly one remains past this point.
    if (hasFrequency == voice.contains("note")) {
        reader.fail(path, "needs exactly one of \"frequency\" (Hz), \"note\" (e.g. \"A4\") or \"notes\"");
    }
    NoteEvent note;
    note.start = start;
    // Given in seconds, so a single tone works without a tempo. The release is added after this
    // time.
    note.gate = reader.requiredNumber(voice, path, "duration", 0.001f, static_cast<float>(MAX_CLIP_SECONDS));
    if (hasFrequency) {
        note.frequencies.push_back(reader.requiredNumber(voice, path, "frequency", 1.0f, MAX_FREQUENCY));
    } else {
        const std::string notePath = FieldReader::join(path, "note");
        if (!voice.at("note").is_string()) {
            reader.fail(notePath, "expected a note name such as \"A4\"");
        }
        try {
            note.frequencies.push_back(noteFrequency(voice.at("note").get<std::string>()));
        } catch (const std::exception& error) {
            reader.fail(notePath, printableText(error.what(), 120));
        }
    }
    out.notes.push_back(std::move(note));
}

// How long the synthesiser renders a note, in seconds: its held part and its release, or only
// up to its decay when it decays to silence.
double soundingSeconds(const VoiceDefinition& voice, const NoteEvent& note) {
    const double attack = std::max(voice.envelope.attack, MIN_EDGE_SECONDS);
    const double release = std::max(voice.envelope.release, MIN_EDGE_SECONDS);
    // With attack 0.005, decay 0.05 and sustain 0, a note held for 0.5 s costs only 0.055 s. With
    // sustain 0.8 and release 0.05 it costs 0.55 s.
    if (voice.envelope.sustain <= 0.0f && note.gate > attack + voice.envelope.decay) {
        return attack + voice.envelope.decay;
    }
    return note.gate + release;
}

// The clip's limits on the notes a voice adds: the notes, the time they sound all told (the
// synthesiser's work), and for a clip that does not loop, where the last one ends.
void spend(const FieldReader& reader, const VoiceDefinition& voice, const std::string& path, bool loop,
           ClipBudget& budget) {
    for (const NoteEvent& note : voice.notes) {
        const double sounding = soundingSeconds(voice, note) * static_cast<double>(note.frequencies.size());
        budget.soundingSeconds += sounding;
        budget.notes += note.frequencies.size();
        const double release = std::max(voice.envelope.release, MIN_EDGE_SECONDS);
        // The end is taken from the gate and release even when the note decays to silence sooner.
        // A note at 119 s held for 0.98 s with release 0.05 ends at 120.03 s and is refused. Loops
        // are exempt because their tails wrap round to the start.
        if (!loop && note.start + note.gate + release > MAX_CLIP_SECONDS) {
            reader.fail(path, "sounds past " + secondsText(MAX_CLIP_SECONDS) + ", the longest a clip may last");
        }
    }
    // The budget runs over all voices so far, so the error names the voice that crossed the limit,
    // which need not be the largest.
    if (budget.notes > MAX_CLIP_NOTES) {
        reader.fail(path, "makes the clip more than " + std::to_string(MAX_CLIP_NOTES) + " notes");
    }
    if (budget.soundingSeconds > MAX_SOUNDING_SECONDS) {
        reader.fail(path, "makes the clip's notes sound for more than " + secondsText(MAX_SOUNDING_SECONDS) +
                              " all told");
    }
}

VoiceDefinition readVoice(const FieldReader& reader, const json& voice, const std::string& path,
                          double tempo, ClipBudget& budget) {
    reader.requireObject(voice, path);
    reader.rejectUnknownKeys(voice, path,
                             {"wave", "duty", "volume", "envelope", "sweep", "vibrato", "tremolo",
                              "lowpass", "highpass", "start", "frequency", "note", "duration", "notes",
                              "repeat", "gate", "transpose", "comment"});
    VoiceDefinition out;
    out.wave = readWaveform(reader, voice, path);
    out.duty = reader.number(voice, path, "duty", out.duty, 0.05f, 0.95f);
    out.volume = reader.number(voice, path, "volume", out.volume, 0.0f, 4.0f);
    if (voice.contains("envelope")) {
        out.envelope = readEnvelope(reader, voice.at("envelope"), FieldReader::join(path, "envelope"));
    }
    if (voice.contains("sweep")) {
        out.sweep = readSweep(reader, voice.at("sweep"), FieldReader::join(path, "sweep"));
    }
    if (voice.contains("vibrato")) {
        out.vibrato = readModulation(reader, voice.at("vibrato"), FieldReader::join(path, "vibrato"), 12.0f);
    }
    if (voice.contains("tremolo")) {
        out.tremolo = readModulation(reader, voice.at("tremolo"), FieldReader::join(path, "tremolo"), 1.0f);
    }
    if (voice.contains("lowpass")) {
        // An object gives a cutoff that moves from one value to the other over the note; a plain
        // number sets both ends alike and so keeps it constant.
        const json& lowpass = voice.at("lowpass");
        const std::string lowpassPath = FieldReader::join(path, "lowpass");
        if (lowpass.is_object()) {
            reader.rejectUnknownKeys(lowpass, lowpassPath, {"from", "to"});
            out.lowpassFrom = reader.requiredNumber(lowpass, lowpassPath, "from", 10.0f, MAX_FREQUENCY);
            out.lowpassTo = reader.requiredNumber(lowpass, lowpassPath, "to", 10.0f, MAX_FREQUENCY);
        } else {
            out.lowpassFrom = reader.numberValue(lowpass, lowpassPath, 10.0f, MAX_FREQUENCY);
            out.lowpassTo = out.lowpassFrom;
        }
    }
    out.highpass = reader.number(voice, path, "highpass", 0.0f, 10.0f, MAX_FREQUENCY);
    const double start = reader.number(voice, path, "start", 0.0f, 0.0f, static_cast<float>(MAX_CLIP_SECONDS));
    // "notes" decides between a sequence and a single tone. "frequency" is allowed with either: in
    // a sequence it sets the pitch of the "x" hits.
    if (voice.contains("notes")) {
        if (voice.contains("note") || voice.contains("duration")) {
            reader.fail(path, "\"notes\" cannot be combined with \"note\" or \"duration\"");
        }
        readSequence(reader, voice, path, tempo, start, budget, out);
    } else {
        // These keys pass the unknown-field check above because sequences use them, so a single
        // tone has to refuse them here or they would be ignored without a word.
        for (const char* key : {"repeat", "gate", "transpose"}) {
            if (voice.contains(key)) {
                reader.fail(FieldReader::join(path, key), "only applies to a voice with \"notes\"");
            }
        }
        readTone(reader, voice, path, start, out);
    }
    // Has to follow the reading of the notes, since it counts the events after repeats. A chord is
    // one event and rests are none, so a lone chord may still sweep to a fixed frequency.
    if (out.sweep.enabled && out.sweep.ratio == 0.0f && out.notes.size() > 1) {
        reader.fail(FieldReader::join(path, "sweep"), "a voice with several notes sweeps by \"ratio\", not \"to\"");
    }
    return out;
}

}  // namespace

SoundDefinition parseSoundDefinition(const nlohmann::json& document, const std::string& name,
                                     const std::string& file) {
    const FieldReader reader(file);
    reader.requireObject(document, "(top level)");
    // "comment" is accepted here and in each voice but not read, leaving authors a place for
    // remarks.
    reader.rejectUnknownKeys(document, "",
                             {"version", "peak", "tempo", "loop", "beats", "length", "voices", "comment"});
    if (!document.contains("version")) {
        reader.fail("version", "missing");
    }
    if (document.at("version") != SOUND_DEFINITION_VERSION) {
        reader.fail("version", "is " + JsonFile::quote(document.at("version")) + ", this build reads " +
                                   std::to_string(SOUND_DEFINITION_VERSION));
    }
    SoundDefinition definition;
    definition.name = name;
    definition.file = file;
    definition.peak = reader.number(document, "", "peak", definition.peak, 0.01f, 0.98f);
    // Stays 0 when absent; a loop or a voice with "notes" then reports it as missing.
    const double tempo = reader.number(document, "", "tempo", 0.0f, 20.0f, 1200.0f);
    definition.loop = reader.boolean(document, "", "loop", false);
    if (definition.loop) {
        if (tempo <= 0.0) {
            reader.fail("tempo", "missing; a looping clip is measured in beats");
        }
        const double beats = reader.requiredNumber(document, "", "beats", 1.0f, 4096.0f);
        // Sixteen beats at tempo 120 make a loop of 8 s.
        definition.loopSeconds = beats * 60.0 / tempo;
        if (definition.loopSeconds > MAX_CLIP_SECONDS) {
            reader.fail("beats", "makes the loop longer than " + secondsText(MAX_CLIP_SECONDS));
        }
        if (document.contains("length")) {
            reader.fail("length", "a looping clip is as long as its \"beats\"");
        }
    } else if (document.contains("beats")) {
        reader.fail("beats", "only applies to a clip with \"loop\": true");
    }
    // Stays 0 for a looping clip, where the check above has already refused the field.
    definition.minimumSeconds = reader.number(document, "", "length", 0.0f, 0.0f, static_cast<float>(MAX_CLIP_SECONDS));
    if (!document.contains("voices")) {
        reader.fail("voices", "missing");
    }
    const json& voices = document.at("voices");
    if (!voices.is_array() || voices.empty()) {
        reader.fail("voices", "expected a non-empty array of voices");
    }
    if (voices.size() > MAX_VOICES) {
        reader.fail("voices", "has " + std::to_string(voices.size()) + " voices, at most " +
                                  std::to_string(MAX_VOICES) + " may play together");
    }
    // One budget for all voices: readSequence() looks at what earlier voices used to stop early,
    // so spend() must run before the next readVoice().
    ClipBudget budget;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const std::string path = "voices[" + std::to_string(i) + "]";
        definition.voices.push_back(readVoice(reader, voices[i], path, tempo, budget));
        spend(reader, definition.voices.back(), path, definition.loop, budget);
        if (!definition.loop) {
            continue;
        }
        // A note starting past the loop's end would be folded onto the start and clash with it.
        for (const NoteEvent& note : definition.voices.back().notes) {
            // The slack makes a start that rounding left just short of the end count as being at
            // it: in an 8 s loop, 7.9999999 s is refused like 8 s. Only starts are tested, so a
            // note may ring past the end.
            if (note.start >= definition.loopSeconds - 1e-6) {
                reader.fail(path, "has notes after the loop's end (\"beats\")");
            }
        }
    }
    return definition;
}

SoundDefinition loadSoundDefinition(const std::string& path, const std::string& name) {
    nlohmann::json document;
    std::string error;
    if (!JsonFile::read(path, document, error)) {
        throw SoundDefinitionError(error);
    }
    // The path doubles as the file label in error messages.
    return parseSoundDefinition(document, name, path);
}

}  // namespace zeplara
