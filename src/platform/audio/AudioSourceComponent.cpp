/*
 * Wraps an AudioSource in a component, keeping the fields and the source in step. The source
 * exists from onCreate to onDestroy, and only if the engine has an AudioSystem, so every use of it
 * checks for null first.
 */
#include "platform/audio/AudioSourceComponent.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace zeplara {

void AudioSourceComponent::describe(Fields& fields) {
    fields.addAsset("clip", "clip", clip).add("volume", volume).add("loop", loop).add("playOnStart", playOnStart);
}

void AudioSourceComponent::onCreate() {
    AudioSystem* system = engine().service<AudioSystem>();
    if (!system) return;
    source_ = std::make_unique<AudioSource>(*system);
    // Setters called before this point changed only the fields, which are copied into the new
    // source here.
    if (!clip.empty()) source_->setClip(clip.name);
    source_->setVolume(volume);
    source_->setLoop(loop);
    // The source starts out enabled, so an object created inactive has to switch it off here;
    // later changes arrive through onActiveChanged.
    source_->setEnabled(isActiveAndEnabled());
}

void AudioSourceComponent::onStart() {
    if (playOnStart) play();
}

void AudioSourceComponent::onActiveChanged(bool activeAndEnabled) {
    if (source_) source_->setEnabled(activeAndEnabled);
}

void AudioSourceComponent::onDestroy() { source_.reset(); }

void AudioSourceComponent::setClip(const std::string& clipName) {
    clip.name = clipName;
    if (source_) source_->setClip(clipName);
}

void AudioSourceComponent::play() {
    if (source_ && isActiveAndEnabled()) source_->play();
}

void AudioSourceComponent::playOneShot(const std::string& clipName, float volumeScale) {
    if (source_ && isActiveAndEnabled()) source_->playOneShot(clipName, volumeScale);
}

void AudioSourceComponent::stop() {
    if (source_) source_->stop();
}

bool AudioSourceComponent::isPlaying() const { return source_ && source_->isPlaying(); }

void AudioSourceComponent::setVolume(float newVolume) {
    volume = newVolume;
    if (source_) source_->setVolume(newVolume);
}

void AudioSourceComponent::setLoop(bool repeat) {
    loop = repeat;
    if (source_) source_->setLoop(repeat);
}

}  // namespace zeplara
