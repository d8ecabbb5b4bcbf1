/*
 * Exercises the level select screen by seeding a save store, opening the scene, advancing it in
 * fixed steps and pressing its controls, mostly through the controller's handlers and, for the
 * rating popups, through button labels. Results are read from three places that have to agree: the
 * scene objects, the live game state and the save file. Seeding comes before opening, and each
 * opening is followed by at least one step before anything is pressed or read. Tests that loop
 * over cases with a fresh run each drop the run and delete its save file, so no case inherits the
 * one before.
 */
#include <string>
#include <vector>

#include "app/ClassWideState.h"
#include "MenuFixture.h"
#include "menus/SelectLevelController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UITextInput.h"
#include "platform/services/FeedbackClient.h"
#include "state/GameSaveController.h"

namespace zeplara::testing {
namespace {

class SelectLevel : public MenuFixture {
protected:
    // Looks the controller up on each call, so a test that opens the scene again gets the new
    // scene's controller, not a reference from the scene before.
    SelectLevelController& screen() {
        return *object("SceneController").getComponent<SelectLevelController>();
    }
    std::string sprite(const std::string& path) { return object(path).getComponent<UIImage>()->spriteName(); }
    UIText& text(const std::string& path) { return *object(path).getComponent<UIText>(); }
    UIButton& button(const std::string& path) { return *object(path).getComponent<UIButton>(); }
    // Steps until the page slide has finished.
    void finishSlide() { frames(SelectLevelController::SLIDE_STEPS + 1); }
};

// Page turns stay within the five pages, the arrows show only where there is a page to turn to,
// and the stored page is the one turned to, even when a press could not turn.
TEST_F(SelectLevel, PageTurnsStayWithinTheFivePages) {
    struct Case {
        // A negative value leaves the key unwritten, and the screen then has to open on page 0.
        int storedPage;
        std::string presses;  // L and R, each followed by a finished slide
        // Pages count from 0, so 4 is the last of the five.
        int page;
        bool leftShown;
        bool rightShown;
        // An owned first slot shows its level number and a locked one its price. With three slots
        // to a page, page 3 starts at level index 9, shown as "$2000".
        std::string firstSlotText;
    };
    // The cases cover both ends and the middle. In the last one six presses start from page 0:
    // four of them reach page 4 and the other two must leave it there, with the right arrow
    // hidden.
    const std::vector<Case> cases = {
        {-1, "", 0, false, true, "1"},
        {-1, "L", 0, false, true, "1"},
        {-1, "R", 1, true, true, "$400"},
        {3, "R", 4, true, false, "$2700"},
        {4, "", 4, true, false, "$2700"},
        {4, "R", 4, true, false, "$2700"},
        {4, "L", 3, true, true, "$2000"},
        {1, "L", 0, false, true, "1"},
        {0, "RRRRRR", 4, true, false, "$2700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored page " + std::to_string(c.storedPage) + ", presses '" + c.presses + "'");
        seedPlayer(0);
        if (c.storedPage >= 0) seed([&](KeyValueStore& kv) { kv.setInt("levelSlotPosition", c.storedPage); });
        open("SelectLevel");
        frames(1);
        for (char press : c.presses) {
            // The handlers are called directly, so a press can be made even where the arrow is
            // hidden. That is how the refused turns at both ends are reached.
            if (press == 'L') screen().LeftButtonClick();
            else screen().RightButtonClick();
            // A press during a slide is ignored, so without this wait "RRRRRR" would turn one page
            // instead of four.
            finishSlide();
        }
        EXPECT_EQ(screen().page(), c.page);
        EXPECT_EQ(shown("Canvas/LeftArrow"), c.leftShown);
        EXPECT_EQ(shown("Canvas/RightArrow"), c.rightShown);
        EXPECT_EQ(summary()["buttons"][2]["text"], c.firstSlotText);
        // Cases without a press make no statement about the stored page.
        if (!c.presses.empty()) {
            EXPECT_EQ(store().getInt("levelSlotPosition"), c.page);
        }
        // The run ends before its save file goes. A page left over from one case would break the
        // cases that need no stored page.
        runner.reset();
        std::filesystem::remove(data / "save.db");
    }
}

// A press during a slide is ignored, the page number changes at the press and the slots show
// the new page only from the middle of the slide, ending where they started.
TEST_F(SelectLevel, ASlideRefreshesTheSlotsHalfwayAndIgnoresPresses) {
    seedPlayer(0);
    open("SelectLevel");
    frames(1);
    // The rest position is taken before the press, because the later checks measure the slide
    // relative to it.
    const float restX = object("Canvas/Slot0").localPosition().x;
    screen().RightButtonClick();
    // This second press comes before the slide has advanced a step. If it counted, the page below
    // would be 2.
    screen().RightButtonClick();
    EXPECT_EQ(screen().page(), 1);
    EXPECT_EQ(store().getInt("levelSlotPosition"), 1);
    frames(9);
    EXPECT_EQ(text("Canvas/Slot0/Number").text, "1") << "still the old page while fading out";
    // Nine steps of 10 units put the slot 90 to the left of its rest position.
    EXPECT_NEAR(object("Canvas/Slot0").localPosition().x, restX - 90.0f, 1e-3);
    frames(2);
    EXPECT_EQ(text("Canvas/Slot0/Price").text, "$400") << "the new page from the middle of the slide";
    // Two steps later the slot stands 100 to the right of rest, so it has changed sides and now
    // comes back in with the new page.
    EXPECT_NEAR(object("Canvas/Slot0").localPosition().x, restX + 100.0f, 1e-3);
    // This makes 31 steps since the press, enough for the slide to end, so the counter, position
    // and opacity must all be at rest.
    frames(20);
    EXPECT_EQ(screen().slideCounter(), 0);
    EXPECT_NEAR(object("Canvas/Slot0").localPosition().x, restX, 1e-3);
    EXPECT_NEAR(object("Canvas/Slot0").getComponent<UIImage>()->color.a, 1.0f, 1e-4);
}

// What a slot shows for each state of its level.
TEST_F(SelectLevel, ASlotShowsItsLevelsState) {
    seed([](KeyValueStore& kv) {
        kv.setInt("moneyAmount", 0);
        kv.setFloat("gameSpeed", 1.0f);
        kv.setInt("tutorialWasPlayed", 1);
        // Four owned levels would otherwise let the rating popup open by itself on the 25th step,
        // in the middle of the page turns.
        kv.setInt("rateOurGamePopupWasShownKey", 1);
        // Indexes 2 and 5 are left out, which gives each of the two pages one locked slot.
        for (int level : {0, 1, 3, 4}) kv.setInt("unlockedLevels" + std::to_string(level), 1);
        kv.setInt("completedLevels1", 1);
        kv.setInt("completedLevels4", 1);
        // Marking the badge animations as played keeps both badges at their normal state from the
        // start.
        kv.setInt("completedLevelsAnimation1", 1);
        kv.setInt("completedLevelsAnimation4", 1);
        kv.setInt("starsPerLevel1", 3);
        // Level index 3 has a star but is not completed, so the case below shows that stars appear
        // without a badge.
        kv.setInt("starsPerLevel3", 1);
        kv.setInt("starsPerLevel4", 2);
        kv.setInt("starsPerLevel5", 3);  // a locked level never shows stars
    });
    struct Case {
        // The index counts from 0 while the slot shows index plus one, so index 4 reads "5".
        int level;
        std::string background;
        bool numberShown;
        std::string number;
        std::string price;
        std::string stars;
        bool badge;
    };
    const std::vector<Case> cases = {
        {0, "level_slot_open", true, "1", "", "level_stars_0", false},
        {1, "level_slot_open", true, "2", "", "level_stars_3", true},
        {2, "level_slot_locked", false, "", "$300", "level_stars_0", false},
        {3, "level_slot_open", true, "4", "", "level_stars_1", false},
        {4, "level_slot_open", true, "5", "", "level_stars_2", true},
        {5, "level_slot_locked", false, "", "$1200", "level_stars_0", false},
    };
    open("SelectLevel");
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        // Index 4 lies on page 4 / 3 = 1 in slot 4 % 3 = 1. The loop only turns right within one
        // opened scene, so the cases must stay in ascending order of level.
        while (screen().page() < c.level / 3) {
            screen().RightButtonClick();
            finishSlide();
        }
        const std::string slot = "Canvas/Slot" + std::to_string(c.level % 3);
        EXPECT_EQ(sprite(slot), c.background);
        EXPECT_EQ(text(slot + "/Number").isActiveAndEnabled(), c.numberShown);
        // The text of a hidden number is left unchecked, as it has no effect on what is seen.
        if (c.numberShown) {
            EXPECT_EQ(text(slot + "/Number").text, c.number);
        }
        EXPECT_EQ(text(slot + "/Price").text, c.price);
        EXPECT_EQ(sprite("Canvas/Stars" + std::to_string(c.level % 3)), c.stars);
        EXPECT_EQ(shown("Canvas/Badge" + std::to_string(c.level % 3)), c.badge);
    }
}

// Buying with exactly the price leaves nothing and saves the level; one less cannot buy it.
TEST_F(SelectLevel, BuyingTakesExactlyThePrice) {
    struct Case {
        int money;
        bool bought;
    };
    // The level at index 1 costs $200, so the two cases sit on either side of the limit.
    for (const Case& c : std::vector<Case>{{200, true}, {199, false}}) {
        SCOPED_TRACE("money " + std::to_string(c.money));
        seedPlayer(c.money);
        open("SelectLevel");
        frames(1);
        // The argument is the slot, and on page 0 slot 1 is level index 1, titled as level 2.
        screen().LevelSlotClick(1);
        EXPECT_EQ(text("Canvas/LevelPopup/Panel/Title").text, "Level  2 - Combat");
        EXPECT_EQ(text("Canvas/LevelPopup/Panel/Cost").text, "Unlock for  $200");
        EXPECT_EQ(text("Canvas/LevelPopup/Panel/ActionButton/Label").text, "Unlock");
        EXPECT_EQ(button("Canvas/LevelPopup/Panel/ActionButton").interactable, c.bought);
        const Color label = text("Canvas/LevelPopup/Panel/ActionButton/Label").color;
        // The label is dimmed to 0.8 when the money does not reach.
        EXPECT_FLOAT_EQ(label.r, c.bought ? 1.0f : 0.8f);
        // The handler is called even when the button is not interactable, so the 199 case also
        // proves that the handler itself refuses the purchase.
        screen().UnlockPlayButtonClick();
        frames(1);
        const auto disk = onDisk();
        EXPECT_EQ(GameStatus::getMoneyAmount(), c.bought ? 0 : c.money);
        EXPECT_EQ(text("Canvas/Money/Amount").text, "$" + std::to_string(c.bought ? 0 : c.money));
        EXPECT_EQ(disk->getInt("unlockedLevels1"), c.bought ? 1 : 0);
        EXPECT_EQ(disk->getInt("moneyAmount"), c.bought ? 0 : c.money);
        EXPECT_EQ(played("itemPurchased"), c.bought ? 1 : 0);
        EXPECT_EQ(shown("Canvas/LevelPopup"), true) << "the popup stays open after a purchase";
        // The same button changes its role: after the purchase the next press would lead on
        // instead of buying.
        EXPECT_EQ(text("Canvas/LevelPopup/Panel/ActionButton/Label").text, c.bought ? "Next" : "Unlock");
        EXPECT_EQ(text("Canvas/LevelPopup/Panel/Cost").text, c.bought ? "" : "Unlock for  $200");
        EXPECT_EQ(text("Canvas/Slot1/Price").text, c.bought ? "" : "$200");
        EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
        runner.reset();
        std::filesystem::remove(data / "save.db");
        // The 200 case leaves a bought level and no money behind. The class-wide state is reset
        // along with the save file so that the 199 case starts from its own seed.
        resetClassWideState();
    }
}

// An owned level goes on to the shop with its scene index chosen; closing the popup gives the
// clock back.
TEST_F(SelectLevel, AnOwnedLevelGoesOnToTheShop) {
    seedPlayer(0);
    open("SelectLevel");
    frames(1);
    screen().LevelSlotClick(0);
    // Opening the popup stops the game clock and hides the slots and the back arrow behind it.
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    EXPECT_EQ(text("Canvas/LevelPopup/Panel/ActionButton/Label").text, "Next");
    EXPECT_EQ(text("Canvas/LevelPopup/Panel/Cost").text, "");
    EXPECT_FALSE(shown("Canvas/Slot0"));
    EXPECT_FALSE(shown("Canvas/BackArrow"));
    screen().LevelSlotGoBack();
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_TRUE(shown("Canvas/Slot0"));
    // Closing the popup must restore the arrows for the current page, not show them all: page 0
    // has nothing to its left.
    EXPECT_FALSE(shown("Canvas/LeftArrow"));
    screen().LevelSlotClick(0);
    screen().UnlockPlayButtonClick();
    frames(1);
    // The first slot stores 4, a scene index, and not its level index 0.
    EXPECT_EQ(GameStatus::getSelectedLevel(), 4);
    EXPECT_EQ(engine().activeSceneName(), "Upgrades");
    const auto sent = events();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "GoToUpgrades"), sent.end());
}

// The rate popup opens by itself on the 25th step once two levels are owned, once per player;
// the settings' feedback button opens it on the first step, even when it was shown before.
TEST_F(SelectLevel, TheRatePopupOpensOncePerPlayerOrWhenAskedFor) {
    seedPlayer(0);
    // With the level a seeded player already has, this makes the two owned levels that the popup
    // waits for.
    seed([](KeyValueStore& kv) { kv.setInt("unlockedLevels1", 1); });
    open("SelectLevel");
    frames(24);
    EXPECT_FALSE(shown("Canvas/RateOurGame1")) << "not before the 25th step";
    frames(1);
    EXPECT_TRUE(shown("Canvas/RateOurGame1"));
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    EXPECT_EQ(store().getInt("rateOurGamePopupWasShownKey"), 1);
    screen().CloseRateOurGame1();
    // The key that marks the popup as shown is written out before the scene is opened again.
    store().flush();
    open("SelectLevel");
    // Forty steps go well past the 25th, where the popup would open if the stored key did not hold
    // it back.
    frames(40);
    EXPECT_FALSE(shown("Canvas/RateOurGame1")) << "never again by itself";
    GameStatus::SetGiveUsFeedbackClick(true);
    open("SelectLevel");
    frames(1);
    EXPECT_TRUE(shown("Canvas/RateOurGame1")) << "the feedback button opens it on the first step";
    // The request is used up by the opening it caused. The visit below therefore has neither a
    // request nor an unshown popup, and stays without one.
    EXPECT_FALSE(GameStatus::GetGiveUsFeedbackClick());
    open("SelectLevel");
    frames(40);
    EXPECT_FALSE(shown("Canvas/RateOurGame1"));
}

// Only level 1 owned: no popup at all.
TEST_F(SelectLevel, NoRatePopupWithOneLevel) {
    seedPlayer(0);
    open("SelectLevel");
    frames(60);
    EXPECT_FALSE(shown("Canvas/RateOurGame1"));
    // The one automatic showing is not spent while the condition is unmet.
    EXPECT_EQ(store().getInt("rateOurGamePopupWasShownKey"), 0);
}

// The popups lead on in order, each closing the one before: 1 -> 2 -> store page, 1 -> 3 ->
// opinion; an opinion typed with line breaks is sent as typed, an empty one is not sent.
TEST_F(SelectLevel, ThePopupsLeadOnInOrder) {
    seedPlayer(0);
    // A feedback request brings the popup up on the first step, so this player needs no second
    // level.
    GameStatus::SetGiveUsFeedbackClick(true);
    open("SelectLevel");
    frames(1);
    ASSERT_TRUE(shown("Canvas/RateOurGame1"));
    clickText("Not really");
    EXPECT_FALSE(shown("Canvas/RateOurGame1"));
    EXPECT_TRUE(shown("Canvas/RateOurGame3"));
    clickText("Write to us");
    EXPECT_FALSE(shown("Canvas/RateOurGame3"));
    ASSERT_TRUE(shown("Canvas/SendOpinion"));
    // The clock stays stopped across the whole chain of popups, not just for the first one.
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    FeedbackClient* feedback = engine().service<FeedbackClient>();
    // The checks compare with this count, so they do not depend on what was pending earlier.
    const int before = feedback->pendingCount();
    clickText("Send");
    EXPECT_FALSE(shown("Canvas/SendOpinion")) << "an empty opinion closes the popup";
    EXPECT_EQ(feedback->pendingCount(), before) << "and sends nothing";
    // Opens the opinion popup directly, without going through the first and third popups again.
    screen().ShowSendOpinion();
    auto* input = object("Canvas/SendOpinion/Panel/Input").getComponent<UITextInput>();
    ASSERT_TRUE(input->multiLine);
    input->insert("  More levels,");
    ASSERT_TRUE(input->newLine());
    input->insert("please!");
    frames(1);
    // The leading spaces and the line break must survive, so the input may not be trimmed or
    // flattened.
    EXPECT_EQ(text("Canvas/SendOpinion/Panel/Input/Text").text, "  More levels,\nplease!");
    clickText("Send");
    EXPECT_EQ(feedback->pendingCount(), before + 1);
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    // The request has to be made again, because the first opening consumed it.
    GameStatus::SetGiveUsFeedbackClick(true);
    open("SelectLevel");
    frames(1);
    clickText("Yes!");
    EXPECT_TRUE(shown("Canvas/RateOurGame2"));
    clickText("Later");
    EXPECT_FALSE(shown("Canvas/RateOurGame2"));
    EXPECT_TRUE(shown("Canvas/Slot0"));
}

// A level completed since the last visit pops its badge in from six times its size over 50
// steps, once; two such levels take a visit each, the lower index first.
TEST_F(SelectLevel, ANewBadgeShrinksInOverFiftySteps) {
    seedPlayer(0);
    seed([](KeyValueStore& kv) {
        // Three levels are owned and the test runs 50 steps in its first visit, so the rating
        // popup would otherwise open halfway.
        kv.setInt("rateOurGamePopupWasShownKey", 1);
        // Both levels are completed but have no animation key, which is what marks a badge as
        // still to be played.
        for (int level : {1, 2}) {
            kv.setInt("unlockedLevels" + std::to_string(level), 1);
            kv.setInt("completedLevels" + std::to_string(level), 1);
        }
    });
    open("SelectLevel");
    frames(1);
    // Saving at the start rather than the end means that leaving during the animation does not
    // play it again.
    EXPECT_EQ(onDisk()->getInt("completedLevelsAnimation1"), 1) << "saved as played at once";
    EXPECT_EQ(onDisk()->getInt("completedLevelsAnimation2"), 0);
    EXPECT_EQ(screen().badgeLevel(), 1);
    // The scale falls from 6 to 1 in 50 steps, 0.1 a step: 5.9 after the first and 6 - 25 * 0.1 =
    // 3.5 after the 25th.
    EXPECT_NEAR(object("Canvas/Badge1").localScale().x, 5.9f, 1e-4);
    frames(24);
    EXPECT_NEAR(object("Canvas/Badge1").localScale().x, 3.5f, 1e-3);
    // The badge that waits for the next visit stays at its normal size meanwhile.
    EXPECT_NEAR(object("Canvas/Badge2").localScale().x, 1.0f, 1e-6);
    frames(24);
    // The counter runs down, so after 49 steps one is left, and the 50th brings it to 0 with the
    // scale exactly 1.
    EXPECT_EQ(screen().badgeCounter(), 1);
    frames(1);
    EXPECT_EQ(screen().badgeCounter(), 0);
    EXPECT_FLOAT_EQ(object("Canvas/Badge1").localScale().x, 1.0f);
    open("SelectLevel");
    frames(1);
    EXPECT_EQ(screen().badgeLevel(), 2) << "the second one on the next visit";
    EXPECT_NEAR(object("Canvas/Badge2").localScale().x, 5.9f, 1e-4);
    EXPECT_FLOAT_EQ(object("Canvas/Badge1").localScale().x, 1.0f);
    open("SelectLevel");
    frames(1);
    EXPECT_EQ(screen().badgeCounter(), 0) << "and none after that";
    EXPECT_FLOAT_EQ(object("Canvas/Badge2").localScale().x, 1.0f);
}

}  // namespace
}  // namespace zeplara::testing
