#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "state/Globals.h"
#include "state/HintPanel.h"

namespace zeplara {

class AudioController;

// The level-select screen: fifteen levels on five pages of three slots, the level popup that buys
// a level or goes on to the shop with it, the screen's hint panel, the completion badge that pops
// in once per level and the rate-our-game and send-opinion popups.
class SelectLevelController final : public Component, public HintPanel {
    ZEPLARA_COMPONENT(SelectLevelController)
public:
    static const std::string levelSlotPositionKey;
    static constexpr int SLOTS_PER_PAGE = 3;
    static constexpr int LAST_PAGE = 4;
    static constexpr int SLIDE_STEPS = 30;
    static constexpr int RATE_POPUP_DELAY = 25;

    std::vector<ObjectRef> levelsSlots;
    std::vector<ObjectRef> starsSlots;
    std::vector<ObjectRef> completedBadges;
    ObjectRef openLevelSlot;
    ObjectRef blockedLevelSlot;
    ObjectRef stars_0;
    ObjectRef stars_1;
    ObjectRef stars_2;
    ObjectRef stars_3;
    std::vector<ObjectRef> levelsImages;
    ObjectRef leftButton;
    ObjectRef rightButton;
    ObjectRef mainText;
    ObjectRef backArrow;
    ObjectRef settings;
    ObjectRef tutorial;
    ObjectRef CashAmount;
    ObjectRef levelPopup;
    ObjectRef PopupLevel;
    ObjectRef PopupCost;
    ObjectRef PopupImage;
    ObjectRef UnlockPlayButton;
    ObjectRef hintForPlayer;
    ObjectRef hintForPlayerDescription;
    ObjectRef hintForPlayerImage;
    ObjectRef RateOurGamePopup1;
    ObjectRef RateOurGamePopup2;
    ObjectRef RateOurGamePopup3;
    ObjectRef SendOpinionPopup;
    // The text the player typed: a text input (its text is read) or a plain text.
    ObjectRef OpinionText;

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;

    void LeftButtonClick();
    void RightButtonClick();
    void LevelSlotClick(int number);
    void LevelSlotGoBack();
    void UnlockPlayButtonClick();
    void TutorialButtonClick();
    // The popup's Watch button, shown for an owned level with a kept replay: plays it.
    void WatchReplayClick();
    void ShowHintForPlayer(const std::string& textDescription, GameObject* gameobjectWithImage) override;
    void CloseHintForPlayer() override;
    bool IsHintForPlayerShown() const override;
    void UpdateMoneyAmounut(int toSubstract);

    void ShowRateOurGame1();
    void ShowRateOurGame2();
    void ShowRateOurGame3();
    void CloseRateOurGame1();
    void CloseRateOurGame2();
    void CloseRateOurGame3();
    void GoToMarket();
    void ShowSendOpinion();
    void CloseSendOpinion();
    void SendClick();

    // What the screen holds now, for tests and the run summary.
    int page() const { return slotsPosition; }
    int slideCounter() const { return timeCounter; }
    int chosenLevel() const { return choosenLevel; }
    int rateCounter() const { return showRateOurGamePopupCounter; }
    int badgeCounter() const { return badgeAnimationCounter; }
    int badgeLevel() const { return badgeNumberToAnimate; }
    const std::vector<Level>& levelRecords() const { return levels; }

private:
    void CreateLevels();
    void SetLevelsSlots(int startIndex);
    void SetLevelStars(GameObject* starsSlot, int stars);
    void SetCompletedLevelBadge(GameObject* badge, bool completed);
    static bool IsTutorialLevel(int index);
    static void ChangeImage(GameObject* reciewer, GameObject* giver);
    void SetItemsOnCanvaVisibility(bool isVisible);
    void CheckBadgesToAnimate();
    void CheckShowRateOurGamePopupConditions();
    void slideStep();
    void moveAndFade(float dx, float dAlpha);
    void showPopup(const ObjectRef& popup);
    void closePopup(const ObjectRef& popup);
    void storePage();
    // The popup of level index `chosen`, which must be on the page shown.
    void openLevelPopup(int chosen);
    GameObject* watchButton() const;
    GameObject* watchNote() const;
    AudioController* sounds() const;

    std::vector<Level> levels;
    int slotsPosition = 0;
    int timeCounter = 0;
    int choosenLevel = -1;
    int showRateOurGamePopupCounter = 0;
    int badgeAnimationCounter = 0;
    int badgeNumberToAnimate = 0;
    int badgeAnimationCounterStart = 50;
};

}  // namespace zeplara
