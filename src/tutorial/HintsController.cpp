/*
 * Decides when a tip may appear and puts it on the screen's hint panel. A step counter drives the
 * timed tips, and other components can ask for a list entry directly; both routes go through
 * ShowHintByIndex, which checks the rules, and end in ShowHint, which opens the panel and saves
 * the shown flags. The table is loaded in onStart, and until then every request is refused because
 * the list of hints is empty.
 */
#include "tutorial/HintsController.h"

#include <array>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiEventSystem.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"
#include "state/HintPanel.h"
#include "state/UpgradeIndex.h"

namespace zeplara {
namespace {

// The tips that point at the on-screen controls: a player on keys or a pad sees them again.
constexpr std::array<int, 4> HINTS_ABOUT_CONTROLS{9, 10, 11, 18};

}  // namespace

void HintsController::describe(Fields& fields) {
    fields.add("timeCounter", timeCounter)
        .add("hintsToPlay", hintsToPlay)
        .add("gameObjectsWithImages", gameObjectsWithImages);
}

void HintsController::onStart() { hints = hintTable(); }

void HintsController::onStep() {
    const int t = timeCounter;
    timeCounter = t + 1;
    // The test uses the count before the step, while ShowHintByIndex compares the count after it.
    // From a start of 0, the steps that can match are therefore 1 to 301.
    if (t > LAST_TESTED_STEP) return;
    for (size_t i = 0; i < hintsToPlay.size(); ++i) ShowHintByIndex(static_cast<int>(i), false);
}

bool HintsController::conditionMet(const Hint& hint) const {
    switch (hint.additionalCondition) {
        case additionalConditions::playerHasMoney:
            return GameStatus::getMoneyAmount() >= 1;
        // The condition names count upgrades from 1 and UpgradeIndex counts from 0, so number 9 is
        // index 8 and number 10 is index 9.
        case additionalConditions::playerHasNr9Upgrade:
            return GameStatus::getUnlockedUpgrade(UpgradeIndex::ChestnutsShooting);
        case additionalConditions::playerHasNr10Upgrade:
            return GameStatus::getUnlockedUpgrade(UpgradeIndex::SpecialWeapon);
        case additionalConditions::none:
            break;
    }
    return true;
}

void HintsController::ShowHintByIndex(int index, bool playNow) {
    // A list entry or number the scene got wrong shows nothing rather than someone else's tip.
    if (index < 0 || static_cast<size_t>(index) >= hintsToPlay.size()) return;
    const int number = hintsToPlay[static_cast<size_t>(index)];
    if (number < 0 || static_cast<size_t>(number) >= hints.size()) return;
    const Hint& hint = hints[static_cast<size_t>(number)];
    // playNow lifts only the step test; a tip already flagged as shown stays closed even when
    // asked for.
    if ((!playNow && hint.timeShow != timeCounter) || GameStatus::getShownHint(number)) return;
    // A timed tip gets one chance per visit: hint 3 is tested at step 100, and a player without
    // money then misses it, but its flag stays clear for the next visit.
    if (!conditionMet(hint)) return;
    GameObject* picture = static_cast<size_t>(index) < gameObjectsWithImages.size()
                              ? gameObjectsWithImages[static_cast<size_t>(index)].get()
                              : nullptr;
    ShowHint(number, picture);
}

HintPanel* HintsController::panel() const {
    // The menus' own panels come before the level canvas's, as each screen carries only its own.
    static const std::array<const char*, 2> preferred{"SelectLevelController", "UpgradesController"};
    const std::vector<HintPanel*> panels = gameObject().getComponents<HintPanel>();
    for (const char* name : preferred) {
        for (HintPanel* found : panels) {
            // HintPanel is not derived from Component, so the cast goes sideways through the
            // object that implements both.
            const auto* component = dynamic_cast<const Component*>(found);
            if (component && std::string(component->typeName()) == name) return found;
        }
    }
    return panels.empty() ? nullptr : panels.front();
}

void HintsController::ShowHint(int hintNumber, GameObject* gameObjectWithImage) {
    if (hintNumber < 0 || static_cast<size_t>(hintNumber) >= hints.size()) return;
    const Hint& hint = hints[static_cast<size_t>(hintNumber)];
    if (HintPanel* shownOn = panel()) {
        shownOn->ShowHintForPlayer(hint.description, gameObjectWithImage);
        onPanel_ = hintNumber;
    }
    UiEventSystem* ui = engine().service<UiEventSystem>();
    for (int aboutControls : HINTS_ABOUT_CONTROLS) {
        if (ui && hintNumber == aboutControls) ui->useTouch();
    }
    // Leaving the flag clear is what lets a displayAgain hint pass the shown test on the next
    // visit.
    if (!hint.displayAgain) GameStatus::setShownHint(hintNumber, true);
    GameSaveController::SaveShownHints(engine());
}

int HintsController::shownHintNumber() const {
    const HintPanel* shownOn = panel();
    // onPanel_ keeps its number after the panel closes, so the panel's own state decides whether
    // it still counts.
    return shownOn && shownOn->IsHintForPlayerShown() ? onPanel_ : -1;
}

}  // namespace zeplara
