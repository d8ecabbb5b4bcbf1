/*
 * Checks that sound definitions in JSON are either read into voices and timed notes or refused
 * with a SoundDefinitionError that says where the fault is. Bad definitions sit in tables, each
 * with a piece of text that the message must contain; a case is written to a temporary file and
 * loaded, so the message can be checked for the path as well. Other tests parse a document
 * directly, and one follows a sequence through to its start times and lengths.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AudioTestSupport.h"
#include "platform/audio/SoundDefinition.h"

#include <nlohmann/json.hpp>

namespace zeplara {
namespace {

// One faulty definition and the test made from it. The label becomes part of the test's name, so
// labels must still differ once their other characters have turned into underscores.
struct BadCase {
    const char* label;
    const char* text;
    // What the message must say besides the file: the field and the problem.
    const char* expected;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of BadCase;
// without it a failure would show the struct as raw bytes.
void PrintTo(const BadCase& value, std::ostream* out) { *out << value.label; }

// Voices are counted from 0 but notes from 1, so "voices[1].notes: note 2" is the second voice's
// second note. Some rows depend on their numbers: 10 + 11 notes repeated 1000 times make 21000,
// over the limit of 20000, while the tempo of 1200 keeps them to 10.5 s; and with a loop of 2
// beats the third one-beat note would begin just where the loop ends.
const BadCase BAD_CASES[] = {
    {"not JSON", R"({"version": 1,)", "not valid JSON"},
    {"not an object", R"([1, 2])", "(top level): expected an object"},
    {"no version", R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 1}]})", "version: missing"},
    {"wrong version", R"({"version": 2, "voices": []})", "version: is 2, this build reads 1"},
    {"no voices", R"({"version": 1})", "voices: missing"},
    {"empty voices", R"({"version": 1, "voices": []})", "voices: expected a non-empty array"},
    {"unknown top field", R"({"version": 1, "tempi": 90, "voices": []})", "tempi: unknown field"},
    {"unknown wave", R"({"version": 1, "voices": [{"wave": "sinus", "frequency": 440, "duration": 1}]})",
     "voices[0].wave: unknown waveform \"sinus\""},
    {"missing wave", R"({"version": 1, "voices": [{"frequency": 440, "duration": 1}]})", "voices[0].wave: missing"},
    {"envelope typo",
     R"({"version": 1, "voices": [{"wave": "sine", "frequency": 440, "duration": 1, "envelope": {"atack": 0.1}}]})",
     "voices[0].envelope.atack: unknown field"},
    {"sustain above 1",
     R"({"version": 1, "voices": [{"wave": "sine", "frequency": 440, "duration": 1, "envelope": {"sustain": 2}}]})",
     "voices[0].envelope.sustain: must be from 0 to 1, is 2"},
    {"negative duration", R"({"version": 1, "voices": [{"wave": "sine", "frequency": 440, "duration": -1}]})",
     "voices[0].duration: must be from"},
    {"missing duration", R"({"version": 1, "voices": [{"wave": "sine", "frequency": 440}]})",
     "voices[0].duration: missing"},
    {"text frequency", R"({"version": 1, "voices": [{"wave": "sine", "frequency": "high", "duration": 1}]})",
     "voices[0].frequency: expected a number"},
    {"frequency and note",
     R"({"version": 1, "voices": [{"wave": "sine", "frequency": 440, "note": "A4", "duration": 1}]})",
     "voices[0]: needs exactly one of"},
    {"bad tone note", R"({"version": 1, "voices": [{"wave": "sine", "note": "H4", "duration": 1}]})",
     "voices[0].note: unknown note name \"H4\""},
    {"voice with no pitch", R"({"version": 1, "voices": [{"wave": "sine", "duration": 1}]})",
     "voices[0]: needs exactly one of"},
    {"bad note in second voice",
     R"({"version": 1, "tempo": 120, "voices": [{"wave": "sine", "notes": "C4"}, {"wave": "sine", "notes": "C4 H4:2 E4"}]})",
     "voices[1].notes: note 2 \"H4:2\""},
    {"bad beats", R"({"version": 1, "tempo": 120, "voices": [{"wave": "sine", "notes": "C4:fast"}]})",
     "voices[0].notes: note 1 \"C4:fast\": bad length in beats"},
    {"fractional repeat", R"({"version": 1, "tempo": 120, "voices": [{"wave": "sine", "notes": "C4", "repeat": 1.5}]})",
     "voices[0].repeat: expected a whole number"},
    {"too many notes", R"({"version": 1, "tempo": 1200, "voices": [{"wave": "sine", "repeat": 1000, "notes": [
        "C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01",
        "C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01"]}]})",
     "voices[0].notes: has more than 20000 notes"},
    {"notes without tempo", R"({"version": 1, "voices": [{"wave": "sine", "notes": "C4 D4"}]})",
     "tempo: missing; it is needed by voices[0].notes"},
    {"notes and duration",
     R"({"version": 1, "tempo": 120, "voices": [{"wave": "sine", "notes": "C4", "duration": 1}]})",
     "voices[0]: \"notes\" cannot be combined"},
    {"loop without beats",
     R"({"version": 1, "tempo": 120, "loop": true, "voices": [{"wave": "sine", "notes": "C4"}]})",
     "beats: missing"},
    {"notes past the loop",
     R"({"version": 1, "tempo": 120, "loop": true, "beats": 2, "voices": [{"wave": "sine", "notes": "C4 D4 E4"}]})",
     "voices[0]: has notes after the loop's end"},
    {"sweep without target",
     R"({"version": 1, "voices": [{"wave": "sine", "frequency": 440, "duration": 1, "sweep": {"curve": "linear"}}]})",
     "voices[0].sweep: needs exactly one of"},
    {"unknown curve",
     R"({"version": 1, "voices": [{"wave": "sine", "frequency": 440, "duration": 1, "sweep": {"to": 9, "curve": "s"}}]})",
     "voices[0].sweep.curve: unknown curve \"s\""},
    {"absolute sweep on a sequence",
     R"({"version": 1, "tempo": 120, "voices": [{"wave": "sine", "notes": "C4 D4", "sweep": {"to": 100}}]})",
     "voices[0].sweep: a voice with several notes sweeps by \"ratio\""},
    {"length on a loop",
     R"({"version": 1, "tempo": 120, "loop": true, "beats": 4, "length": 3, "voices": [{"wave": "sine", "notes": "C4"}]})",
     "length: a looping clip is as long as its \"beats\""},
    {"peak that clips", R"({"version": 1, "peak": 1.2, "voices": [{"wave": "sine", "frequency": 440, "duration": 1}]})",
     "peak: must be from"},
};

class SoundDefinitionBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(SoundDefinitionBad, FailsNamingTheFileAndTheField) {
    const testing::TempFolder folder;
    const std::string path = folder.write("broken.json", GetParam().text);
    try {
        loadSoundDefinition(path, "broken");
        FAIL() << GetParam().label << ": no error";
    } catch (const SoundDefinitionError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(path + ": "), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundDefinitionBad, ::testing::ValuesIn(BAD_CASES), [](const auto& test) {
    std::string name = test.param.label;
    for (char& c : name) {
        // A test name may hold only letters, digits and underscores: "not JSON" becomes
        // "not_JSON". The cast is needed because isalnum is undefined for negative char values.
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
});

// `count` copies of `voice` as a voices array.
std::string voices(int count, const std::string& voice) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) text += (i > 0 ? ", " : "") + voice;
    return text + "]";
}

std::string repeated(const std::string& word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += word + " ";
    return text;
}

// Each limit just past what it allows, and at it: a damaged file (a grown array, a huge count, a
// long duration) is refused before the synthesiser spends minutes on it.
TEST(SoundDefinition, ClipsPastTheLimitsAreRefusedNamingTheFieldAndClipsAtThemLoad) {
    const std::string tone = R"({"wave": "sine", "frequency": 440, "duration": 1})";
    // Sixty of these make 1200 s by their durations alone, and the time each rings on afterwards
    // takes the sum past the limit. That is why the case names voices[59], the sixtieth, and not
    // the last one.
    const std::string longTone = R"({"wave": "sine", "frequency": 440, "duration": 20})";
    // 8 notes repeated 1000 times. Two voices make 16000 notes and the third 24000, so the refusal
    // at voices[2] shows that the limit of 20000 holds for the whole clip and not for each voice.
    const std::string eightThousandNotes = R"({"wave": "sine", "repeat": 1000, "notes": "C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01 C4:0.01"})";
    // At 60 beats a minute the 99 notes fit inside the loop of 100 beats, but each rings on for 10
    // s. That is more than 990 s a voice, so two voices already pass 1200 s although the loop
    // lasts only 100 s.
    const std::string ringingLoopVoice = R"({"wave": "sine", "repeat": 99, "notes": "C4", "envelope": {"release": 10}})";
    struct Case {
        const char* label;
        std::string text;
        const char* expected;  // empty: the clip loads
    };
    // Several cases come in pairs around a limit: 65 voices against 64, a chord of nine against
    // eight, a tone to 50 + 100 = 150 s against one to 60 + 59.9 = 119.9 s, which leaves 0.1 s
    // under the limit of 120 s for its release.
    const Case cases[] = {
        {"65 voices", R"({"version": 1, "voices": )" + voices(65, tone) + "}", "voices: has 65 voices, at most 64"},
        {"64 voices", R"({"version": 1, "voices": )" + voices(64, tone) + "}", ""},
        {"sounding too long all told", R"({"version": 1, "voices": )" + voices(64, longTone) + "}",
         "voices[59]: makes the clip's notes sound for more than 1200 s all told"},
        {"a long tone", R"({"version": 1, "voices": [{"wave": "sine", "frequency": 440, "start": 50, "duration": 100}]})",
         "voices[0]: sounds past 120 s"},
        {"a tone to the longest end", R"({"version": 1, "voices": [{"wave": "sine", "frequency": 440, "start": 60, "duration": 59.9}]})", ""},
        {"notes over the voices", R"({"version": 1, "tempo": 1200, "voices": )" + voices(3, eightThousandNotes) + "}",
         "voices[2].notes: has more than 20000 notes"},
        {"100,000 words", R"({"version": 1, "tempo": 120, "voices": [{"wave": "sine", "notes": ")" + repeated("C4", 100000) + R"("}]})",
         "voices[0].notes: has more than 20000 notes"},
        {"a chord of nine", R"({"version": 1, "tempo": 120, "voices": [{"wave": "sine", "notes": "C4 C4+D4+E4+F4+G4+A4+B4+C5+D5"}]})",
         "voices[0].notes: note 2 is a chord of more than 8 notes"},
        {"a chord of eight", R"({"version": 1, "tempo": 120, "voices": [{"wave": "sine", "notes": "C4+D4+E4+F4+G4+A4+B4+C5"}]})", ""},
        {"a loop whose notes ring on", R"({"version": 1, "tempo": 60, "loop": true, "beats": 100, "voices": )" + voices(20, ringingLoopVoice) + "}",
         "makes the clip's notes sound for more than 1200 s all told"},
    };
    const testing::TempFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.write("damaged.json", c.text);
        try {
            const SoundDefinition definition = loadSoundDefinition(path, "damaged");
            EXPECT_STREQ(c.expected, "") << c.label << ": loaded";
        } catch (const SoundDefinitionError& error) {
            const std::string message = error.what();
            // Needed beside the search below: find() of an empty text succeeds in any message, so
            // a case that should load would otherwise pass when refused.
            EXPECT_NE(std::string(c.expected), "") << c.label << ": " << message;
            // rfind() from position 0 can match only at the very start, so the message must begin
            // with the path.
            EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << c.label << ": " << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.label << ": " << message;
        }
    }
}

TEST(SoundDefinition, ANoteThatIsNotOneIsQuotedShortAndEscaped) {
    const std::string word = "\\u001b[2J" + std::string(100000, 'H');
    const nlohmann::json document = nlohmann::json::parse(R"({"version": 1, "tempo": 120, "voices": [{"wave": "sine", "notes": ")" + word + R"("}, {"wave": "sine", "duration": 1, "note": ")" + word + R"("}]})");
    for (const bool tone : {false, true}) {
        nlohmann::json one = document;
        // Leaves one faulty voice: the tone with "note" when the flag is true, else the sequence
        // with "notes". Working on a copy gives both rounds the two voices to start from.
        one["voices"].erase(tone ? 0 : 1);
        try {
            parseSoundDefinition(one, "damaged", "damaged.json");
            FAIL() << "no error";
        } catch (const SoundDefinitionError& error) {
            const std::string message = error.what();
            EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
            EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
            EXPECT_NE(message.find("\\x1b[2JHHH"), std::string::npos) << message;
        }
    }
}

TEST(SoundDefinition, AMissingFileIsReportedByPath) {
    EXPECT_THROW(
        {
            try {
                loadSoundDefinition("/nonexistent/zeplara/pop.json", "pop");
            } catch (const SoundDefinitionError& error) {
                // The message is checked here and the exception then thrown on, as EXPECT_THROW
                // looks only at the type and needs the exception to reach it.
                EXPECT_STREQ(error.what(), "/nonexistent/zeplara/pop.json: cannot be opened");
                throw;
            }
        },
        SoundDefinitionError);
}

TEST(SoundDefinition, ReadsDefaultsAndPlacesSequenceNotesInTime) {
    const SoundDefinition definition = parseSoundDefinition(nlohmann::json::parse(R"({"version": 1, "tempo": 120,
        "voices": [{"wave": "square", "notes": ["C4:0.5 r:0.5", "E4+G4:2@0.5"], "start": 0.25}]})"),
                                                            "jingle", "jingle.json");
    EXPECT_FLOAT_EQ(definition.peak, 0.8f);
    ASSERT_EQ(definition.voices.size(), 1u);
    const auto& notes = definition.voices[0].notes;
    // The rest takes up time but makes no note, and the chord counts as one note holding two
    // frequencies.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_DOUBLE_EQ(notes[0].start, 0.25);
    EXPECT_NEAR(notes[0].gate, 0.25 * 0.9, 1e-6);
    // A beat at 120 a minute is 0.5 s. C4 begins at the voice's start of 0.25 and takes half a
    // beat, 0.25 s; the rest takes another 0.25 s, so the chord begins at 0.75.
    EXPECT_DOUBLE_EQ(notes[1].start, 0.75);
    // 2 beats are 1 s, of which the note is held for 0.9 when the definition does not say
    // otherwise.
    EXPECT_NEAR(notes[1].gate, 1.0 * 0.9, 1e-6);
    EXPECT_FLOAT_EQ(notes[1].velocity, 0.5f);
    ASSERT_EQ(notes[1].frequencies.size(), 2u);
    EXPECT_NEAR(notes[1].frequencies[1], 392.0f, 0.1f);
}

}  // namespace
}  // namespace zeplara
