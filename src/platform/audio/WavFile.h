#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/PcmClip.h"

namespace zeplara {

// The clip as a complete 16-bit mono PCM WAV file in memory.
std::vector<std::uint8_t> encodeWav(const PcmClip& clip);

// Writes the clip as a WAV file at `path`; returns false (and logs why) if the file cannot be written.
bool writeWavFile(const PcmClip& clip, const std::string& path);

}  // namespace zeplara
