/*
 * Plays clips through SDL_mixer. start fetches or builds the clip's chunk, finds or adds a free
 * channel, and records the new voice id as that channel's owner. The other calls look the id up in
 * the owner table, so an id whose channel has since been reused matches nothing and is ignored.
 * The device must be opened through open, and the destructor undoes those steps in reverse.
 */
#include "platform/audio/SdlMixerAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/WavFile.h"
#include "platform/base/Log.h"

namespace zeplara {

namespace {

constexpr int FIRST_CHANNEL_COUNT = 16;
// Far beyond what a level sounds at once; past it a start fails instead of growing without end.
constexpr int MAX_CHANNEL_COUNT = 256;
// Small enough for prompt effects, large enough not to crackle on slow phones.
constexpr int DEVICE_BUFFER_SAMPLES = 1024;

// SDL_mixer owns one device per process.
bool deviceOpen = false;

// Maps 0..1 to SDL_mixer's integer range of 0 to 128, so 0.5 becomes 64. Clamping first matters
// because Mix_Volume treats a negative level as a query and would leave the old level in place.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
    if (deviceOpen) {
        Log::error("audio: the audio device is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error(std::string("audio: no audio system: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(PcmClip::SAMPLE_RATE, AUDIO_S16SYS, 2, DEVICE_BUFFER_SAMPLES) != 0) {
        Log::error(std::string("audio: cannot open the audio device: ") + Mix_GetError());
        // The audio subsystem was started just above, so this failure path has to release it
        // itself; no backend exists yet whose destructor would.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    deviceOpen = true;
    auto backend = std::make_unique<SdlMixerAudioBackend>(OpenToken{});
    // Mix_AllocateChannels returns the number it really allocated, and the owner table takes that
    // size so that each channel index is valid in it.
    backend->channelOwner_.assign(static_cast<std::size_t>(Mix_AllocateChannels(FIRST_CHANNEL_COUNT)), 0);
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Channel -1 means all of them. Playback stops first because the channels read from the
    // chunks, and the chunks are freed while the mixer is still open; leaving that to the member's
    // own destruction would run it after Mix_CloseAudio.
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

// Returns a pointer owned by the cache, or nullptr if the chunk cannot be made. The key is the
// clip's address, so two clips with equal content get separate chunks. A failure is not cached, so
// the next start tries again.
Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::shared_ptr<const PcmClip>& clip) {
    const auto cached = chunks_.find(clip.get());
    if (cached != chunks_.end()) {
        return cached->second.chunk.get();
    }
    // Loading through WAV lets SDL_mixer convert our mono 16-bit samples to whatever the device took.
    const std::vector<std::uint8_t> wav = encodeWav(*clip);
    // The stream reads the wav buffer in place without copying it, so the buffer must live until
    // loading is done. The 1 passed to Mix_LoadWAV_RW makes it close the stream, on failure as
    // well.
    SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk) {
        Log::error("audio: cannot make a mixer chunk for " + clip->name + ": " + Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(clip.get(), CachedChunk{clip, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk)});
    return chunk;
}

int SdlMixerAudioBackend::freeChannel() {
    const int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) {
        return channel;
    }
    const int count = channelCount();
    if (count >= MAX_CHANNEL_COUNT) {
        return -1;
    }
    // Doubling goes 16, 32, 64, 128, 256. New channels are added at the end, so the old count is
    // the index of the first new one, which is free. If nothing was added, the start fails.
    const int grown = Mix_AllocateChannels(std::min(count * 2, MAX_CHANNEL_COUNT));
    channelOwner_.resize(static_cast<std::size_t>(grown), 0);
    return grown > count ? count : -1;
}

VoiceId SdlMixerAudioBackend::start(const std::shared_ptr<const PcmClip>& clip, int sourceId, float volume,
                                    bool loop) {
    if (!clip) {
        return 0;
    }
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) {
        return 0;
    }
    const int channel = freeChannel();
    if (channel < 0) {
        Log::warning("audio: every mixer channel is busy; " + clip->name + " is not played");
        return 0;
    }
    // The level is set before the start so the first samples are not heard at the channel's old level.
    Mix_Volume(channel, mixerVolume(volume));
    // The argument counts extra repeats: -1 loops until halted, 0 plays once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::error("audio: cannot play " + clip->name + ": " + Mix_GetError());
        return 0;
    }
    const VoiceId voice = nextVoice_++;
    // Overwriting the owner retires the voice that used this channel before, so its old id can no
    // longer stop or change the new sound.
    channelOwner_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int SdlMixerAudioBackend::channelOf(VoiceId voice) const {
    // 0 marks an unowned channel in the table, so without this check a failed start's id would
    // match the first unowned channel.
    if (voice == 0) {
        return -1;
    }
    const auto found = std::find(channelOwner_.begin(), channelOwner_.end(), voice);
    return found == channelOwner_.end() ? -1 : static_cast<int>(found - channelOwner_.begin());
}

void SdlMixerAudioBackend::stop(VoiceId voice) {
    const int channel = channelOf(voice);
    if (channel < 0) {
        return;
    }
    Mix_HaltChannel(channel);
    channelOwner_[static_cast<std::size_t>(channel)] = 0;
}

void SdlMixerAudioBackend::setVolume(VoiceId voice, float volume) {
    const int channel = channelOf(voice);
    // A voice that ran to its end still owns its channel until the channel is reused or the voice
    // is stopped, so ownership alone does not prove that it sounds.
    if (channel >= 0 && Mix_Playing(channel) != 0) {
        Mix_Volume(channel, mixerVolume(volume));
    }
}

bool SdlMixerAudioBackend::isPlaying(VoiceId voice) const {
    const int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace zeplara
