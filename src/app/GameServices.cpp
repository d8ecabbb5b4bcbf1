/*
 * Builds the run's services, lends them to an engine and takes them down again. The settings are
 * loaded first, because the analytics endpoint, application id, store link and feedback address
 * are read from them. The feedback client borrows the store, so the store is made before it and
 * closed after it.
 */
#include "app/GameServices.h"

#include "app/Backends.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/FeedbackClient.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/PlatformServices.h"

namespace zeplara {
GameServices::GameServices(const std::filesystem::path& dataFolder, const std::string& contentDir, bool headless)
    : settings(DeploymentSettings::load(dataFolder / DeploymentSettings::FILE_NAME)) {
    store = std::make_unique<KeyValueStore>(dataFolder / "save.db");
    analytics = std::make_unique<Analytics>(dataFolder, settings.analyticsEndpoint());
    const Backends& backends = headless ? Backends::recording() : Backends::machine();
    platform = backends.platform(settings.applicationId(), dataFolder);
    platform->configureStorePage(settings.storeLink(), DeploymentSettings::STORE_SCHEME);
    feedback = std::make_unique<FeedbackClient>(*store, settings.feedbackUri());
    audio = backends.audio(contentDir);
}

GameServices::~GameServices() {
    // The feedback worker uses the store's database: stop it first.
    feedback.reset();
    audio.reset();
    if (store) store->close();
}

// The engine gets raw pointers while ownership stays here, so this object must outlive the
// engine's use of them.
void GameServices::install(Engine& engine) {
    engine.setService<DeploymentSettings>(&settings);
    engine.setService<KeyValueStore>(store.get());
    engine.setService<Analytics>(analytics.get());
    engine.setService<PlatformServices>(platform.get());
    engine.setService<FeedbackClient>(feedback.get());
    engine.setService<AudioSystem>(audio.get());
    AudioSystem* sound = audio.get();
    // Captures the audio pointer itself, so no step may run once the destructor has reset audio.
    engine.setStepObserver([sound] {
        if (sound) sound->advance(Time::STEP_SECONDS);
    });
}

}  // namespace zeplara
