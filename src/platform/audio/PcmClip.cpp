/*
 * Measures a clip's level and converts its float samples to 16-bit integers, one pass over the
 * samples for each call and without changing the clip.
 */
#include "platform/audio/PcmClip.h"

#include <algorithm>
#include <cmath>

namespace zeplara {

float PcmClip::peak() const {
    float largest = 0.0f;
    for (float sample : samples) {
        largest = std::max(largest, std::fabs(sample));
    }
    return largest;
}

float PcmClip::rms() const {
    if (samples.empty()) {
        return 0.0f;
    }
    // Summed in double so that many small squares are not lost against a large running total.
    double sum = 0.0;
    for (float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

std::vector<std::int16_t> PcmClip::toInt16() const {
    std::vector<std::int16_t> out;
    out.reserve(samples.size());
    for (float sample : samples) {
        // Clamping comes before the conversion because a larger value would not fit in int16.
        // Scaling by 32767 keeps both signs symmetric: -1 becomes -32767, and 0.5 becomes 16384.
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        out.push_back(static_cast<std::int16_t>(std::lround(clamped * 32767.0f)));
    }
    return out;
}

}  // namespace zeplara
