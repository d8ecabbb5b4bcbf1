#include "app/GameServices.h"

#include <map>

#include "app/PlayRunner.h"
#include "app/Runner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DesktopPlatformServices.h"
#include "platform/services/FeedbackClient.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/RecordingPlatformServices.h"
#include "state/GameSaveController.h"

namespace zeplara {

GameServices::GameServices(const std::filesystem::path& dataFolder, const std::string& contentDir, bool headless)
    : settings(Settings::load(dataFolder / Settings::FILE_NAME)) {
    store = std::make_unique<KeyValueStore>(dataFolder / "save.db");
    analytics = std::make_unique<Analytics>(dataFolder, settings.analyticsEndpoint());
    if (headless) platform = std::make_unique<RecordingPlatformServices>(settings.applicationId(), dataFolder);
    else platform = std::make_unique<DesktopPlatformServices>(settings.applicationId(), dataFolder);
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
    engine.setService<Settings>(&settings);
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

namespace {

// Every run (headless, in-process tests, the window) gets its services from here.
std::map<const Engine*, std::unique_ptr<GameServices>>& headlessServices() {
    static std::map<const Engine*, std::unique_ptr<GameServices>> services;
    return services;
}

const bool registeredGameServices = [] {
    RunnerHooks::instance().setup.push_back([](Engine& engine, const RunOptions& options) {
        const std::filesystem::path data = resolveDataFolder(
            options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir));
        auto services = std::make_unique<GameServices>(data, options.contentDir, !options.windowed);
        services->install(engine);
        headlessServices()[&engine] = std::move(services);
        // Whatever scene the run starts in, the stored progress is in memory before anything
        // reads it or saves over it; the menu scenes load it again as they always have.
        Engine* previous = Engine::current();
        Engine::setCurrent(&engine);
        GameSaveController::LoadGame();
        Engine::setCurrent(previous);
    });
    RunnerHooks::instance().teardown.push_back([](const Engine* engine) { headlessServices().erase(engine); });
    // A phone game goes quiet while another app is in front.
    PlayHooks::instance().mute.push_back([](Engine& engine, bool muted) {
        if (AudioSystem* audio = engine.service<AudioSystem>()) audio->setMuted(muted);
    });
    return true;
}();

}  // namespace
}  // namespace zeplara
