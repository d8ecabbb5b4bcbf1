#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/PcmClip.h"

namespace zeplara {

// One playing instance of a clip inside a backend; 0 is never a live voice.
using VoiceId = std::uint32_t;

// What the audio system needs from a mixer: start, stop and re-level voices, ask if they still sound.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` at `volume` (0 to 1) once, or endlessly if `loop`, for the source `sourceId`;
    // returns the new voice, or 0 if nothing could be played (logged).
    virtual VoiceId start(const std::shared_ptr<const PcmClip>& clip, int sourceId, float volume, bool loop) = 0;

    // Silences the voice at once; an ended or unknown voice is ignored.
    virtual void stop(VoiceId voice) = 0;

    // Changes a sounding voice's volume (0 to 1) at once; an ended or unknown voice is ignored.
    virtual void setVolume(VoiceId voice, float volume) = 0;

    // True while the voice is still sounding.
    virtual bool isPlaying(VoiceId voice) const = 0;

    // Moves a simulated clock on by `seconds`; a backend on a real device ignores it.
    virtual void advance(double seconds) = 0;
};

}  // namespace zeplara
