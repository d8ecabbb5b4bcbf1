/*
 * Runs the level-select screen from a list of level records built at start. The slot objects are
 * reused for each page: the arrows change the page number and start a counter, and onStep moves
 * the slots out, refills them and moves them back. Opening a popup hides the screen's items and
 * sets the time scale to zero, and closing it undoes both, so the two calls must stay paired.
 * Money, unlocks and completed levels live in GameStatus, while the records keep their own copy of
 * the unlocked flag, which a purchase must update along with it.
 */
#include "menus/SelectLevelController.h"

#include "menus/HelloMongo.h"
#include "menus/ScreenNote.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/Widgets.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/PlatformServices.h"
#include "sound/AudioController.h"
#include "state/GameController.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"
#include "state/ReplayShelf.h"

namespace zeplara {

const std::string SelectLevelController::levelSlotPositionKey = "levelSlotPosition";

namespace {

constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color GREY{0.8f, 0.8f, 0.8f, 1.0f};
// Caps the level list at the length of the price table, so CreateLevels cannot read past it.
constexpr int PLAYABLE_LEVELS = static_cast<int>(Globals::levelsBuyingCost.size());

// An index outside the list gives nullptr, so a content list with fewer entries than slots is not
// read past its end.
GameObject* at(const std::vector<ObjectRef>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

using ui::childText;
using ui::setShown;

// Adds to the alpha rather than setting it, and does not clamp the result.
Color withAlpha(Color color, float dAlpha) {
    color.a += dAlpha;
    return color;
}

}  // namespace

void SelectLevelController::describe(Fields& fields) {
    fields.add("levelsSlots", levelsSlots)
        .add("starsSlots", starsSlots)
        .add("completedBadges", completedBadges)
        .add("openLevelSlot", openLevelSlot)
        .add("blockedLevelSlot", blockedLevelSlot)
        .add("stars_0", stars_0)
        .add("stars_1", stars_1)
        .add("stars_2", stars_2)
        .add("stars_3", stars_3)
        .add("levelsImages", levelsImages)
        .add("leftButton", leftButton)
        .add("rightButton", rightButton)
        .add("mainText", mainText)
        .add("backArrow", backArrow)
        .add("settings", settings)
        .add("tutorial", tutorial)
        .add("CashAmount", CashAmount)
        .add("levelPopup", levelPopup)
        .add("PopupLevel", PopupLevel)
        .add("PopupCost", PopupCost)
        .add("PopupImage", PopupImage)
        .add("UnlockPlayButton", UnlockPlayButton)
        .add("hintForPlayer", hintForPlayer)
        .add("hintForPlayerDescription", hintForPlayerDescription)
        .add("hintForPlayerImage", hintForPlayerImage)
        .add("RateOurGamePopup1", RateOurGamePopup1)
        .add("RateOurGamePopup2", RateOurGamePopup2)
        .add("RateOurGamePopup3", RateOurGamePopup3)
        .add("SendOpinionPopup", SendOpinionPopup)
        .add("OpinionText", OpinionText);
}

// Looked up on each call and null when this object carries no AudioController, so callers test it
// before playing a sound.
AudioController* SelectLevelController::sounds() const { return gameObject().getComponent<AudioController>(); }

void SelectLevelController::onStart() {
    CreateLevels();
    if (KeyValueStore* kv = engine().service<KeyValueStore>(); kv && kv->hasKey(levelSlotPositionKey)) {
        slotsPosition = kv->getInt(levelSlotPositionKey);
        // A damaged stored page must not point the slots past the last level.
        if (slotsPosition < 0 || slotsPosition > LAST_PAGE) slotsPosition = 0;
    }
    // Back from a replay the viewer lands on the popup they pressed Watch in, on its page.
    ReplayShelf* shelf = engine().service<ReplayShelf>();
    // Taken once and kept, because it is needed twice: here to pick the page, and at the end to
    // open the popup.
    const int reopen = shelf ? shelf->takeLevelToReopen() : -1;
    // Integer division finds the page: level index 7 gives 7 / 3 = page 2. This overrides the
    // stored page but is not stored itself until an arrow is pressed.
    if (reopen >= 0 && reopen < static_cast<int>(levels.size())) slotsPosition = reopen / SLOTS_PER_PAGE;
    SetLevelsSlots(SLOTS_PER_PAGE * slotsPosition);
    if (slotsPosition == LAST_PAGE) setShown(rightButton, false);
    if (slotsPosition == 0) setShown(leftButton, false);
    // Subtracting zero leaves the balance alone and just writes it to the label.
    UpdateMoneyAmounut(0);
    CheckBadgesToAnimate();
    CheckShowRateOurGamePopupConditions();
    if (UIButton* watch = ui::buttonOf(watchButton())) watch->addOnClick([this] { WatchReplayClick(); });
    // Comes last because SetLevelsSlots shows the badges of completed levels, which would undo the
    // hiding that the popup does.
    if (reopen >= 0 && reopen < static_cast<int>(levels.size())) openLevelPopup(reopen);
}

GameObject* SelectLevelController::watchButton() const { return levelPopup ? levelPopup->find("Panel/WatchButton") : nullptr; }

GameObject* SelectLevelController::watchNote() const { return levelPopup ? levelPopup->find("Panel/WatchNote") : nullptr; }

void SelectLevelController::WatchReplayClick() {
    ReplayShelf* shelf = engine().service<ReplayShelf>();
    // The chosen level is -1 until a popup has been opened.
    if (!shelf || choosenLevel < 0) return;
    if (AudioController* audio = sounds()) audio->playButtonClicked();
    // On its way the level loads at the end of the frame; a replay that cannot play says why.
    ui::setText(watchNote(), shelf->watch(choosenLevel));
}

// Rebuilds the records from index 0 up, stopping at whichever comes first: the level count, the
// tutorial or the end of the price table. Index and shown number differ by one, so index 0 is
// level 1. The unlocked flag is a copy taken now; later changes in GameStatus do not reach it.
void SelectLevelController::CreateLevels() {
    levels.clear();
    for (int i = 0; i < Globals::numberOfLevels && !IsTutorialLevel(i) && i < PLAYABLE_LEVELS; ++i) {
        levels.emplace_back(i + 1, Globals::levelsBuyingCost[static_cast<size_t>(i)], GameStatus::getUnlockedLevel(i));
    }
}

// Index 15 is the first one after five pages of three, so the list holds indices 0 to 14 at most.
bool SelectLevelController::IsTutorialLevel(int index) { return index == 15; }

void SelectLevelController::ChangeImage(GameObject* reciewer, GameObject* giver) { ui::ChangeImage(reciewer, giver); }

void SelectLevelController::SetLevelStars(GameObject* starsSlot, int stars) {
    const ObjectRef* sprites[] = {&stars_0, &stars_1, &stars_2, &stars_3};
    // A count outside 0 to 3 has no picture, so the slot keeps the one it has.
    if (stars < 0 || stars > 3) return;
    ChangeImage(starsSlot, sprites[stars]->get());
}

void SelectLevelController::SetCompletedLevelBadge(GameObject* badge, bool completed) { setShown(badge, completed); }

// Writes one page of levels into the three reused slots: start index 6 puts levels 7, 8 and 9 in
// them. It sets both the open and the locked look in full, because a slot may still carry the
// other look from the page before.
void SelectLevelController::SetLevelsSlots(int startIndex) {
    for (int i = 0; i < SLOTS_PER_PAGE; ++i) {
        const int k = startIndex + i;
        // A slot with no level behind it is skipped and keeps what it showed.
        if (k < 0 || k >= static_cast<int>(levels.size())) continue;
        GameObject* slot = at(levelsSlots, i);
        UIText* number = childText(slot, 0);
        UIText* price = childText(slot, 1);
        if (levels[static_cast<size_t>(k)].isUnlocked) {
            ChangeImage(slot, openLevelSlot.get());
            if (number) {
                number->setText(std::to_string(levels[static_cast<size_t>(k)].number));
                // Undoes the disabling that a locked level did when it last used this slot.
                number->setEnabled(true);
            }
            // Clears the price a locked level may have left here.
            if (price) price->setText("");
            SetLevelStars(at(starsSlots, i), GameStatus::getStarPerLevel(k));
            SetCompletedLevelBadge(at(completedBadges, i), GameStatus::GetCompletedLevel(k));
        } else {
            ChangeImage(slot, blockedLevelSlot.get());
            if (number) number->setEnabled(false);
            if (price) price->setText("$" + std::to_string(levels[static_cast<size_t>(k)].cost));
            // A locked level shows the zero-star picture without asking for its stored stars.
            ChangeImage(at(starsSlots, i), stars_0.get());
            SetCompletedLevelBadge(at(completedBadges, i), false);
        }
    }
}

void SelectLevelController::storePage() {
    // Written without a flush: the next save of the game takes it along.
    if (KeyValueStore* kv = engine().service<KeyValueStore>()) kv->setInt(levelSlotPositionKey, slotsPosition);
}

void SelectLevelController::LeftButtonClick() {
    // A press during a slide is ignored. Restarting the counter halfway would leave the slots off
    // their resting place, because each step moves them relative to where they are.
    if (timeCounter != 0) return;
    if (slotsPosition > 0) {
        // A positive counter slides the slots to the right. The page number changes at once, but
        // the slots keep the old page's contents until the counter reaches 20.
        timeCounter = SLIDE_STEPS;
        --slotsPosition;
    }
    if (slotsPosition == 0) setShown(leftButton, false);
    setShown(rightButton, true);
    storePage();
}

void SelectLevelController::RightButtonClick() {
    if (timeCounter != 0) return;
    if (slotsPosition <= LAST_PAGE - 1) {
        // A negative counter runs up to zero and slides the slots to the left.
        timeCounter = -SLIDE_STEPS;
        ++slotsPosition;
    }
    if (slotsPosition == LAST_PAGE) setShown(rightButton, false);
    setShown(leftButton, true);
    storePage();
}

void SelectLevelController::onStep() {
    // The counter drops before the test, so a delay of 25 shows the popup on the 25th step and a
    // delay of 1 on the first. A counter left at 0 goes to -1 and passes the test by.
    if (--showRateOurGamePopupCounter == 0) ShowRateOurGame1();
    if (badgeAnimationCounter > 0) {
        // The remainder turns a level index into its slot on the page: index 7 is slot 1.
        GameObject* badge = at(completedBadges, badgeNumberToAnimate % SLOTS_PER_PAGE);
        if (badge) {
            // The first step blows the badge up to six times its size. Fifty steps of 0.1 then
            // take off 5, which brings it back to 1. A different start count needs a different
            // start scale or step.
            if (badgeAnimationCounter == badgeAnimationCounterStart) badge->setLocalScale({6.0f, 6.0f, 6.0f});
            const Vec3 scale = badge->localScale();
            badge->setLocalScale({scale.x - 0.1f, scale.y - 0.1f, scale.z - 0.1f});
        }
        --badgeAnimationCounter;
        // Tenths added fifty times drift; the badge ends at exactly its own size.
        if (badgeAnimationCounter == 0 && badge) badge->setLocalScale({1.0f, 1.0f, 1.0f});
    }
    slideStep();
}

// Plays one step of the page change, 30 in all. After a left press, counts 30 to 21 move the slots
// 100 to the right and fade them out. Count 20 refills them and jumps them 200 back, to -100.
// Counts 19 to 11 wait, and 10 to 1 move them 100 right again while fading in, so they end where
// they began. A right press mirrors this with negative counts. The distances must keep adding up
// to zero, or the slots drift with each page.
void SelectLevelController::slideStep() {
    const int t = timeCounter;
    if (t >= 21 && t <= 30) {
        timeCounter = t - 1;
        moveAndFade(10.0f, -0.1f);
    } else if (t == 20) {
        timeCounter = 19;
        // The new page is filled in here because ten fades of 0.1 have just taken the slots from
        // full alpha to about zero, so the swap is not seen.
        SetLevelsSlots(SLOTS_PER_PAGE * slotsPosition);
        moveAndFade(-200.0f, 0.0f);
    } else if (t >= 11 && t <= 19) {
        timeCounter = t - 1;
    } else if (t >= 1 && t <= 10) {
        timeCounter = t - 1;
        moveAndFade(10.0f, 0.1f);
    } else if (t >= -10 && t <= -1) {
        timeCounter = t + 1;
        moveAndFade(-10.0f, 0.1f);
    } else if (t >= -19 && t <= -11) {
        timeCounter = t + 1;
    } else if (t == -20) {
        timeCounter = -19;
        SetLevelsSlots(SLOTS_PER_PAGE * slotsPosition);
        moveAndFade(200.0f, 0.0f);
    } else if (t >= -30 && t <= -21) {
        timeCounter = t + 1;
        moveAndFade(-10.0f, -0.1f);
    }
}

// Shifts and fades the slots together with their stars and badges, which are separate objects and
// would otherwise be left behind. Both amounts are relative to the present state.
void SelectLevelController::moveAndFade(float dx, float dAlpha) {
    auto move = [dx](GameObject* object) {
        if (!object) return;
        const Vec3 p = object->localPosition();
        object->setLocalPosition({p.x + dx, p.y, p.z});
    };
    for (int i = 0; i < SLOTS_PER_PAGE; ++i) {
        GameObject* slot = at(levelsSlots, i);
        move(slot);
        move(at(starsSlots, i));
        move(at(completedBadges, i));
        // The jump in the middle of a slide only moves things, so colours are left alone.
        if (dAlpha == 0.0f) continue;
        if (UIImage* background = ui::imageOf(slot)) {
            background->setColor(withAlpha(background->color, dAlpha));
            for (size_t child = 0; child < 2; ++child) {
                // The number and price take the slot background's whole colour, not just its
                // alpha.
                if (UIText* text = childText(slot, child)) text->setColor(background->color);
            }
        }
        for (GameObject* image : {at(starsSlots, i), at(completedBadges, i)}) {
            if (UIImage* shown = ui::imageOf(image)) shown->setColor(withAlpha(shown->color, dAlpha));
        }
    }
}

// Takes the slot's place on the page, 0 to 2, and turns it into a level index: slot 1 on page 2 is
// 1 + 3 * 2 = 7.
void SelectLevelController::LevelSlotClick(int number) {
    const int chosen = number + SLOTS_PER_PAGE * slotsPosition;
    if (chosen < 0 || chosen >= static_cast<int>(levels.size())) return;
    if (AudioController* audio = sounds()) audio->playButtonClickedSecondary();
    openLevelPopup(chosen);
}

// Fills the one popup that serves every level, with its button reading "Next" for an owned level
// and "Unlock" for a locked one. The index is not checked here, so callers must pass one that is
// inside the level list.
void SelectLevelController::openLevelPopup(int chosen) {
    engine().time().setTimeScale(0.0f);
    choosenLevel = chosen;
    setShown(levelPopup, true);
    SetItemsOnCanvaVisibility(false);
    const Level& level = levels[static_cast<size_t>(choosenLevel)];
    if (UIText* title = ui::textOf(PopupLevel)) {
        title->setText("Level  " + std::to_string(level.number) + " - " +
                       Globals::levelsTypes[static_cast<size_t>(choosenLevel)]);
    }
    ChangeImage(PopupImage.get(), at(levelsImages, choosenLevel));
    UIButton* button = ui::buttonOf(UnlockPlayButton);
    UIText* label = childText(UnlockPlayButton.get(), 0);
    UIText* cost = ui::textOf(PopupCost);
    const ReplayShelf* shelf = engine().service<ReplayShelf>();
    // Set on each opening, since the popup object is shared and the level before may have had a
    // replay.
    setShown(watchButton(), level.isUnlocked && shelf && shelf->hasReplay(choosenLevel));
    // Clears the reason left by a replay that could not play.
    ui::setText(watchNote(), "");
    if (level.isUnlocked) {
        // A locked level the player could not afford may have left the button disabled.
        if (button) button->setInteractable(true);
        if (label) {
            label->setText("Next");
            label->setColor(WHITE);
        }
        if (cost) cost->setText("");
        return;
    }
    if (label) label->setText("Unlock");
    if (cost) cost->setText("Unlock for  $" + std::to_string(level.cost));
    // Having exactly the price is enough.
    const bool affordable = level.cost <= GameStatus::getMoneyAmount();
    if (button) button->setInteractable(affordable);
    if (label) label->setColor(affordable ? WHITE : GREY);
}

void SelectLevelController::LevelSlotGoBack() {
    if (AudioController* audio = sounds()) audio->playButtonClicked();
    setShown(levelPopup, false);
    SetItemsOnCanvaVisibility(true);
    // Time goes back to the speed chosen in the settings, not to a fixed 1. The chosen level is
    // kept.
    engine().time().setTimeScale(GameStatus::getGameSpeed());
}

// One button does two jobs. For a locked level a press buys it and leaves the popup open with the
// label changed to "Next"; a further press then goes on to the upgrades scene.
void SelectLevelController::UnlockPlayButtonClick() {
    if (choosenLevel < 0 || choosenLevel >= static_cast<int>(levels.size())) return;
    Level& level = levels[static_cast<size_t>(choosenLevel)];
    if (level.isUnlocked) {
        if (AudioController* audio = sounds()) audio->playButtonClicked();
        // The selected level is stored four higher than the index here, so index 0 is stored as 4.
        GameStatus::setSelectedLevel(choosenLevel + 4);
        GameController::GoToUpgradesScene(engine());
        return;
    }
    // The money is checked again at the moment of buying, because UpdateMoneyAmounut subtracts
    // without looking at the balance.
    if (GameStatus::getMoneyAmount() < level.cost) return;
    if (AudioController* audio = sounds()) audio->playItemPurchased();
    UpdateMoneyAmounut(level.cost);
    if (UIText* label = childText(UnlockPlayButton.get(), 0)) label->setText("Next");
    if (UIText* cost = ui::textOf(PopupCost)) cost->setText("");
    // Both the record and GameStatus must change: the popup and slots read the record, which is
    // not rebuilt until the screen starts again.
    level.isUnlocked = true;
    GameStatus::setUnlockedLevel(choosenLevel, true);
    SetLevelsSlots(SLOTS_PER_PAGE * slotsPosition);
    // Saved last, once the payment and the unlock are both in place, so that neither is stored
    // without the other.
    GameSaveController::SaveGame(engine());
}

void SelectLevelController::TutorialButtonClick() {
    GameController::LogAnalyticsEvent(engine(), "GoToTutorial");
    GameController::GoToTutorialScene(engine());
}

void SelectLevelController::UpdateMoneyAmounut(int toSubstract) {
    GameStatus::setMoneyAmount(GameStatus::getMoneyAmount() - toSubstract);
    if (UIText* cash = ui::textOf(CashAmount)) cash->setText("$" + std::to_string(GameStatus::getMoneyAmount()));
}

// Hides or restores everything around a popup. Restoring does not simply show it all: a badge
// returns only for a completed level, and an arrow only if there is a page on its side.
void SelectLevelController::SetItemsOnCanvaVisibility(bool isVisible) {
    for (int i = 0; i < SLOTS_PER_PAGE; ++i) {
        setShown(at(levelsSlots, i), isVisible);
        setShown(at(starsSlots, i), isVisible);
        const int level = i + SLOTS_PER_PAGE * slotsPosition;
        setShown(at(completedBadges, i), isVisible && GameStatus::GetCompletedLevel(level));
    }
    for (const ObjectRef* item : {&mainText, &backArrow, &settings, &tutorial}) setShown(*item, isVisible);
    if (isVisible) {
        if (slotsPosition > 0) setShown(leftButton, true);
        if (slotsPosition <= LAST_PAGE - 1) setShown(rightButton, true);
    } else {
        setShown(leftButton, false);
        setShown(rightButton, false);
    }
}

void SelectLevelController::ShowHintForPlayer(const std::string& textDescription, GameObject* gameobjectWithImage) {
    setShown(hintForPlayer, true);
    if (UIText* text = ui::textOf(hintForPlayerDescription)) text->setText(textDescription);
    ChangeImage(hintForPlayerImage.get(), gameobjectWithImage);
    SetItemsOnCanvaVisibility(false);
    engine().time().setTimeScale(0.0f);
}

void SelectLevelController::CloseHintForPlayer() {
    if (AudioController* audio = sounds()) audio->playButtonClicked();
    setShown(hintForPlayer, false);
    SetItemsOnCanvaVisibility(true);
    engine().time().setTimeScale(GameStatus::getGameSpeed());
}

bool SelectLevelController::IsHintForPlayerShown() const {
    const GameObject* panel = hintForPlayer.get();
    return panel && panel->activeInTree();
}

// Starts the badge animation for the first completed level that has not had it. Just one is
// started per visit; others wait for later starts of the screen.
void SelectLevelController::CheckBadgesToAnimate() {
    const LiveArray<bool> played = GameStatus::GetCompletedLevelsAnimation();
    if (!played) return;
    for (int k = 0; k < static_cast<int>(played->size()); ++k) {
        if (!GameStatus::GetCompletedLevel(k) || (*played)[static_cast<size_t>(k)]) continue;
        // Marked and saved before the animation runs, so leaving the screen midway does not play
        // it again.
        GameStatus::SetCompletedLevelAnimation(k, true);
        GameSaveController::SaveCompletedLevelsAnimation(engine());
        badgeNumberToAnimate = k;
        badgeAnimationCounter = badgeAnimationCounterStart;
        return;
    }
}

void SelectLevelController::CheckShowRateOurGamePopupConditions() {
    // A feedback request from the settings screen comes first and skips the conditions below. The
    // flag is cleared so that it works once, and a count of 1 opens the popup on the next step.
    if (GameStatus::GetGiveUsFeedbackClick()) {
        GameStatus::SetGiveUsFeedbackClick(false);
        showRateOurGamePopupCounter = 1;
        return;
    }
    if (GameStatus::GetNumberOfUnlockedLevels() >= 2 && !GameStatus::GetRateOurGamePopupWasShown()) {
        showRateOurGamePopupCounter = RATE_POPUP_DELAY;
    }
}

void SelectLevelController::showPopup(const ObjectRef& popup) {
    setShown(popup, true);
    SetItemsOnCanvaVisibility(false);
    engine().time().setTimeScale(0.0f);
}

// Brings back the screen and the time whatever else is open. A button that leads from one popup to
// another must therefore close the first before it shows the second.
void SelectLevelController::closePopup(const ObjectRef& popup) {
    if (AudioController* audio = sounds()) audio->playButtonClicked();
    setShown(popup, false);
    SetItemsOnCanvaVisibility(true);
    engine().time().setTimeScale(GameStatus::getGameSpeed());
}

void SelectLevelController::ShowRateOurGame1() {
    // Recorded when the popup appears, whatever the player answers, so the delayed popup is not
    // started on later visits.
    GameStatus::SetRateOurGamePopupWasShown(true);
    GameSaveController::SaveRateOurGamePopupWasShownKey(engine());
    showPopup(RateOurGamePopup1);
}

void SelectLevelController::ShowRateOurGame2() { showPopup(RateOurGamePopup2); }
void SelectLevelController::ShowRateOurGame3() { showPopup(RateOurGamePopup3); }
void SelectLevelController::ShowSendOpinion() { showPopup(SendOpinionPopup); }
void SelectLevelController::CloseRateOurGame1() { closePopup(RateOurGamePopup1); }
void SelectLevelController::CloseRateOurGame2() { closePopup(RateOurGamePopup2); }
void SelectLevelController::CloseRateOurGame3() { closePopup(RateOurGamePopup3); }
void SelectLevelController::CloseSendOpinion() { closePopup(SendOpinionPopup); }

void SelectLevelController::GoToMarket() {
    // The store page is the deployment's link; the platform refuses anything it should not open.
    if (PlatformServices* platform = engine().service<PlatformServices>()) platform->openStorePage();
}

void SelectLevelController::SendClick() {
    std::string text;
    UITextInput* input = OpinionText ? OpinionText->getComponent<UITextInput>() : nullptr;
    if (input) text = input->text;
    else if (const UIText* typed = ui::textOf(OpinionText)) text = typed->text;
    // With nothing typed, nothing is sent and no thanks appear, but the popup still closes.
    if (!text.empty()) {
        HelloMongo::SendUserOpinion(engine(), text);
        if (ScreenNote* note = gameObject().getComponent<ScreenNote>()) note->ShowText(ScreenNote::THANK_YOU);
    }
    // A sent opinion is not offered again the next time the popup opens.
    if (input && !text.empty()) input->setText("");
    CloseSendOpinion();
}

}  // namespace zeplara
