#pragma once

#include <cstddef>
#include <deque>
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

// The headless backend: mixes nothing, counts every start (keeping the latest few whole) and
// lets voices end by a simulated clock, so is-playing holds exactly as long as the clip would
// sound. A run of millions of steps keeps its memory: counts grow, the list does not.
class RecordingAudioBackend final : public AudioBackend {
public:
    VoiceId start(const std::shared_ptr<const PcmClip>& clip, int sourceId, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    void advance(double seconds) override;

    // How many starts `plays()` keeps.
    static constexpr std::size_t RECENT_PLAYS = 256;

    // The latest starts, at most RECENT_PLAYS of them, oldest first.
    const std::deque<PlayRecord>& plays() const { return plays_; }
    // Every start since the backend was made or the starts were last forgotten.
    long long playCount() const { return playCount_; }
    // The starts of one clip, counted the same way.
    long long playCount(const std::string& clip) const {
        const auto found = clipCounts_.find(clip);
        return found == clipCounts_.end() ? 0 : found->second;
    }
    // Forgets the recorded starts and their counts; sounding voices go on.
    void clearPlays() {
        plays_.clear();
        clipCounts_.clear();
        playCount_ = 0;
    }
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

    std::deque<PlayRecord> plays_;
    std::map<std::string, long long> clipCounts_;
    long long playCount_ = 0;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    // Counted in samples so that physics steps end a clip on the step its last sample plays.
    double clockSamples_ = 0.0;
};

}  // namespace zeplara
