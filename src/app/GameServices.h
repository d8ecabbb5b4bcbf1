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
class TemporaryDataFolder;
struct RunOptions;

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

    // The services of one run on `engine`, installed there, with the stored progress loaded
    // into the game state before any scene reads it or saves over it. A run given no data
    // folder (a test's or a tool's) works in a scratch folder that goes with the services, so
    // only the game itself, which always names its folder, ever sees the player's save.
    static std::unique_ptr<GameServices> startRun(Engine& engine, const RunOptions& options);

    // Makes every service reachable through `engine` and advances audio with its steps.
    void install(Engine& engine);

    // The run's own data folder when it was given none; first, so it goes after everything in it.
    std::unique_ptr<TemporaryDataFolder> scratchFolder;
    DeploymentSettings settings;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<PlatformServices> platform;
    std::unique_ptr<FeedbackClient> feedback;
    std::unique_ptr<AudioSystem> audio;
};

}  // namespace zeplara
