/*
 * Ties the loan of upgrades to this component's lifetime: lent at creation, returned at
 * destruction.
 */
#include "level/LabUpgrades.h"

#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {

void LabUpgrades::describe(Fields& fields) {
    // Upgrade numbers count from zero, hence the minus one.
    fields.add("upgrades", upgrades).range({0.0f, static_cast<float>(Globals::numberOfUpgrades - 1)});
}

void LabUpgrades::onCreate() { GameStatus::LendUpgrades(upgrades); }

void LabUpgrades::onDestroy() { GameStatus::ReturnLentUpgrades(); }

}  // namespace zeplara
