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

namespace {

Engine* runningEngine() { return Engine::current(); }

template <class T>
T* service() {
    Engine* e = runningEngine();
    return e ? e->service<T>() : nullptr;
}

}  // namespace

void GameController::onCreate() {
    // Leaving the tutorial gives the player's upgrades back before anything in the new scene reads them.
    if (!IsTutorialScene()) GameStatus::RestoreUpgradesHiddenForTutorial();
}

void GameController::onFrame() { SaveTroubleNote::keepUp(engine(), saveTroubleNote_); }

void GameController::onStart() {
    if (IsTutorialScene()) {
        GameStatus::SetTutorialWasPlayed(true);
        GameSaveController::SaveWasTutorialPlayed();
    }
    engine().time().setTimeScale(GameStatus::getGameSpeed());
    if (engine().activeSceneName() == TITLE_SCENE && !GameStatus::GetGameWasLoadedEvent()) {
        GameStatus::SetGameWasLoadedEvent(true);
        LogAnalyticsEvent("GameLoaded");
    }
}

void GameController::goToScene(const std::string& sceneName) {
    if (Engine* e = runningEngine()) e->loadScene(sceneName);
}

void GameController::goToScene(int sceneNumber) {
    if (Engine* e = runningEngine()) e->loadScene(sceneNumber);
}

void GameController::GoToTitleScene() { goToScene(TITLE_SCENE); }

void GameController::GoToSelectLevelScene() {
    LogAnalyticsEvent("GoToSelectLevelScene");
    goToScene(SELECT_LEVEL_SCENE);
}

void GameController::GoToSettingScene() {
    LogAnalyticsEvent("GoToSetting");
    if (KeyValueStore* store = service<KeyValueStore>()) store->setString(lastLoadedSceneKey, runningEngine()->activeSceneName());
    goToScene(SETTINGS_SCENE);
}

void GameController::GoBackFromSettingScene() {
    KeyValueStore* store = service<KeyValueStore>();
    const std::string last = store ? store->getString(lastLoadedSceneKey) : std::string();
    // A missing or unknown name would leave the player on a screen whose back button does
    // nothing; the title is always there to go back to.
    if (last.empty() || runningEngine()->sceneIndex(last) < 0) {
        goToScene(TITLE_SCENE);
        return;
    }
    goToScene(last);
}

void GameController::GoToUpgradesScene() {
    LogAnalyticsEvent("GoToUpgrades");
    goToScene(UPGRADES_SCENE);
}

void GameController::GoToTutorialScene() { goToScene(TUTORIAL_SCENE); }

void GameController::GoToFirstLevel() {
    LogAnalyticsEvent("SkipWholeTutorial");
    goToScene(FIRST_LEVEL_SCENE);
}

void GameController::PlayButton() {
    LogAnalyticsEvent("PlayButtonClick");
    if (GameStatus::GetTutorialWasPlayed()) {
        GoToSelectLevelScene();
        return;
    }
    goToScene(TUTORIAL_SCENE);
}

void GameController::restartLevel() {
    Engine* e = runningEngine();
    if (!e) return;
    LogAnalyticsEvent("RestartLevel_" + std::to_string(LevelIndexOf(*e)));
    e->loadScene(e->activeSceneName());
}

bool GameController::IsTutorialScene() {
    Engine* e = runningEngine();
    return e && e->activeSceneName() == TUTORIAL_SCENE;
}

int GameController::LevelIndexOf(const Engine& engine) {
    return engine.activeSceneIndex() - engine.sceneIndex(FIRST_LEVEL_SCENE);
}

bool GameController::HasLevelEntry(int levelIndex) { return levelIndex >= 0 && levelIndex < Globals::numberOfLevels; }

void GameController::addMoney(int moneyToAdd) {
    GameStatus::addMoneyAmount(moneyToAdd);
    const int moneyAmount = GameStatus::getMoneyAmount();
    for (LevelListener* listener : gameObject().getComponents<LevelListener>()) listener->moneyPaid(moneyAmount);
}

void GameController::GameOver() {
    for (LevelListener* listener : gameObject().getComponents<LevelListener>()) listener->levelWon();
}

void GameController::ShareButtonClick() {
    LogAnalyticsEvent("ShareButtonClick");
    PlatformServices* platform = service<PlatformServices>();
    if (!platform) return;
    const DeploymentSettings* settings = service<DeploymentSettings>();
    const std::string link = settings ? settings->storeLink() : std::string();
    const std::string image = platform->dataFolder().string() + "/" + SHARE_LOGO_RELATIVE_PATH;
    ensureShareLogo(platform->dataFolder(), runningEngine()->contentDir() + "/sprites/ZeplaraLogo.svg");
    platform->share("Play this new Awesome game. " + link, "Share Zeplara with your friends.", image);
}

void GameController::OpenPrivacyPolicy() {
    PlatformServices* platform = service<PlatformServices>();
    const DeploymentSettings* settings = service<DeploymentSettings>();
    if (!platform) return;
    // With no page set the request still counts, so the screen can say there is nothing to open.
    platform->openUrl(settings ? settings->privacyUrl() : std::string());
}

void GameController::DeletePrefs() {
    if (KeyValueStore* store = service<KeyValueStore>()) {
        store->deleteAll();
        store->flush();
    }
}

void GameController::exitApplication() {
    if (PlatformServices* platform = service<PlatformServices>()) platform->requestQuit();
}

void GameController::LogAnalyticsEvent(const std::string& eventName) {
    Analytics* analytics = service<Analytics>();
    if (!analytics) return;
    analytics->logEvent(eventName);
    analytics->logCustomEvent(eventName, {{"platform", "mobile"}});
}

}  // namespace zeplara
