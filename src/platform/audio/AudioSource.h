#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace zeplara {

class AudioSystem;

// A place sounds come from, owned by whoever makes it (a component, a test). It has its own clip,
// played with play(), and any number of overlapping one-shots. Stopping or disabling the source
// silences both, and its volume applies at once to everything it is sounding.
class AudioSource final {
public:
    // Registers with `system`; the source goes quiet if the system is destroyed first.
    explicit AudioSource(AudioSystem& system);
    // Stops everything the source is sounding.
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // A number unique among the system's sources, as the recording backend reports it.
    int id() const { return id_; }

    // Sets the clip play() starts, by clip name; a different clip stops the one playing.
    void setClip(const std::string& clipName);
    // The clip play() starts; empty if none was set.
    const std::string& clip() const { return clip_; }

    // Starts the source's clip from its beginning, replacing its previous play() but not its
    // one-shots; does nothing when disabled, with no clip, or if the clip cannot be made (logged).
    void play();
    // Plays `clipName` once at the source's volume times `volumeScale` (0 or more), leaving every
    // sound already playing on the source untouched; does nothing when disabled.
    void playOneShot(const std::string& clipName, float volumeScale = 1.0f);
    // Silences the source's clip and all its one-shots.
    void stop();
    // True while the source's clip or any of its one-shots is still sounding.
    bool isPlaying() const;

    // Sets the volume from 0 to 1 (clamped), also for sounds already playing.
    void setVolume(float volume);
    // The volume from 0 to 1.
    float volume() const { return volume_; }

    // Makes the next play() repeat its clip endlessly; a play already sounding keeps its mode.
    void setLoop(bool loop) { loop_ = loop; }
    // True if play() repeats its clip.
    bool loop() const { return loop_; }

    // Switches the source on or off; switching off silences it, and an off source plays nothing.
    void setEnabled(bool enabled);
    // True if the source can play.
    bool enabled() const { return enabled_; }

private:
    friend class AudioSystem;

    struct Sound {
        VoiceId voice = 0;
        float scale = 1.0f;
    };

    VoiceId startSound(const std::string& clipName, float scale, bool loop);
    void applyVolumes();
    void dropEndedOneShots();

    AudioSystem* system_;
    int id_;
    std::string clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool enabled_ = true;
    Sound main_;
    std::vector<Sound> oneShots_;
};

}  // namespace zeplara
