/*
 * Hides two buttons at start and shows them once the press count and the two stored volumes
 * together meet the deployment's condition; a later press that misses the condition does not hide
 * them again.
 */
#include "menus/Cheats.h"

#include "platform/ui/Widgets.h"
#include "platform/core/Engine.h"
#include "platform/services/DeploymentSettings.h"
#include "state/GameStatus.h"

namespace zeplara {

void Cheats::describe(Fields& fields) {
    fields.add("resetButton", resetButton).add("addMoneyButton", addMoneyButton).add("gameSpeedButton", gameSpeedButton);
}

void Cheats::onStart() {
    clickcCounter = 0;
    ui::setShown(resetButton, false);
    ui::setShown(addMoneyButton, false);
}

void Cheats::ClickSpeedButton() {
    // Counted before the service lookup, so a press made without deployment settings still adds to
    // the total.
    ++clickcCounter;
    const DeploymentSettings* deployment = engine().service<DeploymentSettings>();
    if (!deployment) return;
    if (!deployment->cheats().holds(clickcCounter, GameStatus::getGameVolume(), GameStatus::getGameMusicVolume())) return;
    ui::setShown(resetButton, true);
    ui::setShown(addMoneyButton, true);
}

}  // namespace zeplara
