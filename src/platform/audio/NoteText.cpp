/*
 * Parses the text form of notes into frequencies, lengths and velocities. parseNoteToken strips
 * the velocity and then the length from the end of a token, and hands each remaining pitch to
 * noteFrequency. Bad text is reported by throwing std::invalid_argument.
 */
#include "platform/audio/NoteText.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "platform/base/Text.h"

namespace zeplara {

namespace {

double parsePositive(const std::string& text, const char* what) {
    std::size_t used = 0;
    double value = 0.0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // std::stod stops at the first character it cannot use, so "1.5x" uses 3 of 4 characters and
    // is refused; it also accepts "inf" and "nan", hence the finite test.
    if (used == 0 || used != text.size() || !std::isfinite(value) || value <= 0.0) {
        throw std::invalid_argument(std::string("bad ") + what);
    }
    return value;
}

}  // namespace

float noteFrequency(const std::string& noteName) {
    // Semitones above C, indexed from A; octaves start at C, so A and B have the highest values.
    static constexpr int LETTER_SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (noteName.empty() || noteName[0] < 'A' || noteName[0] > 'G') {
        throw std::invalid_argument("unknown note name \"" + printableText(noteName, 40) + "\"");
    }
    int semitone = LETTER_SEMITONES[noteName[0] - 'A'];
    std::size_t position = 1;
    // Accidentals add up and may cross the octave: "Cb4" gives semitone -1 and so the same pitch
    // as "B3".
    while (position < noteName.size() && (noteName[position] == '#' || noteName[position] == 'b')) {
        semitone += noteName[position] == '#' ? 1 : -1;
        ++position;
    }
    const std::string octaveText = noteName.substr(position);
    const bool octaveIsNumber = !octaveText.empty() && octaveText.size() <= 2 &&
                                (std::isdigit(static_cast<unsigned char>(octaveText.back())) != 0) &&
                                (octaveText.size() == 1 || octaveText[0] == '-');
    if (!octaveIsNumber) {
        throw std::invalid_argument("note \"" + printableText(noteName, 40) + "\" has no octave from -1 to 9");
    }
    const int octave = std::stoi(octaveText);
    // "A4" gives (4 + 1) * 12 + 9 = 69, which is 440 Hz; "C4" gives 60, about 261.6 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

NoteToken parseNoteToken(const std::string& token) {
    NoteToken parsed;
    std::string pitch = token;
    const auto at = pitch.find('@');
    if (at != std::string::npos) {
        parsed.velocity = static_cast<float>(parsePositive(pitch.substr(at + 1), "velocity"));
        if (parsed.velocity > 1.0f) {
            throw std::invalid_argument("velocity above 1");
        }
        pitch.resize(at);
    }
    const auto colon = pitch.find(':');
    if (colon != std::string::npos) {
        parsed.beats = parsePositive(pitch.substr(colon + 1), "length in beats");
        pitch.resize(colon);
    }
    if (pitch == "r" || pitch == "-") {
        parsed.rest = true;
        return parsed;
    }
    if (pitch == "x") {
        parsed.hit = true;
        return parsed;
    }
    std::size_t begin = 0;
    // With <=, an empty token or a trailing '+' still passes an empty piece to noteFrequency,
    // which throws; after the last piece begin is size + 1 and the loop ends.
    while (begin <= pitch.size()) {
        const auto plus = pitch.find('+', begin);
        const auto end = plus == std::string::npos ? pitch.size() : plus;
        parsed.frequencies.push_back(noteFrequency(pitch.substr(begin, end - begin)));
        begin = end + 1;
    }
    return parsed;
}

}  // namespace zeplara
