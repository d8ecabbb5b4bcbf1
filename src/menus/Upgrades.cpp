/*
 * Fills the table of upgrades and runs the shop that sells them. A press on a slot goes to
 * UpgradeClick, which opens the popup and remembers the index in upgradeNumber; UpgradeButtonClick
 * then buys that upgrade, saves the game and redraws the slots and the cash. The money, the bought
 * flags and the selected level are kept in GameStatus, and the shop reads them afresh when it
 * needs them. The popup and the hint both freeze time and hide the shop's other elements while
 * open, and closing either one undoes both.
 */
#include "menus/Upgrades.h"

#include "platform/ui/Widgets.h"
#include "platform/core/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "sound/AudioController.h"
#include "state/GameController.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"

namespace zeplara {

// One table shared by the whole program. Until BuildTable runs, each entry has an empty name and a
// cost of 0.
std::array<Upgrade, Globals::numberOfUpgrades> Upgrades::upgrades;

void Upgrades::onCreate() { BuildTable(); }

void Upgrades::BuildTable() {
    // The place in this list is the upgrade's index in the bought flags, the slots and the picture
    // lists, so a new order would give players other upgrades than they paid for. Prices need not
    // rise with the index: index 4 costs 7000 and index 5 costs 3000.
    upgrades = {
        Upgrade("Faster running", 200,
                "Your running speed is 1.5x faster. You can more easily catch enemies who run away."),
        Upgrade("Horizontal acceleration", 700,
                "Horizontal acceleration 1.5x higher gives you better character control in the air"),
        Upgrade("Jumping", 1000, "Double click up button when you are on the ground to soar into the air faster."),
        Upgrade("Horizontal speed", 1500,
                "Maximum horizontal velocity 1.5x higher gives you better chances to chase enemies."),
        Upgrade("Additional balloon", 7000, "Second balloon gives you a better chance of survival."),
        Upgrade("Vertical acceleration", 3000,
                "Vertical acceleration 1.5x higher gives you better character control in the air."),
        Upgrade("Less explosion recoil", 4000, "Recoil after explosion is reduced, which gives you better control."),
        Upgrade("Vertical speed", 5000,
                "Maximum vertical velocity 1.5x higher gives you better chances to chase enemies."),
        Upgrade("Chestnuts shooting", 10000,
                "Once, for  5 seconds, you can throw razored chestnut to hit enemy balloon."),
        Upgrade("Special weapon", 20000, "Once, for  5 seconds, you can release deadly hornet to eliminate enemy."),
    };
}

namespace {

constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// The first level's scene and the last one's: only these can be started from the shop.
bool isLevelScene(const Engine& engine, int sceneIndex) {
    const int first = engine.sceneIndex(GameController::FIRST_LEVEL_SCENE);
    // A negative index for the first level fails the test whatever the scene. The upper bound is
    // exclusive: the highest index accepted is first + numberOfLevels - 2.
    return first >= 0 && sceneIndex >= first && sceneIndex < first + Globals::numberOfLevels - 1;
}

}  // namespace

void UpgradesController::describe(Fields& fields) {
    fields.add("upgradesSlots", upgradesSlots)
        .add("upgradesImages", upgradesImages)
        .add("upgradesImagesLocked", upgradesImagesLocked)
        .add("imageSlotLocked", imageSlotLocked)
        .add("backButton", backButton)
        .add("playButton", playButton)
        .add("settingsButton", settingsButton)
        .add("mainText", mainText)
        .add("cashAmount", cashAmount)
        .add("popup", popup)
        .add("hintForPlayer", hintForPlayer)
        .add("hintForPlayerDescription", hintForPlayerDescription)
        .add("hintForPlayerImage", hintForPlayerImage);
}

void UpgradesController::onCreate() {
    // A slot button tells which upgrade it shows; content binds only plain operations.
    for (size_t i = 0; i < upgradesSlots.size(); ++i) {
        UIButton* button = ui::buttonOf(upgradesSlots[i].get());
        if (!button) continue;
        // The callback holds a handle, not this, so a press after the shop is gone finds null and
        // does nothing. The index is copied, giving each slot its own.
        Handle<UpgradesController> self = handle<UpgradesController>();
        const int index = static_cast<int>(i);
        button->addOnClick([self, index] {
            if (UpgradesController* shop = self.get()) shop->UpgradeClick(index);
        });
    }
}

void UpgradesController::onStart() {
    ui::setShown(popup, false);
    ui::setShown(hintForPlayer, false);
    DisplayUpgradesSlots();
    showCash();
}

AudioController* UpgradesController::sounds() const { return gameObject().getComponent<AudioController>(); }

// Parts are found by name inside the popup, so the names used in UpgradeClick and showBought must
// match the objects in the scene.
GameObject* UpgradesController::popupPart(const char* name) const {
    return ui::descendant(popup.get(), name);
}

void UpgradesController::showCash() { ui::setText(cashAmount.get(), "$" + std::to_string(GameStatus::getMoneyAmount())); }

bool UpgradesController::UnlockedUpgradesCondition(int index) const {
    // Opens the slots with an index up to twice the number of unlocked upgrades. With none, only
    // slot 0 passes (0 > -1, but not 0 > 0); with one, slots 0 to 2; with two, slots 0 to 4.
    return 2 * GameStatus::getNumberOfUnlockedUpgrades() > index - 1;
}

void UpgradesController::DisplayUpgradesSlot(bool isUnlocked, int index) {
    const size_t i = static_cast<size_t>(index);
    if (i >= upgradesSlots.size()) return;
    GameObject* slot = upgradesSlots[i].get();
    // Three looks: bought, open for buying, and still closed. With only upgrade 0 bought, slots 1
    // and 2 get their own locked picture and the slots from 3 on share imageSlotLocked. A slot
    // with no entry in its picture list keeps the picture it has.
    if (isUnlocked) {
        if (i < upgradesImages.size()) ui::ChangeImage(slot, upgradesImages[i]);
    } else if (UnlockedUpgradesCondition(index)) {
        if (i < upgradesImagesLocked.size()) ui::ChangeImage(slot, upgradesImagesLocked[i]);
    } else {
        ui::ChangeImage(slot, imageSlotLocked);
    }
}

void UpgradesController::DisplayUpgradesSlots() {
    for (size_t i = 0; i < upgradesSlots.size() && i < Upgrades::upgrades.size(); ++i) {
        const int index = static_cast<int>(i);
        DisplayUpgradesSlot(GameStatus::getUnlockedUpgrade(index), index);
    }
}

void UpgradesController::UpgradeClick(int n) {
    if (n < 0 || n >= Globals::numberOfUpgrades) return;
    AudioController* audio = sounds();
    // A closed slot is refused before anything changes, so time keeps running and the popup stays
    // as it was.
    if (!UnlockedUpgradesCondition(n)) {
        if (audio) audio->playButtonFailed();
        return;
    }
    if (audio) audio->playButtonClickedSecondary();
    engine().time().setTimeScale(0.0f);
    // UpgradeButtonClick takes the index from here, so it buys the upgrade the popup shows.
    upgradeNumber = n;
    SwitchActiveElements(false);
    ui::setShown(popup, true);
    const Upgrade& upgrade = Upgrades::upgrades[static_cast<size_t>(n)];
    ui::setText(popupPart("UpgradeCost"), "$" + std::to_string(upgrade.cost));
    ui::setText(popupPart("UpgradeTitle"), upgrade.name);
    ui::setText(popupPart("UpgradeDescription"), upgrade.description);
    ui::ChangeImage(popupPart("UpgradeImage"), static_cast<size_t>(n) < upgradesImages.size()
                                                     ? upgradesImages[static_cast<size_t>(n)]
                                                     : ObjectRef());
    if (GameStatus::getUnlockedUpgrade(n)) {
        showBought();
        return;
    }
    GameObject* buy = popupPart("BuyUpgradeButton");
    UIText* label = buy ? ui::textOf(buy->child(0)) : nullptr;
    const bool affordable = GameStatus::getMoneyAmount() >= upgrade.cost;
    // Set both ways each time: the same button serves every upgrade, and an earlier popup may have
    // left it disabled.
    if (UIButton* button = ui::buttonOf(buy)) button->setInteractable(affordable);
    if (label) {
        label->setText(UPGRADE_BUY_TEXT);
        label->setColor(affordable ? WHITE : GRAY_COLOR);
    }
}

void UpgradesController::showBought() {
    GameObject* buy = popupPart("BuyUpgradeButton");
    if (UIButton* button = ui::buttonOf(buy)) button->setInteractable(false);
    if (UIText* label = buy ? ui::textOf(buy->child(0)) : nullptr) {
        label->setText(UPGRADE_BOUGHT_TEXT);
        label->setColor(GRAY_COLOR);
    }
}

void UpgradesController::UpgradeButtonClick() {
    const Upgrade& upgrade = Upgrades::upgrades[static_cast<size_t>(upgradeNumber)];
    // The price may equal the money: 1000 buys an upgrade costing 1000 and leaves 0.
    if (GameStatus::getMoneyAmount() < upgrade.cost) return;
    // An upgrade is paid for once: a second press that reaches here must not take the money again.
    if (GameStatus::getUnlockedUpgrade(upgradeNumber)) return;
    GameController::LogAnalyticsEvent(engine(), "UpgradeBought_" + std::to_string(upgradeNumber));
    if (AudioController* audio = sounds()) audio->playItemPurchased();
    GameStatus::setMoneyAmount(GameStatus::getMoneyAmount() - upgrade.cost);
    GameStatus::setUnlockedUpgrade(upgradeNumber, true);
    // Saved after both the money and the flag are set, so the save holds the whole purchase.
    GameSaveController::SaveGame(engine());
    showBought();
    showCash();
    // One more purchase can open two more slots, so all are redrawn.
    DisplayUpgradesSlots();
}

void UpgradesController::HidePopup() {
    if (AudioController* audio = sounds()) audio->playButtonClicked();
    SwitchActiveElements(true);
    ui::setShown(popup, false);
    // Time returns to the game speed in GameStatus, not to a fixed 1.
    engine().time().setTimeScale(GameStatus::getGameSpeed());
}

void UpgradesController::PlayButtonClicked() {
    const int selected = GameStatus::getSelectedLevel();
    // Without a level chosen (the shop opened on its own) there is nothing to start: the level
    // select is where one is chosen.
    if (!isLevelScene(engine(), selected)) {
        GameController::goToScene(engine(), GameController::SELECT_LEVEL_SCENE);
        return;
    }
    GameController::goToScene(engine(), selected);
    // The logged number counts from 0 at the first level.
    GameController::LogAnalyticsEvent(engine(), "LevelPlayed_" +
                                      std::to_string(selected - engine().sceneIndex(GameController::FIRST_LEVEL_SCENE)));
}

void UpgradesController::ShowHintForPlayer(const std::string& textDescription, const ObjectRef& gameobjectWithImage) {
    ui::setShown(hintForPlayer, true);
    ui::setText(hintForPlayerDescription.get(), textDescription);
    ui::ChangeImage(hintForPlayerImage.get(), gameobjectWithImage);
    SwitchActiveElements(false);
    engine().time().setTimeScale(0.0f);
}

void UpgradesController::ShowHintForPlayer(const std::string& textDescription, GameObject* gameobjectWithImage) {
    ShowHintForPlayer(textDescription, gameobjectWithImage ? gameobjectWithImage->handle() : ObjectRef());
}

bool UpgradesController::IsHintForPlayerShown() const {
    const GameObject* panel = hintForPlayer.get();
    // A missing panel counts as not shown, and so does one under a hidden parent.
    return panel && panel->activeInTree();
}

void UpgradesController::CloseHintForPlayer() {
    if (AudioController* audio = sounds()) audio->playButtonClicked();
    ui::setShown(hintForPlayer, false);
    SwitchActiveElements(true);
    engine().time().setTimeScale(GameStatus::getGameSpeed());
}

void UpgradesController::SwitchActiveElements(bool active) {
    ui::setShown(backButton, active);
    ui::setShown(playButton, active);
    ui::setShown(settingsButton, active);
    ui::setShown(mainText, active);
    for (const ObjectRef& slot : upgradesSlots) ui::setShown(slot, active);
}

}  // namespace zeplara
