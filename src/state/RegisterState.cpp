/*
 * Puts three components into the registry and gives names to the GameController operations that a
 * content file's button can call. Each name is paired with a small function that receives a
 * GameController and forwards the press to it. The strings and the C++ methods are tied together
 * only here, so a method can be renamed without touching content, while a changed string has to be
 * changed in the content files as well.
 */
#include "state/RegisterState.h"

#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"
#include "state/GameController.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"

namespace zeplara {

void registerState(Registry& registry) {
    registry.add<GameController>();
    registry.addAction<GameController>("GoToTitleScene", [](GameController& c) { c.GoToTitleScene(); });
    registry.addAction<GameController>("GoToSelectLevelScene", [](GameController& c) { c.GoToSelectLevelScene(); });
    registry.addAction<GameController>("GoToSettingScene", [](GameController& c) { c.GoToSettingScene(); });
    registry.addAction<GameController>("GoBackFromSettingScene", [](GameController& c) { c.GoBackFromSettingScene(); });
    // GoToUpgradesScene, like GoToTutorialScene and restartLevel below, is static and works from
    // an engine instead of an instance, so the component serves here only to supply its engine.
    registry.addAction<GameController>("GoToUpgradesScene",
                                       [](GameController& c) { GameController::GoToUpgradesScene(c.engine()); });
    registry.addAction<GameController>("GoToTutorialScene",
                                       [](GameController& c) { GameController::GoToTutorialScene(c.engine()); });
    registry.addAction<GameController>("GoToFirstLevel", [](GameController& c) { c.GoToFirstLevel(); });
    registry.addAction<GameController>("PlayButton", [](GameController& c) { c.PlayButton(); });
    registry.addAction<GameController>("restartLevel",
                                       [](GameController& c) { GameController::restartLevel(c.engine()); });
    registry.addAction<GameController>("ShareButtonClick", [](GameController& c) { c.ShareButtonClick(); });
    registry.addAction<GameController>("OpenPrivacyPolicy", [](GameController& c) { c.OpenPrivacyPolicy(); });
    registry.addAction<GameController>("DeletePrefs", [](GameController& c) { c.DeletePrefs(); });
    registry.addAction<GameController>("exitApplication", [](GameController& c) { c.exitApplication(); });
    registry.add<GameSaveController>();
    registry.add<GameStatus>();
}

}  // namespace zeplara
