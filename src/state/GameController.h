#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Registry.h"

namespace zeplara {

class Engine;

// Moves the player between scenes and reports analytics events; in a level it also pays money
// (addMoney) and ends a won level (GameOver). One sits in every scene.
class GameController final : public Component {
    ZEPLARA_COMPONENT(GameController)
public:
    // The scenes of the flow by their names; the build list holds them at the indices the
    // game counts with (the levels one after the other from the first, then the tutorial).
    static constexpr const char* TITLE_SCENE = "TitleScene";
    static constexpr const char* SELECT_LEVEL_SCENE = "SelectLevel";
    static constexpr const char* SETTINGS_SCENE = "Settings";
    static constexpr const char* UPGRADES_SCENE = "Upgrades";
    static constexpr const char* FIRST_LEVEL_SCENE = "Level_1";
    static constexpr const char* TUTORIAL_SCENE = "Tutorial";
    static const std::string lastLoadedSceneKey;

    void onCreate() override;
    void onStart() override;
    // Keeps the player told, on every screen, while progress cannot be saved.
    void onFrame() override;

    // The scene operations act on the engine they are given: the one running the caller's scene.
    static void goToScene(Engine& engine, const std::string& sceneName);
    static void goToScene(Engine& engine, int sceneNumber);
    void GoToTitleScene();
    void GoToSelectLevelScene();
    void GoToSettingScene();
    void GoBackFromSettingScene();
    static void GoToUpgradesScene(Engine& engine);
    static void GoToTutorialScene(Engine& engine);
    void GoToFirstLevel();
    void PlayButton();
    static void restartLevel(Engine& engine);
    static bool IsTutorialScene(const Engine& engine);
    // The level index of the active scene, as analytics and the per-level flags count it: its
    // build index counted from the first level's, so the tutorial comes after the last level.
    static int LevelIndexOf(const Engine& engine);
    // Whether a level index has its place in the per-level arrays (the levels and the tutorial).
    static bool HasLevelEntry(int levelIndex);
    // Pays money during a level: adds it and flashes the HUD's money counter.
    void addMoney(int moneyToAdd);
    // Ends a won level: the player's propeller stops and the end-of-level panel follows shortly.
    // A second call before the panel shows restarts its delay.
    void GameOver();
    void ShareButtonClick();
    void OpenPrivacyPolicy();
    void DeletePrefs();
    void exitApplication();
    static void LogAnalyticsEvent(const Engine& engine, const std::string& eventName);

private:
    ObjectRef saveTroubleNote_;
};

}  // namespace zeplara
