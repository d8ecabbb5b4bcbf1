#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/DeploymentSettings.h"

namespace zeplara {

class Engine;
class KeyValueStore;
class Analytics;
class PlatformServices;
class FeedbackClient;
class AudioSystem;

// The services a run of the game owns: settings, the save store, analytics, the platform
// (browser, share, quit), the feedback sender and audio. Installed on an engine, where the game
// reaches them; destroyed after it, which flushes the store.
class GameServices final {
public:
    // Headless runs get the recording platform and the silent recording audio backend.
    GameServices(const std::filesystem::path& dataFolder, const std::string& contentDir, bool headless);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // Makes every service reachable through `engine` and advances audio with its steps.
    void install(Engine& engine);

    DeploymentSettings settings;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<PlatformServices> platform;
    std::unique_ptr<FeedbackClient> feedback;
    std::unique_ptr<AudioSystem> audio;
};

}  // namespace zeplara
