#pragma once

#include <string>
#include <vector>

namespace zeplara {

// One word of a voice's note text: NOTE[+NOTE...][:BEATS][@VELOCITY], where NOTE is a name such as
// "F#5", "x" (a hit at the voice's own frequency) or "r" / "-" (a rest).
struct NoteToken final {
    bool rest = false;
    bool hit = false;
    // The chord's frequencies in Hz; empty for a rest or a hit.
    std::vector<float> frequencies;
    double beats = 1.0;
    float velocity = 1.0f;
};

// The frequency in Hz of a note name such as "A4", "F#5" or "Bb3"; throws std::invalid_argument.
float noteFrequency(const std::string& noteName);

// Reads one word of note text; throws std::invalid_argument saying what is wrong with it.
NoteToken parseNoteToken(const std::string& token);

}  // namespace zeplara
