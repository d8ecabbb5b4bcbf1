/*
 * Moves the persistent part of GameStatus to and from the engine's key-value store. LoadGame first
 * fills an empty store through InitFirstGameState, then reads each value, brings what is out of
 * range back into it with a warning, and hands the result to GameStatus. The save methods go the
 * other way and write what GameStatus holds at that moment. So a load has to come before the first
 * save, or the values the process starts with would overwrite the stored progress.
 */
#include "state/GameSaveController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/services/KeyValueStore.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {

// These strings are the names in players' existing saves: changing one makes the old value
// unreachable. This key also marks a store that has been set up, see LoadGame.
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
// The stored name itself ends in "Key", unlike the others, and has to stay so for the flag to be
// found again.
const std::string GameSaveController::rateOurGamePopupWasShownKey = "rateOurGamePopupWasShownKey";
const std::string GameSaveController::completedLevelsKey = "completedLevels";
const std::string GameSaveController::completedLevelsAnimationKey = "completedLevelsAnimation";

namespace {

// Element 3 of "unlockedLevels" is stored as "unlockedLevels3". There is no separator, so a new
// key must not equal an existing array key followed by digits.
std::string indexed(const std::string& key, size_t i) { return key + std::to_string(i); }

// Only sets the values; flushing is left to the caller.
void writeBools(KeyValueStore& store, const std::string& key, const std::vector<bool>& values) {
    for (size_t i = 0; i < values.size(); ++i) store.setInt(indexed(key, i), values[i] ? 1 : 0);
}

// A stored value that is there but reads as no number at all is said by key: the game plays on
// with the stand-in, and the next save writes over it.
bool unreadable(const KeyValueStore& store, const std::string& key, const std::string& standIn) {
    // A missing key also gives false, so a caller that cares about absence has to test for it
    // separately, as readGameSpeed does.
    if (!store.hasKey(key) || store.holdsNumber(key)) return false;
    Log::warning("save: " + key + " holds " + store.describe(key) + ", which is not a number; playing with " +
                 standIn + " until the next save replaces it");
    return true;
}

// Only logs. The store keeps the old value until a save writes the corrected one.
void broughtIntoRange(const std::string& key, const std::string& was, const std::string& now) {
    Log::warning("save: " + key + " was " + was + ", out of its range; playing with " + now);
}

std::string shown(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Fills the vector in place. Its size decides how many keys are read, and any number other than 0
// counts as true.
void readBools(const KeyValueStore& store, const std::string& key, std::vector<bool>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string indexedKey = indexed(key, i);
        unreadable(store, indexedKey, "0");
        values[i] = store.getInt(indexedKey) != 0;
    }
}

// Reads a whole number and forces it into lowest..highest, which must be in that order for
// std::clamp.
int readInt(const KeyValueStore& store, const std::string& key, int lowest, int highest) {
    unreadable(store, key, "0");
    const int kept = std::clamp(store.getInt(key), lowest, highest);
    const double stored = store.getDouble(key);
    // The value is read a second time as a double to see whether clamping changed it. A difficulty
    // stored as 4 with the range 0 to 1 is kept as 1, differs from 4 and is reported, while a mere
    // fraction is dropped silently by trunc. NaN is left out because it differs from every number
    // and would be reported as out of range.
    if (!std::isnan(stored) && static_cast<double>(kept) != std::trunc(stored)) {
        std::ostringstream was;
        // The default six digits would show 2147483648 as 2.14748e+09; 17 digits show the number
        // itself.
        was << std::setprecision(17) << stored;
        broughtIntoRange(key, was.str(), std::to_string(kept));
    }
    return kept;
}

float readVolume(const KeyValueStore& store, const std::string& key) {
    unreadable(store, key, "0");
    const float stored = store.getFloat(key);
    // NaN is tested first because its comparisons are all false, so std::clamp would return it
    // unchanged. A stored 1.5 becomes 1.
    const float kept = std::isnan(stored) ? 0.0f : std::clamp(stored, 0.0f, 1.0f);
    if (kept != stored) broughtIntoRange(key, shown(stored), shown(kept));
    return kept;
}

// Only the speeds the settings offer: a stored 0 would freeze play for good, 1e30 race it.
float readGameSpeed(const KeyValueStore& store, const std::string& key) {
    const std::string normal = shown(Globals::normalGameSpeed);
    if (!store.hasKey(key)) {
        Log::warning("save: " + key + " is missing; playing at " + normal);
        return Globals::normalGameSpeed;
    }
    if (unreadable(store, key, normal)) return Globals::normalGameSpeed;
    const double stored = store.getDouble(key);
    // NaN and the infinities have no nearest table entry, so they get the normal speed.
    if (!std::isfinite(stored)) {
        broughtIntoRange(key, store.describe(key), normal);
        return Globals::normalGameSpeed;
    }
    // The ends first: far out, every entry is as near as the next in floating point.
    float kept = stored <= Globals::gameSpeedTable.front() ? Globals::gameSpeedTable.front()
                                                          : Globals::gameSpeedTable.back();
    // Relies on the table rising from front to back. Strictly between the ends, the nearest entry
    // wins: with entries 1, 2 and 4, a stored 1.4 starts from 4 (distance 2.6), moves to 1 (0.4)
    // and stays there, as 2 is 0.6 away.
    if (stored > Globals::gameSpeedTable.front() && stored < Globals::gameSpeedTable.back()) {
        for (float speed : Globals::gameSpeedTable) {
            // The strict comparison settles ties: the last entry keeps its place, otherwise the
            // earlier one does.
            if (std::fabs(speed - stored) < std::fabs(kept - stored)) kept = speed;
        }
    }
    if (kept != stored) broughtIntoRange(key, shown(static_cast<float>(stored)), shown(kept));
    return kept;
}

}  // namespace

KeyValueStore* GameSaveController::store(const Engine& engine) { return engine.service<KeyValueStore>(); }

// A full load also replaces whatever GameStatus holds of the persistent values, so changes not
// saved before this point are lost.
void GameSaveController::onCreate() { LoadGame(engine()); }

void GameSaveController::LoadGame(const Engine& engine) {
    KeyValueStore* s = store(engine);
    if (!s) return;
    // The money key alone decides whether this is a first run. If it is absent, all the other keys
    // are reset with it.
    if (!s->hasKey(moneyAmountKey)) InitFirstGameState(engine);
    // These are GameStatus's own vectors, not copies: reading into them changes the state at once,
    // which is why the completed levels and their animations need no setter call below.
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
    // Each level's stars are clamped on their own, so one bad entry does not affect the others.
    for (size_t i = 0; i < stars->size(); ++i) (*stars)[i] = readInt(*s, indexed(starsPerLevelKey, i), 0, Globals::maxBonusStars);
    // Level 1 is free and owned from the first run on: without it no level could ever be played.
    if (!levels->empty() && !(*levels)[0]) {
        // Corrected in memory only; the next SaveGame stores it.
        broughtIntoRange(indexed(unlockedLevelsKey, 0), "locked", "unlocked");
        (*levels)[0] = true;
    }
    GameStatus::setUnlockedLevels(levels);
    // Hands back the same vector, yet the call matters: it drops any hidden or lent upgrade flags,
    // which would otherwise be merged into the loaded ones later.
    GameStatus::setUnlockedUpgrades(upgrades);
    GameStatus::setShownHints(hints);
    GameStatus::setStarsPerLevel(stars);
    GameStatus::setGameVolume(readVolume(*s, gameVolumeKey));
    GameStatus::setGameMusicVolume(readVolume(*s, gameMusicVolumeKey));
    GameStatus::setGameSpeed(readGameSpeed(*s, gameSpeedKey));
    GameStatus::setGameDifficulty(readInt(*s, gameDifficultyKey, GameStatus::EASY_DIFFICULTY, GameStatus::NORMAL_DIFFICULTY));
    // A negative balance loads as 0.
    GameStatus::setMoneyAmount(readInt(*s, moneyAmountKey, 0, INT_MAX));
    // Called for the warning alone; the values are read below either way.
    unreadable(*s, tutorialWasPlayedKey, "0");
    unreadable(*s, rateOurGamePopupWasShownKey, "0");
    GameStatus::SetTutorialWasPlayed(s->getInt(tutorialWasPlayedKey) != 0);
    GameStatus::SetRateOurGamePopupWasShown(s->getInt(rateOurGamePopupWasShownKey) != 0);
}

// Writes the store only and leaves GameStatus alone; LoadGame reads the values back right
// afterwards. Calling it on a store in use wipes the progress there.
void GameSaveController::InitFirstGameState(const Engine& engine) {
    KeyValueStore* s = store(engine);
    if (!s) return;
    s->setFloat(gameVolumeKey, GameStatus::FIRST_RUN_VOLUME);
    s->setFloat(gameMusicVolumeKey, GameStatus::FIRST_RUN_MUSIC_VOLUME);
    s->setFloat(gameSpeedKey, Globals::normalGameSpeed);
    s->setInt(gameDifficultyKey, GameStatus::FIRST_RUN_DIFFICULTY);
    s->setInt(moneyAmountKey, 0);
    s->setInt(tutorialWasPlayedKey, 0);
    s->setInt(rateOurGamePopupWasShownKey, 0);
    // Needs at least one level, since the first is unlocked by index.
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

// Writes the whole state except the rate popup flag, which has its own method,
// SaveRateOurGamePopupWasShownKey.
void GameSaveController::SaveGame(const Engine& engine) {
    KeyValueStore* s = store(engine);
    if (!s) return;
    s->setFloat(gameVolumeKey, GameStatus::getGameVolume());
    s->setFloat(gameMusicVolumeKey, GameStatus::getGameMusicVolume());
    s->setFloat(gameSpeedKey, GameStatus::getGameSpeed());
    s->setInt(gameDifficultyKey, GameStatus::getGameDifficulty());
    s->setInt(moneyAmountKey, GameStatus::getMoneyAmount());
    // Sets its value without flushing and relies on the flush at the end.
    SaveWasTutorialPlayed(engine);
    writeBools(*s, unlockedLevelsKey, *GameStatus::getUnlockedLevels());
    // Never the tutorial's cleared view of the flags: what the player owns.
    writeBools(*s, unlockedUpgradesKey, GameStatus::ownedUpgrades());
    const LiveArray<int> stars = GameStatus::getStarsPerLevel();
    for (size_t i = 0; i < stars->size(); ++i) s->setInt(indexed(starsPerLevelKey, i), (*stars)[i]);
    writeBools(*s, completedLevelsKey, *GameStatus::GetCompletedLevels());
    writeBools(*s, completedLevelsAnimationKey, *GameStatus::GetCompletedLevelsAnimation());
    SaveShownHints(engine);
    s->flush();
}

// Stores the hints alone, so money or unlocks changed since the last save stay unsaved.
void GameSaveController::SaveShownHints(const Engine& engine) {
    KeyValueStore* s = store(engine);
    if (!s) return;
    writeBools(*s, shownHintsKey, *GameStatus::getShownHints());
    s->flush();
}

void GameSaveController::SaveWasTutorialPlayed(const Engine& engine) {
    if (KeyValueStore* s = store(engine)) s->setInt(tutorialWasPlayedKey, GameStatus::GetTutorialWasPlayed() ? 1 : 0);
}

// Does not flush, like SaveWasTutorialPlayed; that is up to the caller.
void GameSaveController::SaveRateOurGamePopupWasShownKey(const Engine& engine) {
    if (KeyValueStore* s = store(engine)) {
        s->setInt(rateOurGamePopupWasShownKey, GameStatus::GetRateOurGamePopupWasShown() ? 1 : 0);
    }
}

void GameSaveController::SaveCompletedLevelsAnimation(const Engine& engine) {
    KeyValueStore* s = store(engine);
    if (!s) return;
    writeBools(*s, completedLevelsAnimationKey, *GameStatus::GetCompletedLevelsAnimation());
    s->flush();
}

}  // namespace zeplara
