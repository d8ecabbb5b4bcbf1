#include "app/GameServices.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#ifdef __EMSCRIPTEN__
#include "platform/services/BrowserPlatformServices.h"
#else
#include "platform/services/DesktopPlatformServices.h"
#endif
#include "platform/services/FeedbackClient.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/RecordingPlatformServices.h"

namespace zeplara {
GameServices::GameServices(const std::filesystem::path& dataFolder, const std::string& contentDir, bool headless)
    : settings(DeploymentSettings::load(dataFolder / DeploymentSettings::FILE_NAME)) {
    store = std::make_unique<KeyValueStore>(dataFolder / "save.db");
    analytics = std::make_unique<Analytics>(dataFolder, settings.analyticsEndpoint());
    if (headless) platform = std::make_unique<RecordingPlatformServices>(settings.applicationId(), dataFolder);
#ifdef __EMSCRIPTEN__
    else platform = std::make_unique<BrowserPlatformServices>(settings.applicationId(), dataFolder);
#else
    else platform = std::make_unique<DesktopPlatformServices>(settings.applicationId(), dataFolder);
#endif
    platform->configureStorePage(settings.storeLink(), DeploymentSettings::STORE_SCHEME);
    feedback = std::make_unique<FeedbackClient>(*store, settings.feedbackUri());
    audio = AudioSystem::create(contentDir, headless);
}

GameServices::~GameServices() {
    // The feedback worker uses the store's database: stop it first.
    feedback.reset();
    audio.reset();
    if (store) store->close();
}

void GameServices::install(Engine& engine) {
    engine.setService<DeploymentSettings>(&settings);
    engine.setService<KeyValueStore>(store.get());
    engine.setService<Analytics>(analytics.get());
    engine.setService<PlatformServices>(platform.get());
    engine.setService<FeedbackClient>(feedback.get());
    engine.setService<AudioSystem>(audio.get());
    AudioSystem* sound = audio.get();
    engine.setStepObserver([sound] {
        if (sound) sound->advance(Time::STEP_SECONDS);
    });
}

}  // namespace zeplara
