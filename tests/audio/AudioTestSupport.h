#pragma once

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/PcmClip.h"
#include "platform/audio/SoundDefinition.h"
#include "platform/audio/Synthesizer.h"

namespace zeplara::testing {

// A fresh folder under the system's temp folder, removed with the object.
class TempFolder final {
public:
    TempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("zeplara-audio-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path() const { return path_.string(); }

    // Writes `text` to `relative` inside the folder, making sub-folders; returns the full path.
    std::string write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

private:
    std::filesystem::path path_;
};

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
