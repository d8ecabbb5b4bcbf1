#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

class Engine;
class KeyValueStore;

// Copies the persistent part of the game state to and from the key-value store, one key per
// value and per array element. Creating a GameSaveController object loads the whole state.
class GameSaveController final : public Component {
    ZEPLARA_COMPONENT(GameSaveController)
public:
    static const std::string moneyAmountKey;
    static const std::string gameSpeedKey;
    static const std::string gameDifficultyKey;
    static const std::string gameVolumeKey;
    static const std::string gameMusicVolumeKey;
    static const std::string unlockedLevelsKey;
    static const std::string unlockedUpgradesKey;
    static const std::string starsPerLevelKey;
    static const std::string shownHintsKey;
    static const std::string tutorialWasPlayedKey;
    static const std::string rateOurGamePopupWasShownKey;
    static const std::string completedLevelsKey;
    static const std::string completedLevelsAnimationKey;

    void onCreate() override;

    // Each works on the store of the engine it is given.
    static void LoadGame(const Engine& engine);
    static void InitFirstGameState(const Engine& engine);
    static void SaveGame(const Engine& engine);
    static void SaveShownHints(const Engine& engine);
    static void SaveWasTutorialPlayed(const Engine& engine);
    static void SaveRateOurGamePopupWasShownKey(const Engine& engine);
    static void SaveCompletedLevelsAnimation(const Engine& engine);

    // The engine's store, or null (then every operation does nothing).
    static KeyValueStore* store(const Engine& engine);
};

}  // namespace zeplara
