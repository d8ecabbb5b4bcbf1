#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "state/Globals.h"
#include "state/HintPanel.h"

namespace zeplara {

class AudioController;

// One upgrade of the shop, as the shop shows it.
struct Upgrade {
    std::string name;
    int cost = 0;
    std::string description;
    Upgrade() = default;
    Upgrade(std::string upgradeName, int upgradeCost, std::string upgradeDescription)
        : name(std::move(upgradeName)), cost(upgradeCost), description(std::move(upgradeDescription)) {}
};

// The ten upgrades by their index in the bought flags. The shop scene carries one; the table is
// built anew each time one is created.
class Upgrades final : public Component {
    ZEPLARA_COMPONENT(Upgrades)
public:
    static std::array<Upgrade, Globals::numberOfUpgrades> upgrades;

    void onCreate() override;
    static void BuildTable();
};

// The upgrade shop: ten slots opened two at a time, the popup that buys one, and the play
// button that starts the level chosen on the level-select screen.
class UpgradesController final : public Component, public HintPanel {
    ZEPLARA_COMPONENT(UpgradesController)
public:
    static constexpr const char* UPGRADE_BOUGHT_TEXT = "Bought";
    static constexpr const char* UPGRADE_BUY_TEXT = "Buy";
    static constexpr Color GRAY_COLOR{0.9f, 0.9f, 0.9f, 1.0f};

    std::vector<ObjectRef> upgradesSlots;
    std::vector<ObjectRef> upgradesImages;
    std::vector<ObjectRef> upgradesImagesLocked;
    ObjectRef imageSlotLocked;
    ObjectRef backButton;
    ObjectRef playButton;
    ObjectRef settingsButton;
    ObjectRef mainText;
    ObjectRef cashAmount;
    ObjectRef popup;
    ObjectRef hintForPlayer;
    ObjectRef hintForPlayerDescription;
    ObjectRef hintForPlayerImage;

    void describe(Fields& fields) override;
    void onCreate() override;
    void onStart() override;

    void UpgradeClick(int upgradeNumber);
    void UpgradeButtonClick();
    void HidePopup();
    void PlayButtonClicked();
    void ShowHintForPlayer(const std::string& textDescription, const ObjectRef& gameobjectWithImage);
    void ShowHintForPlayer(const std::string& textDescription, GameObject* gameobjectWithImage) override;
    void CloseHintForPlayer() override;
    bool IsHintForPlayerShown() const override;

    bool UnlockedUpgradesCondition(int index) const;
    void DisplayUpgradesSlot(bool isUnlocked, int index);
    void DisplayUpgradesSlots();
    void SwitchActiveElements(bool active);

    // The upgrade the popup shows.
    int shownUpgrade() const { return upgradeNumber; }

private:
    GameObject* popupPart(const char* name) const;
    AudioController* sounds() const;
    void showCash();
    void showBought();
    int upgradeNumber = 0;
};

}  // namespace zeplara
