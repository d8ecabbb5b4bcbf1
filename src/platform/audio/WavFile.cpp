/*
 * Builds a WAV file in memory and can save it to disk. encodeWav converts the clip to 16-bit
 * samples first, because the header must state the data size before the samples follow;
 * writeWavFile then writes those bytes unchanged.
 */
#include "platform/audio/WavFile.h"

#include <fstream>

#include "platform/base/Log.h"

namespace zeplara {

namespace {

// Copies exactly four bytes and no terminator, as chunk tags require; the space in "fmt " is part
// of the tag.
void appendText(std::vector<std::uint8_t>& out, const char* text) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(text[i]));
    }
}

// WAV is little-endian whatever the machine is.
void appendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
    }
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const PcmClip& clip) {
    constexpr std::uint32_t CHANNELS = 1;
    constexpr std::uint32_t BYTES_PER_SAMPLE = 2;
    const std::vector<std::int16_t> pcm = clip.toInt16();
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * BYTES_PER_SAMPLE);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    appendText(out, "RIFF");
    // This size leaves out the tag and the size field themselves: 44 header bytes less 8 is 36,
    // plus the samples.
    appendLittleEndian(out, 36 + dataBytes, 4);
    appendText(out, "WAVE");
    appendText(out, "fmt ");
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, 1, 2);  // integer PCM
    appendLittleEndian(out, CHANNELS, 2);
    appendLittleEndian(out, PcmClip::SAMPLE_RATE, 4);
    appendLittleEndian(out, PcmClip::SAMPLE_RATE * CHANNELS * BYTES_PER_SAMPLE, 4);
    appendLittleEndian(out, CHANNELS * BYTES_PER_SAMPLE, 2);
    appendLittleEndian(out, BYTES_PER_SAMPLE * 8, 2);
    appendText(out, "data");
    appendLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : pcm) {
        // Going through the unsigned type keeps the bit pattern of negative samples: -1 is stored
        // as FF FF.
        appendLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

bool writeWavFile(const PcmClip& clip, const std::string& path) {
    const std::vector<std::uint8_t> bytes = encodeWav(clip);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A failed open also arrives here, so it ends in the same log line as a failed write.
    if (!file) {
        Log::error("audio: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace zeplara
