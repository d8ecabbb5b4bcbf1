#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace zeplara {

// One clip started on the recording backend, as a test would want to assert it.
struct PlayRecord final {
    std::string clip;
    int source = 0;
    // The voice's volume from 0 to 1 when it started (source volume, one-shot scale, master, mute).
    float volume = 0.0f;
    bool loop = false;
    // Simulated time of the start in seconds since the backend was made.
    double time = 0.0;
};

// The headless backend: mixes nothing, records every start and lets voices end by a simulated
// clock, so is-playing holds exactly as long as the clip would sound.
class RecordingAudioBackend final : public AudioBackend {
public:
    VoiceId start(const std::shared_ptr<const PcmClip>& clip, int sourceId, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    void advance(double seconds) override;

    // Every start so far, oldest first.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    // Forgets the recorded starts; sounding voices go on.
    void clearPlays() { plays_.clear(); }
    // The voices sounding now, each with its current volume, in start order.
    std::vector<PlayRecord> sounding() const;
    // Simulated seconds since the backend was made.
    double now() const { return clockSamples_ / PcmClip::SAMPLE_RATE; }

private:
    struct Voice {
        PlayRecord record;
        double endSample = 0.0;
    };
    bool hasEnded(const Voice& voice) const;

    std::vector<PlayRecord> plays_;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    // Counted in samples so that physics steps end a clip on the step its last sample plays.
    double clockSamples_ = 0.0;
};

}  // namespace zeplara
