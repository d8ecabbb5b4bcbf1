#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/PcmClip.h"
#include "platform/audio/SoundDefinition.h"
#include "support/TempFolder.h"
#include "platform/audio/Synthesizer.h"

namespace zeplara::testing {

// Synthesises a definition given as JSON text.
inline PcmClip synthesizeText(const std::string& text) {
    return synthesize(parseSoundDefinition(nlohmann::json::parse(text), "test", "test.json"));
}

inline std::size_t secondsToIndex(double seconds) {
    return static_cast<std::size_t>(seconds * PcmClip::SAMPLE_RATE);
}

// Sign changes between consecutive samples in [from, to) seconds; a tone of f Hz has about 2 f per second.
inline int zeroCrossings(const PcmClip& clip, double from, double to) {
    int crossings = 0;
    const std::size_t end = std::min(secondsToIndex(to), clip.samples.size());
    for (std::size_t i = secondsToIndex(from) + 1; i < end; ++i) {
        if ((clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f)) {
            ++crossings;
        }
    }
    return crossings;
}

// The RMS level of the samples in [from, to) seconds.
inline float windowRms(const PcmClip& clip, double from, double to) {
    const std::size_t begin = secondsToIndex(from);
    const std::size_t end = std::min(secondsToIndex(to), clip.samples.size());
    if (end <= begin) {
        return 0.0f;
    }
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        sum += static_cast<double>(clip.samples[i]) * clip.samples[i];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin)));
}

}  // namespace zeplara::testing
