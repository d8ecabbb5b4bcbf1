/*
 * Simulates playback on a clock counted in samples that only advance() moves. Starting a clip logs
 * the play and opens a voice whose end is the clock plus the clip's sample count. Whether a voice
 * still sounds is judged by comparing clock and end, and a looping voice sounds until it is
 * stopped.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <iterator>

namespace zeplara {

namespace {
// Rounding slack of a clock summed from many short steps, in samples.
constexpr double CLOCK_SLACK_SAMPLES = 1e-6;
}  // namespace

VoiceId RecordingAudioBackend::start(const std::shared_ptr<const PcmClip>& clip, int sourceId, float volume,
                                     bool loop) {
    // Ids count up from 1, so 0 matches no voice and can be passed to stop() or isPlaying()
    // harmlessly.
    if (!clip) {
        return 0;
    }
    Voice voice;
    voice.record = PlayRecord{clip->name, sourceId, volume, loop, now()};
    voice.endSample = clockSamples_ + static_cast<double>(clip->samples.size());
    plays_.push_back(voice.record);
    if (plays_.size() > RECENT_PLAYS) plays_.pop_front();
    ++playCount_;
    ++clipCounts_[clip->name];
    const VoiceId id = nextVoice_++;
    voices_.emplace(id, std::move(voice));
    return id;
}

void RecordingAudioBackend::stop(VoiceId voice) {
    voices_.erase(voice);
}

void RecordingAudioBackend::setVolume(VoiceId voice, float volume) {
    const auto found = voices_.find(voice);
    if (found != voices_.end()) {
        found->second.record.volume = volume;
    }
}

bool RecordingAudioBackend::hasEnded(const Voice& voice) const {
    // Sixty steps of 1/60 s may sum to slightly under 44100 samples; the slack still ends a
    // one-second clip on the sixtieth.
    return !voice.record.loop && clockSamples_ >= voice.endSample - CLOCK_SLACK_SAMPLES;
}

bool RecordingAudioBackend::isPlaying(VoiceId voice) const {
    const auto found = voices_.find(voice);
    return found != voices_.end() && !hasEnded(found->second);
}

void RecordingAudioBackend::advance(double seconds) {
    if (seconds <= 0.0) {
        return;
    }
    clockSamples_ += seconds * PcmClip::SAMPLE_RATE;
    for (auto it = voices_.begin(); it != voices_.end();) {
        it = hasEnded(it->second) ? voices_.erase(it) : std::next(it);
    }
}

std::vector<PlayRecord> RecordingAudioBackend::sounding() const {
    std::vector<PlayRecord> out;
    for (const auto& [id, voice] : voices_) {
        if (!hasEnded(voice)) {
            out.push_back(voice.record);
        }
    }
    return out;
}

}  // namespace zeplara
