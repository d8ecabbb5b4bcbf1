/*
 * Turns play requests into backend voices and remembers their numbers, so they can be stopped or
 * re-levelled later. The source's own clip has one slot, main_, where 0 means no voice, while
 * one-shots collect in a list that is pruned as they end. Each start goes through startSound, and
 * each level through the system's outputVolume. A null system_ means the system is gone, and every
 * sounding method then does nothing.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"

namespace zeplara {

// attach runs before the later members are built, so it may store the source's address but not use
// the source.
AudioSource::AudioSource(AudioSystem& system) : system_(&system), id_(system.attach(*this)) {}

AudioSource::~AudioSource() {
    if (system_) {
        // Voices must be stopped here: once the source is gone, nobody holds their numbers.
        stop();
        system_->detach(*this);
    }
}

void AudioSource::setClip(const std::string& clipName) {
    // Setting the same clip again lets it play on without a restart.
    if (clipName == clip_) {
        return;
    }
    if (system_ && main_.voice != 0) {
        system_->backend().stop(main_.voice);
    }
    main_.voice = 0;
    clip_ = clipName;
}

VoiceId AudioSource::startSound(const std::string& clipName, float scale, bool loop) {
    // Returning 0 covers every failure, so callers need only test the voice number.
    if (!system_ || !enabled_ || clipName.empty()) {
        return 0;
    }
    const std::shared_ptr<const PcmClip> clip = system_->clips().get(clipName);
    if (!clip) {
        return 0;
    }
    return system_->backend().start(clip, id_, system_->outputVolume(volume_, scale), loop);
}

void AudioSource::play() {
    if (!system_ || !enabled_) {
        return;
    }
    if (main_.voice != 0) {
        system_->backend().stop(main_.voice);
    }
    main_.voice = startSound(clip_, 1.0f, loop_);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    dropEndedOneShots();
    // Only the lower end is limited here. A scale of 2 at volume 1 sounds at 1, but after the
    // volume drops to 0.25 it sounds at 0.5, because the full scale is kept.
    const float scale = std::max(volumeScale, 0.0f);
    const VoiceId voice = startSound(clipName, scale, false);
    if (voice != 0) {
        oneShots_.push_back(Sound{voice, scale});
    }
}

void AudioSource::stop() {
    // The main voice may be 0 here; the backend ignores unknown voices.
    if (system_) {
        system_->backend().stop(main_.voice);
        for (const Sound& sound : oneShots_) {
            system_->backend().stop(sound.voice);
        }
    }
    main_.voice = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    if (!system_) {
        return false;
    }
    const AudioBackend& backend = system_->backend();
    if (main_.voice != 0 && backend.isPlaying(main_.voice)) {
        return true;
    }
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&backend](const Sound& sound) { return backend.isPlaying(sound.voice); });
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    applyVolumes();
}

void AudioSource::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Switching back on resumes nothing; a new play is needed.
    if (!enabled) {
        stop();
    }
}

void AudioSource::applyVolumes() {
    if (!system_) {
        return;
    }
    AudioBackend& backend = system_->backend();
    if (main_.voice != 0) {
        backend.setVolume(main_.voice, system_->outputVolume(volume_, main_.scale));
    }
    // Pruning first leaves only voices that still sound to be re-levelled.
    dropEndedOneShots();
    for (const Sound& sound : oneShots_) {
        backend.setVolume(sound.voice, system_->outputVolume(volume_, sound.scale));
    }
}

void AudioSource::dropEndedOneShots() {
    if (!system_) {
        return;
    }
    const AudioBackend& backend = system_->backend();
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&backend](const Sound& sound) { return !backend.isPlaying(sound.voice); }),
                    oneShots_.end());
}

}  // namespace zeplara
