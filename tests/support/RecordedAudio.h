#pragma once

#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace zeplara::testing {

// A silent audio system on the shipped clips that records what is played, as the engine's
// service, its clock moved on with each physics step as a run moves it.
inline std::unique_ptr<AudioSystem> recordedAudioOn(Engine& engine) {
    std::unique_ptr<AudioSystem> audio = AudioSystem::create(ZEPLARA_CONTENT_DIR, true);
    engine.setService<AudioSystem>(audio.get());
    AudioSystem* system = audio.get();
    engine.setStepObserver([system] { system->advance(Time::STEP_SECONDS); });
    return audio;
}

inline RecordingAudioBackend& recordingOf(AudioSystem& audio) {
    return static_cast<RecordingAudioBackend&>(audio.backend());
}

}  // namespace zeplara::testing
