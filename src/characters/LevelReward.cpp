/*
 * Pays a reward in independent parts: a floating text made from a template, the amount added to
 * the GameController, and the amount added to the level score. Failing to make the text or to find
 * a controller does not stop the parts after it.
 */
#include "characters/LevelReward.h"

#include <string>

#include "characters/CollectedMoneyController.h"
#include "platform/core/Engine.h"
#include "state/GameController.h"
#include "state/GameStatus.h"

namespace zeplara {

void LevelReward::pay(Engine& engine, const TemplateRef& collectedMoney, Vec3 at, const ObjectRef& gameController,
                      int amount, int combo) {
    const std::string text = std::to_string(amount);
    if (GameObject* shown = engine.instantiate(collectedMoney, at)) {
        if (auto* money = shown->getComponent<CollectedMoneyController>()) {
            if (combo > 0) money->setComboText(text, combo);
            else money->setText(text);
        }
    }
    if (GameController* controller = gameControllerOf(engine, gameController)) controller->addMoney(amount);
    GameStatus::addLevelScore(amount);
}

// A reference that resolves decides the answer alone, even when its object has no GameController
// and the result is null. Otherwise the first root that is not destroyed and carries one wins.
GameController* LevelReward::gameControllerOf(Engine& engine, const ObjectRef& gameController) {
    if (GameObject* object = gameController.get()) return object->getComponent<GameController>();
    for (GameObject* root : engine.roots()) {
        if (root->destroyed()) continue;
        if (auto* controller = root->getComponent<GameController>()) return controller;
    }
    return nullptr;
}

}  // namespace zeplara
