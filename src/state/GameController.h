#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Moves the player between scenes and reports analytics events; in a level it also pays money
// (addMoney) and ends a won level (GameOver). One sits in every scene.
class GameController final : public Component {
    ZEPLARA_COMPONENT(GameController)
public:
    static constexpr int TITLE_SCENE = 0;
    static constexpr int SELECT_LEVEL_SCENE = 1;
    static constexpr int SETTINGS_SCENE = 2;
    static constexpr int UPGRADES_SCENE = 3;
    static constexpr int TUTORIAL_SCENE = 19;
    static const std::string lastLoadedSceneKey;

    void onCreate() override;
    void onStart() override;

    static void goToScene(const std::string& sceneName);
    static void goToScene(int sceneNumber);
    void GoToTitleScene();
    void GoToSelectLevelScene();
    void GoToSettingScene();
    void GoBackFromSettingScene();
    static void GoToUpgradesScene();
    static void GoToTutorialScene();
    void GoToFirstLevel();
    void PlayButton();
    static void restartLevel();
    static bool IsTutorialScene();
    // Pays money during a level: adds it and flashes the HUD's money counter.
    void addMoney(int moneyToAdd);
    // Ends a won level: the player's propeller stops and the end-of-level panel follows shortly.
    // A second call before the panel shows restarts its delay.
    void GameOver();
    void ShareButtonClick();
    void OpenPrivacyPolicy();
    void DeletePrefs();
    void exitApplication();
    static void LogAnalyticsEvent(const std::string& eventName);
};

}  // namespace zeplara
