/*
 * Reports stored progress and the current buttons as JSON. stateSummary() takes its values from
 * GameStatus alone and needs no engine, while buttonsSummary() walks the engine's objects and
 * captions each button through drawnText().
 */
#include "app/MenuSummary.h"

#include <string>
#include <vector>

#include "app/GameplaySummary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {
namespace {

// The texts drawn on a button: its own and those of its shown children, in tree order.
std::string drawnText(const GameObject& button) {
    // The separator goes in only before a later text, and empty or inactive ones are skipped
    // first: "Level", "" and "3" give "Level 3". A button without text gives an empty string.
    std::string out;
    for (const UIText* text : button.getComponentsInChildren<UIText>()) {
        if (!text->isActiveAndEnabled() || text->text.empty()) continue;
        if (!out.empty()) out += " ";
        out += text->text;
    }
    return out;
}

}  // namespace

nlohmann::json stateSummary() {
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json unlocked = nlohmann::json::array();
    for (int i = 0; i < Globals::numberOfLevels; ++i) {
        // Unlocked levels are listed twice: as bare indices here, and as a flag in each level's
        // own entry.
        if (GameStatus::getUnlockedLevel(i)) unlocked.push_back(i);
        levels.push_back({{"index", i},
                          {"unlocked", GameStatus::getUnlockedLevel(i)},
                          {"stars", GameStatus::getStarPerLevel(i)},
                          {"completed", GameStatus::GetCompletedLevel(i)}});
    }
    nlohmann::json upgrades = nlohmann::json::array();
    const std::vector<bool> owned = GameStatus::ownedUpgrades();
    for (size_t i = 0; i < owned.size(); ++i) {
        // Turns flags into indices: owned {true, false, true} is written as [0, 2].
        if (owned[i]) upgrades.push_back(static_cast<int>(i));
    }
    // The speed passes through summaryNumber() because a float widened to double shows its error:
    // 1.2f would print as 1.2000000476837158 instead of 1.2.
    return {{"money", GameStatus::getMoneyAmount()},
            {"unlockedLevels", unlocked},
            {"levels", levels},
            {"upgrades", upgrades},
            {"gameSpeed", summaryNumber(GameStatus::getGameSpeed())},
            {"gameDifficulty", GameStatus::getGameDifficulty()},
            {"selectedLevel", GameStatus::getSelectedLevel()}};
}

nlohmann::json buttonsSummary(const Engine& engine) {
    nlohmann::json out = nlohmann::json::array();
    for (GameObject* object : engine.allObjects()) {
        if (object->isTemplate() || !object->activeInTree()) continue;
        const UIButton* button = object->getComponent<UIButton>();
        if (!button || !button->enabled()) continue;
        // A button that is enabled but not interactable is still listed, so a reader must check
        // the flag before clicking its path.
        out.push_back({{"path", object->path()},
                       {"text", drawnText(*object)},
                       {"interactable", button->interactable}});
    }
    return out;
}

}  // namespace zeplara
