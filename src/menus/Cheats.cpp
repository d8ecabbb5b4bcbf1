#include "menus/Cheats.h"

#include "menus/MenuWidgets.h"
#include "platform/core/Engine.h"
#include "platform/services/DeploymentSettings.h"
#include "state/GameStatus.h"

namespace zeplara {

void Cheats::describe(Fields& fields) {
    fields.add("resetButton", resetButton).add("addMoneyButton", addMoneyButton).add("gameSpeedButton", gameSpeedButton);
}

void Cheats::onStart() {
    clickcCounter = 0;
    menu::setShown(resetButton, false);
    menu::setShown(addMoneyButton, false);
}

void Cheats::ClickSpeedButton() {
    ++clickcCounter;
    const DeploymentSettings* deployment = engine().service<DeploymentSettings>();
    if (!deployment) return;
    if (!deployment->cheats().holds(clickcCounter, GameStatus::getGameVolume(), GameStatus::getGameMusicVolume())) return;
    menu::setShown(resetButton, true);
    menu::setShown(addMoneyButton, true);
}

}  // namespace zeplara
