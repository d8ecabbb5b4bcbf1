#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace zeplara {

// The device backend: SDL_mixer chunks made once per clip, one mixer channel per sounding voice,
// channels added as more voices overlap.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    // Lets only open() construct a backend while std::make_unique still can.
    class OpenToken final {
        friend class SdlMixerAudioBackend;
        OpenToken() = default;
    };

    // Opens the audio device; returns nullptr (logged) if there is none or one is already open.
    static std::unique_ptr<SdlMixerAudioBackend> open();
    // Use open(); the token keeps the device from being bypassed.
    explicit SdlMixerAudioBackend(OpenToken) {}
    // Halts every channel, frees the chunks and closes the device.
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    VoiceId start(const std::shared_ptr<const PcmClip>& clip, int sourceId, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    void advance(double seconds) override {}

    // Mixer channels allocated so far.
    int channelCount() const { return static_cast<int>(channelOwner_.size()); }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct CachedChunk {
        // Held so that the clip, and so the cache key, outlives its chunk.
        std::shared_ptr<const PcmClip> clip;
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    };

    Mix_Chunk* chunkFor(const std::shared_ptr<const PcmClip>& clip);
    int freeChannel();
    int channelOf(VoiceId voice) const;

    std::unordered_map<const PcmClip*, CachedChunk> chunks_;
    // Which voice last started on each channel; a channel still playing belongs to that voice.
    std::vector<VoiceId> channelOwner_;
    VoiceId nextVoice_ = 1;
};

}  // namespace zeplara
