#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/ClipLibrary.h"

namespace zeplara {

class AudioSource;

// The game's sound: one backend, the clip library, every live source, a master volume and a mute.
// Owned by the app and reached through the engine; sources that outlive it simply go quiet.
class AudioSystem final {
public:
    // Plays through `backend`, with clips made from `clips`.
    AudioSystem(std::unique_ptr<AudioBackend> backend, std::unique_ptr<ClipLibrary> clips);
    // Silences every source and detaches them; they stay valid but quiet.
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The silent recording backend when `headless`, else the device, falling back to the recording
    // backend (logged) when no device can be opened; clips come from `contentDir`'s sound folders.
    static std::unique_ptr<AudioSystem> create(const std::string& contentDir, bool headless);

    // Scales every sound, from 0 to 1 (clamped), applied at once.
    void setMasterVolume(float volume);
    // The master volume from 0 to 1.
    float masterVolume() const { return masterVolume_; }

    // Silences everything without stopping it (the window lost focus); unmuting restores the levels.
    void setMuted(bool muted);
    // True while muted.
    bool muted() const { return muted_; }

    // Moves the backend's clock on; call once per physics step with its length in seconds.
    void advance(double seconds) { backend_->advance(seconds); }

    // The clip library, for preloading a scene's clips or checking that a clip exists.
    ClipLibrary& clips() { return *clips_; }
    // The backend, for tests that inspect the recording backend.
    AudioBackend& backend() { return *backend_; }

private:
    friend class AudioSource;

    int attach(AudioSource& source);
    void detach(AudioSource& source);
    float outputVolume(float sourceVolume, float scale) const;

    std::unique_ptr<ClipLibrary> clips_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    int nextSourceId_ = 1;
    float masterVolume_ = 1.0f;
    bool muted_ = false;
};

}  // namespace zeplara
