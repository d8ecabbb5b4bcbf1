#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// An audio source on an object, added in content or at run time. Plays through the engine's
// AudioSystem service; without one (a bare engine in a test) it stays silent and reports
// nothing playing. Deactivating its object or disabling it silences it.
class AudioSourceComponent final : public Component {
    ZEPLARA_COMPONENT(AudioSourceComponent)
public:
    AssetRef clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnStart = false;

    void describe(Fields& fields) override;
    void onCreate() override;
    void onStart() override;
    void onActiveChanged(bool activeAndEnabled) override;
    void onDestroy() override;

    void setClip(const std::string& clipName);
    const std::string& clipName() const { return clip.name; }
    void play();
    // Plays the clip once at the source's volume times `volumeScale`, over whatever still sounds.
    void playOneShot(const std::string& clipName, float volumeScale = 1.0f);
    void stop();
    bool isPlaying() const;
    void setVolume(float newVolume);
    void setLoop(bool repeat);
    // The source switched on or off: the component's enabled flag, as the game sees it.
    void setSourceEnabled(bool enabled) { setEnabled(enabled); }
    // The platform source, or null without an audio system; for tests.
    AudioSource* source() const { return source_.get(); }

private:
    std::unique_ptr<AudioSource> source_;
};

}  // namespace zeplara
