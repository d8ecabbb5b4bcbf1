/*
 * Keeps the game state in one State object for the whole process, which the static methods read
 * and write, so it outlives any scene and any GameStatus component. Arrays are handed out as
 * shared pointers to the live vectors. Upgrades are the involved part: the live flags are what the
 * game reads, while two side vectors remember what the tutorial hid and what a lab scene lent.
 * ownedUpgrades combines the three into what a save may store, and each hide or loan is undone by
 * its counterpart or dropped when new flags are set.
 */
#include "state/GameStatus.h"

#include <algorithm>
#include <cassert>
#include <climits>

#include "state/Globals.h"

namespace zeplara {

namespace {

// The values before any load. They are not the first-run settings: volumes are 0 and the
// difficulty is easy here, while GameSaveController stores others for a first run and loads them
// over these.
struct State {
    LiveArray<bool> unlockedLevels = std::make_shared<std::vector<bool>>(Globals::numberOfLevels, false);
    LiveArray<bool> unlockedUpgrades = std::make_shared<std::vector<bool>>(Globals::numberOfUpgrades, false);
    LiveArray<int> starsPerLevel = std::make_shared<std::vector<int>>(Globals::numberOfLevels, 0);
    LiveArray<bool> shownHints = std::make_shared<std::vector<bool>>(Globals::numberOfHints, false);
    LiveArray<bool> completedLevels = std::make_shared<std::vector<bool>>(Globals::numberOfLevels, false);
    LiveArray<bool> completedLevelsAnimation = std::make_shared<std::vector<bool>>(Globals::numberOfLevels, false);
    // The bought upgrades while the tutorial shows them as cleared; empty otherwise.
    std::vector<bool> upgradesHiddenForTutorial;
    // The upgrades a lab scene lends for its own run, which the player never bought; empty otherwise.
    std::vector<bool> upgradesLent;
    int moneyAmount = 0;
    float gameSpeed = Globals::normalGameSpeed;
    int gameDifficulty = GameStatus::EASY_DIFFICULTY;
    float gameVolume = 0.0f;
    float gameMusicVolume = 0.0f;
    // GameSaveController does not store the selected level, the feedback click or the loaded
    // event, so they last only as long as the process.
    int selectedLevel = 0;
    bool giveUsFeedbackClicked = false;
    int levelScore = 0;
    int levelStarsCollected = 0;
    int balloonsCollected = 0;
    bool tutorialWasPlayed = false;
    bool rateOurGamePopupWasShown = false;
    bool gameWasLoadedEvent = false;
};

// Built on the first call, so the state is there however early it is asked for.
State& state() {
    static State s;
    return s;
}

// Returns a reference so that setStarPerLevel can assign through it. The index must be valid: the
// assert is gone in builds that define NDEBUG.
template <class T>
T& at(const LiveArray<T>& array, int index) {
    assert(index >= 0 && index < static_cast<int>(array->size()));
    return (*array)[static_cast<size_t>(index)];
}

// std::vector<bool> packs its elements and cannot give out a bool&, so flags need this reader and
// the writer below instead of at().
bool boolAt(const LiveArray<bool>& array, int index) {
    assert(index >= 0 && index < static_cast<int>(array->size()));
    return (*array)[static_cast<size_t>(index)];
}

void setBoolAt(const LiveArray<bool>& array, int index, bool value) {
    assert(index >= 0 && index < static_cast<int>(array->size()));
    (*array)[static_cast<size_t>(index)] = value;
}

// A balance near the top plus a reward stays at the top instead of wrapping to a debt.
int saturatedSum(int a, int b) {
    // Added in 64 bits, where two ints cannot overflow: 2147483647 + 100 gives 2147483747, which
    // is clamped back to 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace

// Clears only the counters of the attempt; money, unlocks and settings carry over from scene to
// scene.
void GameStatus::onStart() {
    state().levelScore = 0;
    state().levelStarsCollected = 0;
    state().balloonsCollected = 0;
}

int GameStatus::getMoneyAmount() { return state().moneyAmount; }
// Like the other plain setters, stores what it is given without a range check. Values from a save
// are brought into range by GameSaveController first.
void GameStatus::setMoneyAmount(int newMoneyAmount) { state().moneyAmount = newMoneyAmount; }
// A negative amount subtracts, and the sum stops at the limits of int.
void GameStatus::addMoneyAmount(int newMoneyAmount) { setMoneyAmount(saturatedSum(getMoneyAmount(), newMoneyAmount)); }
float GameStatus::getGameSpeed() { return state().gameSpeed; }
void GameStatus::setGameSpeed(float newGameSpeed) { state().gameSpeed = newGameSpeed; }
int GameStatus::getGameDifficulty() { return state().gameDifficulty; }
void GameStatus::setGameDifficulty(int newGameDifficulty) { state().gameDifficulty = newGameDifficulty; }
float GameStatus::getGameVolume() { return state().gameVolume; }
void GameStatus::setGameVolume(float newGameVolume) { state().gameVolume = newGameVolume; }
float GameStatus::getGameMusicVolume() { return state().gameMusicVolume; }
void GameStatus::setGameMusicVolume(float newGameVolume) { state().gameMusicVolume = newGameVolume; }
int GameStatus::getSelectedLevel() { return state().selectedLevel; }
void GameStatus::setSelectedLevel(int number) { state().selectedLevel = number; }
bool GameStatus::GetGiveUsFeedbackClick() { return state().giveUsFeedbackClicked; }
void GameStatus::SetGiveUsFeedbackClick(bool value) { state().giveUsFeedbackClicked = value; }
bool GameStatus::GetGameWasLoadedEvent() { return state().gameWasLoadedEvent; }
void GameStatus::SetGameWasLoadedEvent(bool value) { state().gameWasLoadedEvent = value; }
bool GameStatus::GetTutorialWasPlayed() { return state().tutorialWasPlayed; }
void GameStatus::SetTutorialWasPlayed(bool wasPlayed) { state().tutorialWasPlayed = wasPlayed; }
bool GameStatus::GetRateOurGamePopupWasShown() { return state().rateOurGamePopupWasShown; }
void GameStatus::SetRateOurGamePopupWasShown(bool wasShown) { state().rateOurGamePopupWasShown = wasShown; }

LiveArray<bool> GameStatus::getUnlockedLevels() { return state().unlockedLevels; }
// Replaces the vector itself, not its contents. Code still holding a LiveArray of a different,
// earlier vector no longer reaches the state through it. The other array setters work the same
// way.
void GameStatus::setUnlockedLevels(LiveArray<bool> levels) { state().unlockedLevels = std::move(levels); }
bool GameStatus::getUnlockedLevel(int index) { return boolAt(state().unlockedLevels, index); }
void GameStatus::setUnlockedLevel(int index, bool unlocked) { setBoolAt(state().unlockedLevels, index, unlocked); }

// Level 1 counts too, so the result is at least 1 after a load.
int GameStatus::GetNumberOfUnlockedLevels() {
    int count = 0;
    for (bool unlocked : *state().unlockedLevels) count += unlocked ? 1 : 0;
    return count;
}

LiveArray<bool> GameStatus::GetCompletedLevels() { return state().completedLevels; }
void GameStatus::SetCompletedLevels(LiveArray<bool> completed) { state().completedLevels = std::move(completed); }
bool GameStatus::GetCompletedLevel(int index) { return boolAt(state().completedLevels, index); }
void GameStatus::SetCompletedLevel(int index, bool completed) { setBoolAt(state().completedLevels, index, completed); }
LiveArray<bool> GameStatus::GetCompletedLevelsAnimation() { return state().completedLevelsAnimation; }
void GameStatus::SetCompletedLevelsAnimation(LiveArray<bool> completed) {
    state().completedLevelsAnimation = std::move(completed);
}
bool GameStatus::GetCompletedLevelAnimation(int index) { return boolAt(state().completedLevelsAnimation, index); }
void GameStatus::SetCompletedLevelAnimation(int index, bool completed) {
    setBoolAt(state().completedLevelsAnimation, index, completed);
}
LiveArray<int> GameStatus::getStarsPerLevel() { return state().starsPerLevel; }
void GameStatus::setStarsPerLevel(LiveArray<int> stars) { state().starsPerLevel = std::move(stars); }
int GameStatus::getStarPerLevel(int index) { return at(state().starsPerLevel, index); }
// Overwrites the earlier result even if that was higher; a caller that wants the best one kept has
// to compare first.
void GameStatus::setStarPerLevel(int index, int starsNumber) { at(state().starsPerLevel, index) = starsNumber; }
LiveArray<bool> GameStatus::getUnlockedUpgrades() { return state().unlockedUpgrades; }
void GameStatus::setUnlockedUpgrades(LiveArray<bool> upgrades) {
    // New flags from outside (a load) are the truth; nothing hidden may come back over them.
    state().upgradesHiddenForTutorial.clear();
    // A loan left over here would make ReturnLentUpgrades clear flags that were just loaded as
    // bought.
    state().upgradesLent.clear();
    state().unlockedUpgrades = std::move(upgrades);
}
// Reads the live flag: false for a bought upgrade hidden by the tutorial, true for a lent one.
bool GameStatus::getUnlockedUpgrade(int index) { return boolAt(state().unlockedUpgrades, index); }
void GameStatus::setUnlockedUpgrade(int index, bool unlocked) {
    setBoolAt(state().unlockedUpgrades, index, unlocked);
    // Bought (or taken back) for real: it is no longer a loan.
    std::vector<bool>& lent = state().upgradesLent;
    // Outside a loan the vector is empty and nothing happens. During one, buying lent upgrade 2
    // clears its mark, so ReturnLentUpgrades leaves it unlocked.
    if (index >= 0 && static_cast<size_t>(index) < lent.size()) lent[index] = false;
}

void GameStatus::LendUpgrades(const std::vector<int>& indexes) {
    std::vector<bool>& live = *state().unlockedUpgrades;
    std::vector<bool>& lent = state().upgradesLent;
    // Resizing keeps marks already set, so a second call adds to the running loan.
    lent.resize(live.size(), false);
    for (int index : indexes) {
        // An upgrade that already reads as unlocked is not marked, or its return would take it
        // from the player. This also makes repeated indexes harmless; those out of range are
        // ignored.
        if (index < 0 || static_cast<size_t>(index) >= live.size() || live[index]) continue;
        live[index] = true;
        lent[index] = true;
    }
}

// Clears just the flags marked as lent. With live flags 1,0,0 and a loan of 0 and 2, only 2 is
// marked and live becomes 1,0,1; returning gives 1,0,0 again. Without a loan nothing changes.
void GameStatus::ReturnLentUpgrades() {
    std::vector<bool>& live = *state().unlockedUpgrades;
    std::vector<bool>& lent = state().upgradesLent;
    for (size_t i = 0; i < live.size() && i < lent.size(); ++i) live[i] = live[i] && !lent[i];
    lent.clear();
}

// Counts the live flags, so lent upgrades are included and hidden ones are not.
int GameStatus::getNumberOfUnlockedUpgrades() {
    int count = 0;
    for (int i = 0; i < Globals::numberOfUpgrades; ++i) count += getUnlockedUpgrade(i) ? 1 : 0;
    return count;
}

void GameStatus::HideUpgradesForTutorial() {
    std::vector<bool>& live = *state().unlockedUpgrades;
    // A second call (a retry of the tutorial) must not hide the already cleared flags.
    if (state().upgradesHiddenForTutorial.empty()) state().upgradesHiddenForTutorial = live;
    // Cleared in place, so code already holding the LiveArray sees the change as well.
    live.assign(live.size(), false);
}

// With 1,0,1 hidden and 0,1,0 live at the end of the tutorial, the flags become 1,1,1.
void GameStatus::RestoreUpgradesHiddenForTutorial() {
    std::vector<bool>& hidden = state().upgradesHiddenForTutorial;
    // An empty vector means nothing is hidden, so the call can be repeated freely.
    if (hidden.empty()) return;
    std::vector<bool>& live = *state().unlockedUpgrades;
    // Anything set during the tutorial stays set; the hidden flags come back on top of it.
    for (size_t i = 0; i < live.size() && i < hidden.size(); ++i) live[i] = live[i] || hidden[i];
    // Emptying it marks the end of the hiding; otherwise the next HideUpgradesForTutorial would
    // keep this old copy instead of taking a new one.
    hidden.clear();
}

// Works on a copy, so the live flags stay as the running scene needs them.
std::vector<bool> GameStatus::ownedUpgrades() {
    std::vector<bool> owned = *state().unlockedUpgrades;
    const std::vector<bool>& lent = state().upgradesLent;
    // Loans come off before the hidden flags are added. Live 1,0,1 with 2 on loan gives 1,0,0; in
    // the tutorial, live 0,0,0 with 1,0,1 hidden gives 1,0,1.
    for (size_t i = 0; i < owned.size() && i < lent.size(); ++i) owned[i] = owned[i] && !lent[i];
    const std::vector<bool>& hidden = state().upgradesHiddenForTutorial;
    for (size_t i = 0; i < owned.size() && i < hidden.size(); ++i) owned[i] = owned[i] || hidden[i];
    return owned;
}

LiveArray<bool> GameStatus::getShownHints() { return state().shownHints; }
void GameStatus::setShownHints(LiveArray<bool> hints) { state().shownHints = std::move(hints); }
bool GameStatus::getShownHint(int number) { return boolAt(state().shownHints, number); }
void GameStatus::setShownHint(int number, bool wasShown) { setBoolAt(state().shownHints, number, wasShown); }

int GameStatus::getLevelScore() { return state().levelScore; }
void GameStatus::setLevelScore(int score) { state().levelScore = score; }
// Stops at the limits of int, as the money does.
void GameStatus::addLevelScore(int tooAdd) { state().levelScore = saturatedSum(state().levelScore, tooAdd); }
int GameStatus::getLevelStarsCollected() { return state().levelStarsCollected; }
void GameStatus::setLevelStarsCollected(int stars) { state().levelStarsCollected = stars; }

// Only the top is capped, and only here: setLevelStarsCollected stores a larger number as it is,
// until the next add brings it down.
void GameStatus::addLevelStarsCollected(int tooAdd) {
    state().levelStarsCollected += tooAdd;
    if (state().levelStarsCollected > Globals::maxBonusStars) state().levelStarsCollected = Globals::maxBonusStars;
}

int GameStatus::GetBalloonsCollected() { return state().balloonsCollected; }
void GameStatus::AddBalloonsCollected() { ++state().balloonsCollected; }

// The new State has new vectors, so a LiveArray taken before the reset no longer reaches the
// state.
void GameStatus::resetForTests() { state() = State(); }

}  // namespace zeplara
