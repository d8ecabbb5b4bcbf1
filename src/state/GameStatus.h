#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// A game-state array handed out by reference: writing into it changes the state at once.
template <class T>
using LiveArray = std::shared_ptr<std::vector<T>>;

// The game's whole state in memory: what the player owns and has done, the settings, a few
// one-time flags and the counters of the level attempt in progress. Saving is GameSaveController.
// As a scene component it clears the attempt counters when it starts.
class GameStatus final : public Component {
    ZEPLARA_COMPONENT(GameStatus)
public:
    // The two difficulties a stored value can name.
    static constexpr int EASY_DIFFICULTY = 0;
    static constexpr int NORMAL_DIFFICULTY = 1;
    // What a first run (or a reset) stores for the settings; the speed is the normal one.
    static constexpr float FIRST_RUN_VOLUME = 0.7f;
    static constexpr float FIRST_RUN_MUSIC_VOLUME = 0.5f;
    static constexpr int FIRST_RUN_DIFFICULTY = NORMAL_DIFFICULTY;

    void onStart() override;

    static int getMoneyAmount();
    static void setMoneyAmount(int newMoneyAmount);
    static void addMoneyAmount(int newMoneyAmount);
    static float getGameSpeed();
    static void setGameSpeed(float newGameSpeed);
    static int getGameDifficulty();
    static void setGameDifficulty(int newGameDifficulty);
    static float getGameVolume();
    static void setGameVolume(float newGameVolume);
    static float getGameMusicVolume();
    static void setGameMusicVolume(float newGameVolume);
    static int getSelectedLevel();
    static void setSelectedLevel(int number);
    static bool GetGiveUsFeedbackClick();
    static void SetGiveUsFeedbackClick(bool value);
    static bool GetGameWasLoadedEvent();
    static void SetGameWasLoadedEvent(bool value);
    static bool GetTutorialWasPlayed();
    static void SetTutorialWasPlayed(bool wasPlayed);
    static bool GetRateOurGamePopupWasShown();
    static void SetRateOurGamePopupWasShown(bool wasShown);

    static LiveArray<bool> getUnlockedLevels();
    static void setUnlockedLevels(LiveArray<bool> levels);
    static bool getUnlockedLevel(int index);
    static void setUnlockedLevel(int index, bool unlocked);
    static int GetNumberOfUnlockedLevels();
    static LiveArray<bool> GetCompletedLevels();
    static void SetCompletedLevels(LiveArray<bool> completed);
    static bool GetCompletedLevel(int index);
    static void SetCompletedLevel(int index, bool completed);
    static LiveArray<bool> GetCompletedLevelsAnimation();
    static void SetCompletedLevelsAnimation(LiveArray<bool> completed);
    static bool GetCompletedLevelAnimation(int index);
    static void SetCompletedLevelAnimation(int index, bool completed);
    static LiveArray<int> getStarsPerLevel();
    static void setStarsPerLevel(LiveArray<int> stars);
    static int getStarPerLevel(int index);
    static void setStarPerLevel(int index, int starsNumber);
    static LiveArray<bool> getUnlockedUpgrades();
    static void setUnlockedUpgrades(LiveArray<bool> upgrades);
    static bool getUnlockedUpgrade(int index);
    static void setUnlockedUpgrade(int index, bool unlocked);
    static int getNumberOfUnlockedUpgrades();
    // The tutorial is played without upgrades: the flags read as cleared while the bought ones
    // wait aside, and come back at the next scene (or load) so no save can store the cleared flags.
    static void HideUpgradesForTutorial();
    static void RestoreUpgradesHiddenForTutorial();
    // A lab scene lends upgrades for its own run: they read as owned, but no save stores them
    // and they go back when the scene does.
    static void LendUpgrades(const std::vector<int>& indexes);
    static void ReturnLentUpgrades();
    // The flags as the player owns them: the hidden ones while the tutorial runs, not the lent ones.
    static std::vector<bool> ownedUpgrades();
    static LiveArray<bool> getShownHints();
    static void setShownHints(LiveArray<bool> hints);
    static bool getShownHint(int number);
    static void setShownHint(int number, bool wasShown);

    static int getLevelScore();
    static void setLevelScore(int score);
    static void addLevelScore(int tooAdd);
    static int getLevelStarsCollected();
    static void setLevelStarsCollected(int stars);
    // Adds, then caps at Globals::maxBonusStars.
    static void addLevelStarsCollected(int tooAdd);
    static int GetBalloonsCollected();
    static void AddBalloonsCollected();

    // Back to the values the process starts with; for tests.
    static void resetForTests();
};

}  // namespace zeplara
