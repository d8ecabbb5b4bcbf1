#include "state/GameSaveController.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/KeyValueStore.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {

ZEPLARA_REGISTER_COMPONENT(GameSaveController)

const std::string GameSaveController::moneyAmountKey = "moneyAmount";
const std::string GameSaveController::gameSpeedKey = "gameSpeed";
const std::string GameSaveController::gameDifficultyKey = "gameDifficulty";
const std::string GameSaveController::gameVolumeKey = "gameVolume";
const std::string GameSaveController::gameMusicVolumeKey = "gameMusicVolume";
const std::string GameSaveController::unlockedLevelsKey = "unlockedLevels";
const std::string GameSaveController::unlockedUpgradesKey = "unlockedUpgrades";
const std::string GameSaveController::starsPerLevelKey = "starsPerLevel";
const std::string GameSaveController::shownHintsKey = "shownHints";
const std::string GameSaveController::tutorialWasPlayedKey = "tutorialWasPlayed";
const std::string GameSaveController::rateOurGamePopupWasShownKey = "rateOurGamePopupWasShownKey";
const std::string GameSaveController::completedLevelsKey = "completedLevels";
const std::string GameSaveController::completedLevelsAnimationKey = "completedLevelsAnimation";

namespace {

std::string indexed(const std::string& key, size_t i) { return key + std::to_string(i); }

void writeBools(KeyValueStore& store, const std::string& key, const std::vector<bool>& values) {
    for (size_t i = 0; i < values.size(); ++i) store.setInt(indexed(key, i), values[i] ? 1 : 0);
}

void readBools(const KeyValueStore& store, const std::string& key, std::vector<bool>& values) {
    for (size_t i = 0; i < values.size(); ++i) values[i] = store.getInt(indexed(key, i)) != 0;
}

}  // namespace

KeyValueStore* GameSaveController::store() {
    Engine* engine = Engine::current();
    return engine ? engine->service<KeyValueStore>() : nullptr;
}

void GameSaveController::onCreate() { LoadGame(); }

void GameSaveController::LoadGame() {
    KeyValueStore* s = store();
    if (!s) return;
    if (!s->hasKey(moneyAmountKey)) InitFirstGameState();
    LiveArray<bool> levels = GameStatus::getUnlockedLevels();
    LiveArray<bool> upgrades = GameStatus::getUnlockedUpgrades();
    LiveArray<int> stars = GameStatus::getStarsPerLevel();
    LiveArray<bool> hints = GameStatus::getShownHints();
    LiveArray<bool> completed = GameStatus::GetCompletedLevels();
    LiveArray<bool> animations = GameStatus::GetCompletedLevelsAnimation();
    readBools(*s, unlockedLevelsKey, *levels);
    readBools(*s, completedLevelsKey, *completed);
    readBools(*s, completedLevelsAnimationKey, *animations);
    readBools(*s, unlockedUpgradesKey, *upgrades);
    readBools(*s, shownHintsKey, *hints);
    for (size_t i = 0; i < stars->size(); ++i) (*stars)[i] = s->getInt(indexed(starsPerLevelKey, i));
    GameStatus::setUnlockedLevels(levels);
    GameStatus::setUnlockedUpgrades(upgrades);
    GameStatus::setShownHints(hints);
    GameStatus::setStarsPerLevel(stars);
    GameStatus::setGameVolume(s->getFloat(gameVolumeKey));
    GameStatus::setGameMusicVolume(s->getFloat(gameMusicVolumeKey));
    GameStatus::setGameSpeed(s->getFloat(gameSpeedKey));
    GameStatus::setGameDifficulty(s->getInt(gameDifficultyKey));
    GameStatus::setMoneyAmount(s->getInt(moneyAmountKey));
    GameStatus::SetTutorialWasPlayed(s->getInt(tutorialWasPlayedKey) != 0);
    GameStatus::SetRateOurGamePopupWasShown(s->getInt(rateOurGamePopupWasShownKey) != 0);
}

void GameSaveController::InitFirstGameState() {
    KeyValueStore* s = store();
    if (!s) return;
    s->setFloat(gameVolumeKey, 0.7f);
    s->setFloat(gameMusicVolumeKey, 0.5f);
    s->setFloat(gameSpeedKey, Globals::normalGameSpeed);
    s->setInt(gameDifficultyKey, 1);
    s->setInt(moneyAmountKey, 0);
    s->setInt(tutorialWasPlayedKey, 0);
    s->setInt(rateOurGamePopupWasShownKey, 0);
    std::vector<bool> levels(Globals::numberOfLevels, false);
    levels[0] = true;
    writeBools(*s, unlockedLevelsKey, levels);
    writeBools(*s, unlockedUpgradesKey, std::vector<bool>(Globals::numberOfUpgrades, false));
    for (int i = 0; i < Globals::numberOfLevels; ++i) s->setInt(indexed(starsPerLevelKey, static_cast<size_t>(i)), 0);
    writeBools(*s, shownHintsKey, std::vector<bool>(Globals::numberOfHints, false));
    writeBools(*s, completedLevelsKey, std::vector<bool>(Globals::numberOfLevels, false));
    writeBools(*s, completedLevelsAnimationKey, std::vector<bool>(Globals::numberOfLevels, false));
    s->flush();
}

void GameSaveController::SaveGame() {
    KeyValueStore* s = store();
    if (!s) return;
    s->setFloat(gameVolumeKey, GameStatus::getGameVolume());
    s->setFloat(gameMusicVolumeKey, GameStatus::getGameMusicVolume());
    s->setFloat(gameSpeedKey, GameStatus::getGameSpeed());
    s->setInt(gameDifficultyKey, GameStatus::getGameDifficulty());
    s->setInt(moneyAmountKey, GameStatus::getMoneyAmount());
    SaveWasTutorialPlayed();
    writeBools(*s, unlockedLevelsKey, *GameStatus::getUnlockedLevels());
    // Never the tutorial's cleared view of the flags: what the player owns.
    writeBools(*s, unlockedUpgradesKey, GameStatus::ownedUpgrades());
    const LiveArray<int> stars = GameStatus::getStarsPerLevel();
    for (size_t i = 0; i < stars->size(); ++i) s->setInt(indexed(starsPerLevelKey, i), (*stars)[i]);
    writeBools(*s, completedLevelsKey, *GameStatus::GetCompletedLevels());
    writeBools(*s, completedLevelsAnimationKey, *GameStatus::GetCompletedLevelsAnimation());
    SaveShownHints();
    s->flush();
}

void GameSaveController::SaveShownHints() {
    KeyValueStore* s = store();
    if (!s) return;
    writeBools(*s, shownHintsKey, *GameStatus::getShownHints());
    s->flush();
}

void GameSaveController::SaveWasTutorialPlayed() {
    if (KeyValueStore* s = store()) s->setInt(tutorialWasPlayedKey, GameStatus::GetTutorialWasPlayed() ? 1 : 0);
}

void GameSaveController::SaveRateOurGamePopupWasShownKey() {
    if (KeyValueStore* s = store()) {
        s->setInt(rateOurGamePopupWasShownKey, GameStatus::GetRateOurGamePopupWasShown() ? 1 : 0);
    }
}

void GameSaveController::SaveCompletedLevelsAnimation() {
    KeyValueStore* s = store();
    if (!s) return;
    writeBools(*s, completedLevelsAnimationKey, *GameStatus::GetCompletedLevelsAnimation());
    s->flush();
}

}  // namespace zeplara
