/*
 * Makes the level components known to the registry by type, and attaches named actions to those
 * that can be triggered by name. Each action is a small lambda that receives a component and
 * forwards to one of its methods, so the registry needs no knowledge of the methods themselves. A
 * type is added before its actions.
 */
#include "level/RegisterLevel.h"

#include "level/CanvasButtons.h"
#include "level/CanvasController.h"
#include "level/DisableWebGl.h"
#include "level/DistanceLeft.h"
#include "level/GameOverBallonsCollected.h"
#include "level/GameOverEnemiesKilled.h"
#include "level/GameOverPlayerDead.h"
#include "level/GameOverPlayerReachedDestination.h"
#include "level/LabUpgrades.h"
#include "level/ReplayWatchPanel.h"
#include "level/RespawnInView.h"
#include "level/ShowWithPanels.h"
#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"

namespace zeplara {

void registerLevel(Registry& registry) {
    registry.add<CanvasButtons>();
    // The string is separate from the method it calls: renaming the method leaves the name
    // unchanged, and whatever looks the action up must use this exact spelling.
    registry.addAction<CanvasButtons>("OnButtonDown", [](CanvasButtons& c) { c.OnButtonDown(); });
    registry.addAction<CanvasButtons>("OnButtonUp", [](CanvasButtons& c) { c.OnButtonUp(); });
    registry.add<CanvasController>();
    // The lambdas capture nothing, so an action works on whichever instance it is handed.
    registry.addAction<CanvasController>("StartShowingEndGamePanel",
                                         [](CanvasController& c) { c.StartShowingEndGamePanel(); });
    registry.addAction<CanvasController>("StartShowingGameOverPanel",
                                         [](CanvasController& c) { c.StartShowingGameOverPanel(); });
    registry.addAction<CanvasController>("MenuButtonClick", [](CanvasController& c) { c.MenuButtonClick(); });
    registry.addAction<CanvasController>("ResumeButtonClick", [](CanvasController& c) { c.ResumeButtonClick(); });
    registry.addAction<CanvasController>("RestartButtonClick", [](CanvasController& c) { c.RestartButtonClick(); });
    registry.addAction<CanvasController>("QuitButtonClick", [](CanvasController& c) { c.QuitButtonClick(); });
    registry.addAction<CanvasController>("GoToNextLevel", [](CanvasController& c) { c.GoToNextLevel(); });
    registry.addAction<CanvasController>("CloseHintForPlayer", [](CanvasController& c) { c.CloseHintForPlayer(); });
    registry.add<DisableWebGl>();
    registry.add<DistanceLeft>();
    registry.add<GameOverBallonsCollected>();
    registry.add<GameOverEnemiesKilled>();
    // Needs no named actions for the controls: it binds its handlers to the HUD buttons itself
    // when it starts.
    registry.add<GameOverPlayerDead>();
    registry.add<GameOverPlayerReachedDestination>();
    registry.add<LabUpgrades>();
    registry.add<ReplayWatchPanel>();
    registry.addAction<ReplayWatchPanel>("CloseReplay", [](ReplayWatchPanel& c) { c.CloseReplay(); });
    registry.addAction<ReplayWatchPanel>("ShareReplay", [](ReplayWatchPanel& c) { c.ShareReplay(); });
    registry.add<RespawnInView>();
    registry.add<ShowWithPanels>();
}

}  // namespace zeplara
