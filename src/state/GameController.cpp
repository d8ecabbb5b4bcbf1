/*
 * Handles moves between scenes and the game-wide actions behind buttons, such as sharing, quitting
 * and wiping the store. Scene changes end in the engine's loadScene, and many of them log an
 * analytics event first. Stores, analytics and platform features are looked up as engine services
 * when needed, and an absent one makes that part do nothing. Money and win notices go to the
 * LevelListener components on the same object.
 */
#include "state/GameController.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/DeploymentSettings.h"
#include "platform/services/ShareLogo.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"
#include "state/LevelListener.h"
#include "state/SaveTroubleNote.h"

namespace zeplara {

const std::string GameController::lastLoadedSceneKey = "lastLoadedScene";

void GameController::onCreate() {
    // Leaving the tutorial gives the player's upgrades back before anything in the new scene reads them.
    if (!IsTutorialScene(engine())) GameStatus::RestoreUpgradesHiddenForTutorial();
}

void GameController::onFrame() { SaveTroubleNote::keepUp(engine(), saveTroubleNote_); }

void GameController::onStart() {
    if (IsTutorialScene(engine())) {
        // Counted as played on entry and saved at once, so a player who leaves halfway is not sent
        // back here by PlayButton.
        GameStatus::SetTutorialWasPlayed(true);
        GameSaveController::SaveWasTutorialPlayed(engine());
    }
    // Set again at each start, so a time scale left by the scene before does not carry over.
    engine().time().setTimeScale(GameStatus::getGameSpeed());
    // The flag lives in GameStatus and not in this component, so coming back to the title does not
    // log the event again.
    if (engine().activeSceneName() == TITLE_SCENE && !GameStatus::GetGameWasLoadedEvent()) {
        GameStatus::SetGameWasLoadedEvent(true);
        LogAnalyticsEvent(engine(), "GameLoaded");
    }
}

void GameController::goToScene(Engine& engine, const std::string& sceneName) { engine.loadScene(sceneName); }

void GameController::goToScene(Engine& engine, int sceneNumber) { engine.loadScene(sceneNumber); }

void GameController::GoToTitleScene() { goToScene(engine(), TITLE_SCENE); }

void GameController::GoToSelectLevelScene() {
    LogAnalyticsEvent(engine(), "GoToSelectLevelScene");
    goToScene(engine(), SELECT_LEVEL_SCENE);
}

void GameController::GoToSettingScene() {
    LogAnalyticsEvent(engine(), "GoToSetting");
    // The name must be taken before the scene change, while the active scene is still the one to
    // return to.
    if (KeyValueStore* store = engine().service<KeyValueStore>()) store->setString(lastLoadedSceneKey, engine().activeSceneName());
    goToScene(engine(), SETTINGS_SCENE);
}

void GameController::GoBackFromSettingScene() {
    KeyValueStore* store = engine().service<KeyValueStore>();
    // Without a store the name is empty, which leads to the title scene below.
    const std::string last = store ? store->getString(lastLoadedSceneKey) : std::string();
    // A missing or unknown name would leave the player on a screen whose back button does
    // nothing; the title is always there to go back to.
    if (last.empty() || engine().sceneIndex(last) < 0) {
        goToScene(engine(), TITLE_SCENE);
        return;
    }
    goToScene(engine(), last);
}

void GameController::GoToUpgradesScene(Engine& engine) {
    LogAnalyticsEvent(engine, "GoToUpgrades");
    goToScene(engine, UPGRADES_SCENE);
}

void GameController::GoToTutorialScene(Engine& engine) { goToScene(engine, TUTORIAL_SCENE); }

void GameController::GoToFirstLevel() {
    LogAnalyticsEvent(engine(), "SkipWholeTutorial");
    goToScene(engine(), FIRST_LEVEL_SCENE);
}

void GameController::PlayButton() {
    LogAnalyticsEvent(engine(), "PlayButtonClick");
    // The first press leads to the tutorial and later ones to level selection, which logs its own
    // event on top of the one above.
    if (GameStatus::GetTutorialWasPlayed()) {
        GoToSelectLevelScene();
        return;
    }
    goToScene(engine(), TUTORIAL_SCENE);
}

void GameController::restartLevel(Engine& engine) {
    LogAnalyticsEvent(engine, "RestartLevel_" + std::to_string(LevelIndexOf(engine)));
    engine.loadScene(engine.activeSceneName());
}

bool GameController::IsTutorialScene(const Engine& engine) { return engine.activeSceneName() == TUTORIAL_SCENE; }

int GameController::LevelIndexOf(const Engine& engine) {
    // Counts from the first level: if that has build index 4, a scene at 6 is level 2. Scenes
    // placed before the first level give a negative number, which HasLevelEntry rejects.
    return engine.activeSceneIndex() - engine.sceneIndex(FIRST_LEVEL_SCENE);
}

bool GameController::HasLevelEntry(int levelIndex) { return levelIndex >= 0 && levelIndex < Globals::numberOfLevels; }

void GameController::addMoney(int moneyToAdd) {
    GameStatus::addMoneyAmount(moneyToAdd);
    // Read back after the addition, because listeners are given the player's new total and not the
    // amount added.
    const int moneyAmount = GameStatus::getMoneyAmount();
    for (LevelListener* listener : gameObject().getComponents<LevelListener>()) listener->moneyPaid(moneyAmount);
}

// Despite the name, this announces a win: each listener on the object receives levelWon.
void GameController::GameOver() {
    for (LevelListener* listener : gameObject().getComponents<LevelListener>()) listener->levelWon();
}

void GameController::ShareButtonClick() {
    LogAnalyticsEvent(engine(), "ShareButtonClick");
    PlatformServices* platform = engine().service<PlatformServices>();
    if (!platform) return;
    const DeploymentSettings* settings = engine().service<DeploymentSettings>();
    const std::string link = settings ? settings->storeLink() : std::string();
    const std::string image = platform->dataFolder().string() + "/" + SHARE_LOGO_RELATIVE_PATH;
    // Runs before share, which is handed the path of this image in the data folder.
    ensureShareLogo(platform->dataFolder(), engine().contentDir() + "/sprites/ZeplaraLogo.svg");
    platform->share("Play this new Awesome game. " + link, "Share Zeplara with your friends.", image);
}

void GameController::OpenPrivacyPolicy() {
    PlatformServices* platform = engine().service<PlatformServices>();
    const DeploymentSettings* settings = engine().service<DeploymentSettings>();
    if (!platform) return;
    // With no page set the request still counts, so the screen can say there is nothing to open.
    platform->openUrl(settings ? settings->privacyUrl() : std::string());
}

void GameController::DeletePrefs() {
    // Clears the whole store, including the scene name kept for the settings screen's way back,
    // and flushes at once. Values already held in GameStatus are not reset here.
    if (KeyValueStore* store = engine().service<KeyValueStore>()) {
        store->deleteAll();
        store->flush();
    }
}

void GameController::exitApplication() {
    if (PlatformServices* platform = engine().service<PlatformServices>()) platform->requestQuit();
}

// Each event is sent twice, once plain and once as a custom event with a platform parameter, so a
// count over both kinds comes out doubled.
void GameController::LogAnalyticsEvent(const Engine& engine, const std::string& eventName) {
    Analytics* analytics = engine.service<Analytics>();
    if (!analytics) return;
    analytics->logEvent(eventName);
    analytics->logCustomEvent(eventName, {{"platform", "mobile"}});
}

}  // namespace zeplara
