/*
 * Keeps the list of live sources and works out the level each sound is played at. Sources add and
 * remove themselves through attach and detach, and a change to the master volume or the mute makes
 * each one send its levels to the backend again.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SdlMixerAudioBackend.h"
#include "platform/base/Log.h"

namespace zeplara {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, std::unique_ptr<ClipLibrary> clips)
    : clips_(std::move(clips)), backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() {
    for (AudioSource* source : sources_) {
        // Stop comes first because it needs system_ to reach the backend, which still exists while
        // this body runs. Clearing the pointer then keeps the source's destructor from calling
        // detach on a dead system.
        source->stop();
        source->system_ = nullptr;
    }
}

std::unique_ptr<AudioSystem> AudioSystem::create(const std::string& contentDir, bool headless) {
    std::unique_ptr<AudioBackend> backend;
    if (!headless) {
        backend = SdlMixerAudioBackend::open();
        if (!backend) {
            Log::warning("audio: playing without sound");
        }
    }
    // Reached both when headless and when the device failed to open, so the system always gets a
    // backend.
    if (!backend) {
        backend = std::make_unique<RecordingAudioBackend>();
    }
    return std::make_unique<AudioSystem>(std::move(backend),
                                         std::make_unique<ClipLibrary>(ClipLibrary::contentFolders(contentDir)));
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (AudioSource* source : sources_) {
        source->applyVolumes();
    }
}

void AudioSystem::setMuted(bool muted) {
    muted_ = muted;
    for (AudioSource* source : sources_) {
        source->applyVolumes();
    }
}

int AudioSystem::attach(AudioSource& source) {
    sources_.push_back(&source);
    // Numbers start at 1 and are not reused after a detach.
    return nextSourceId_++;
}

void AudioSystem::detach(AudioSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

float AudioSystem::outputVolume(float sourceVolume, float scale) const {
    // Muted voices keep running at level 0, so unmuting finds them further along, not restarted.
    if (muted_) {
        return 0.0f;
    }
    // A source at 0.8, scale 1.5 and master 0.5 gives 0.6; a product above 1 is cut to 1.
    return std::clamp(sourceVolume * scale * masterVolume_, 0.0f, 1.0f);
}

}  // namespace zeplara
