#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zeplara {

// A synthesised sound: mono samples at a fixed rate, float while it is made, int16 for the mixer.
struct PcmClip final {
    // Samples per second of every clip the game makes.
    static constexpr int SAMPLE_RATE = 44100;

    // The clip's name (its definition file's base name).
    std::string name;
    // Samples in [-1, 1]; a looping clip's last sample leads straight into its first.
    std::vector<float> samples;
    // True if the clip is meant to be played on a loop (music).
    bool loop = false;

    // Length in seconds.
    double durationSeconds() const { return static_cast<double>(samples.size()) / SAMPLE_RATE; }
    // Largest absolute sample, 0 for an empty clip.
    float peak() const;
    // Root mean square level, 0 for an empty clip.
    float rms() const;
    // The samples as signed 16-bit integers, clamped to full scale.
    std::vector<std::int16_t> toInt16() const;
};

}  // namespace zeplara
