/*
 * Drives the upgrade shop through its controller's click handlers and compares what the player
 * sees with what is stored. A test seeds a store, starts the scene, opens an upgrade's popup,
 * presses buy and then reads the labels, sprites, sounds, events and the saved file. The popup is
 * closed before the next upgrade is opened, because it pauses time and hides the slots. The last
 * test leaves purchases aside and lays out the ten descriptions at several screen sizes to check
 * that their text fits.
 */
#include <functional>
#include <set>

#include "ShopFixture.h"
#include "menus/Upgrades.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TextBlock.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiLayout.h"
#include "state/GameController.h"
#include "state/GameSaveController.h"

namespace zeplara::testing {
namespace {

// Ends in a slash, so a child's name can be appended directly to give its full path.
const std::string POPUP = "Canvas/Popup/Panel/";

class UpgradeShop : public ShopFixture {
protected:
    // Opens the shop on a store with `money` and the given upgrades bought, and waits until its
    // sounds are on.
    void openShop(int money, const std::vector<int>& bought = {}) {
        seed([&](KeyValueStore& s) {
            s.setInt(GameSaveController::moneyAmountKey, money);
            s.setFloat(GameSaveController::gameVolumeKey, 0.7f);
            s.setFloat(GameSaveController::gameSpeedKey, 1.0f);
            s.setInt("unlockedLevels0", 1);
            s.setInt("unlockedLevels1", 1);
            for (int i : bought) s.setInt("unlockedUpgrades" + std::to_string(i), 1);
        });
        start("Upgrades");
        frames(12);
    }
    UpgradesController& shop() { return component<UpgradesController>("SceneController"); }
    std::string slotSprite(int i) { return component<UIImage>("Canvas/Slots/Slot" + std::to_string(i)).spriteName(); }
    UIButton& buyButton() { return component<UIButton>(POPUP + "BuyUpgradeButton"); }
    UIText& buyLabel() { return component<UIText>(POPUP + "BuyUpgradeButton/Label"); }
    std::string text(const std::string& path) { return component<UIText>(path).text; }
    // Buys one upgrade and closes the popup, leaving the shop ready for the next call. The slot
    // must already be open and the money sufficient. The ASSERT returns from this helper alone,
    // not from the test that called it.
    void buyThrough(int index) {
        shop().UpgradeClick(index);
        ASSERT_TRUE(shown("Canvas/Popup")) << "upgrade " << index;
        shop().UpgradeButtonClick();
        shop().HidePopup();
    }
};

// Each upgrade on sale, in a shop where enough others are bought for its slot to be open.
class UpgradeOnSale : public UpgradeShop, public ::testing::WithParamInterface<int> {
protected:
    void openOnIt() {
        const int upgrade = GetParam();
        std::vector<int> others;
        // Picks other upgrades from the highest number down until twice their count reaches the
        // wanted number. Upgrade 3 needs two, since 2 * 1 is below 3 and 2 * 2 is not; upgrade 0
        // needs none.
        for (int i = Globals::numberOfUpgrades - 1; i >= 0 && 2 * static_cast<int>(others.size()) < upgrade; --i) {
            if (i != upgrade) others.push_back(i);
        }
        // The shop opens with no money, and the test sets the balance itself once it has read the
        // price.
        openShop(0, others);
        shop().UpgradeClick(upgrade);
    }
};

TEST_P(UpgradeOnSale, CostsThePriceItsPopupShowsAndNotOneLess) {
    const int upgrade = GetParam();
    openOnIt();
    // A fatal assertion in a helper ends only that helper, so the test has to stop itself before
    // using a shop that did not open.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(shown("Canvas/Popup"));
    const std::string price = text(POPUP + "UpgradeCost");
    // Searching backwards from position 0 can match only the first character, so this proves the
    // price starts with the dollar sign that substr(1) then drops.
    ASSERT_EQ(price.rfind('$', 0), 0u) << price;
    const int cost = std::stoi(price.substr(1));
    EXPECT_GT(cost, 0);
    const std::string key = "unlockedUpgrades" + std::to_string(upgrade);
    // The balance changes while the popup is already open, so the purchase has to be judged by the
    // money held at the press, not by what the popup saw when it opened. The handler is called
    // directly, which also works while the button is grey.
    GameStatus::setMoneyAmount(cost - 1);
    shop().UpgradeButtonClick();
    frames(1);
    EXPECT_EQ(onDisk()->getInt(key), 0) << "one short of the price";
    GameStatus::setMoneyAmount(cost);
    shop().UpgradeButtonClick();
    frames(1);
    EXPECT_EQ(onDisk()->getInt(key), 1) << "the price itself";
    EXPECT_EQ(GameStatus::getMoneyAmount(), 0);
    EXPECT_EQ(buyLabel().text, "Bought");
}

// The end of Range is exclusive, so the last instance is numberOfUpgrades - 1.
INSTANTIATE_TEST_SUITE_P(Upgrades, UpgradeOnSale, ::testing::Range(0, Globals::numberOfUpgrades));

// The popup tells each upgrade by the game's own words.
TEST_F(UpgradeShop, ThePopupNamesAndDescribesTheUpgradeOfItsSlot) {
    // Five purchases reach 2 * 5 = 10, past the last slot, so each upgrade in the cases can open
    // its popup.
    openShop(0, {0, 1, 2, 3, 4});
    // The descriptions are pinned down to their small oddities: one ends in the letter r with no
    // full stop, another has two spaces before the 5. Tidying those texts makes this test fail.
    const struct {
        int upgrade;
        const char* title;
        std::function<bool(const std::string&)> description;
        const char* says;
    } cases[] = {
        {0, "Faster running", [](const std::string&) { return true; }, ""},
        {1, "", [](const std::string& d) { return !d.empty() && d.back() == 'r'; }, "no closing full stop"},
        {8, "", [](const std::string& d) { return d.find("for  5") != std::string::npos; }, "'for  5'"},
        {9, "Special weapon", [](const std::string&) { return true; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upgrade);
        shop().UpgradeClick(c.upgrade);
        ASSERT_TRUE(shown("Canvas/Popup"));
        // A case without a title checks its description alone.
        if (*c.title) {
            EXPECT_EQ(text(POPUP + "UpgradeTitle"), c.title);
        }
        EXPECT_TRUE(c.description(text(POPUP + "UpgradeDescription"))) << c.says << ": " << text(POPUP + "UpgradeDescription");
        shop().HidePopup();
    }
}

// Every purchase opens two more slots, whichever upgrade it was.
TEST_F(UpgradeShop, UpgradesOpenTwoAtATimeByTheNumberBought) {
    // The highest open slot is twice the number of purchases, capped at 9: three bought open up to
    // 6, and five would give 10 but stop at 9.
    const struct {
        std::vector<int> bought;
        int lastAvailable;
    } cases[] = {
        {{}, 0}, {{0}, 2}, {{0, 1}, 4}, {{0, 2}, 4}, {{0, 1, 2}, 6}, {{0, 1, 2, 3}, 8}, {{0, 1, 2, 3, 4}, 9},
        {{9}, 2},  // bought out of order (an old save): still counts as one purchase
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bought));
        startOver();
        openShop(0, c.bought);
        const std::set<int> bought(c.bought.begin(), c.bought.end());
        for (int i = 0; i < 10; ++i) {
            const bool available = i <= c.lastAvailable;
            // This asks whether the slot has been opened by the count, not whether it is owned.
            // With only upgrade 9 bought, the answer for 9 is still false.
            EXPECT_EQ(shop().UnlockedUpgradesCondition(i), available) << "upgrade " << i;
            // Bought is tested before available, because an upgrade bought out of order shows its
            // own icon even though its slot lies beyond the open ones.
            const std::string expected = bought.count(i)   ? "upgrade_icon_" + std::to_string(i)
                                         : available       ? "upgrade_icon_available_" + std::to_string(i)
                                                           : "upgrade_slot_locked";
            EXPECT_EQ(slotSprite(i), expected) << "slot " << i;
        }
        // Clicks the first slot past the open ones. With 9 available there is no such slot, so
        // that case skips the check.
        if (c.lastAvailable < 9) {
            // The sound is compared with its count just before the click, so earlier plays do not
            // matter.
            const int failedBefore = played("buttonFailed");
            shop().UpgradeClick(c.lastAvailable + 1);
            frames(1);
            EXPECT_FALSE(shown("Canvas/Popup")) << "an unavailable upgrade does not open";
            EXPECT_EQ(played("buttonFailed"), failedBefore + 1);
        }
    }
}

TEST_F(UpgradeShop, EachPurchaseOpensTheNextTwoSlotsAtOnce) {
    // Plenty of money, so that only the slot rule can hold a purchase back.
    openShop(100000);
    // Each entry must already be open when its turn comes. Buying 0 opens 1 and 2, buying 2 then
    // opens 3 and 4, and so on; putting 4 second would break the run.
    const int order[] = {0, 2, 1, 4, 3};
    for (size_t n = 0; n < std::size(order); ++n) {
        buyThrough(order[n]);
        const int lastAvailable = std::min(9, 2 * static_cast<int>(n + 1));
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(slotSprite(i) != "upgrade_slot_locked", i <= lastAvailable) << "after " << n + 1 << ", slot " << i;
        }
    }
}

TEST_F(UpgradeShop, BuyingWithExactlyThePriceOrOneLess) {
    // The two sides of upgrade 0's price of $200.
    const struct {
        int money;
        bool buys;
    } cases[] = {{200, true}, {199, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        startOver();
        openShop(c.money);
        shop().UpgradeClick(0);
        ASSERT_TRUE(shown("Canvas/Popup"));
        EXPECT_EQ(engine().time().timeScale(), 0.0f) << "the popup pauses";
        EXPECT_EQ(text(POPUP + "UpgradeTitle"), "Faster running");
        EXPECT_EQ(text(POPUP + "UpgradeCost"), "$200");
        EXPECT_FALSE(shown("Canvas/Slots/Slot0")) << "the slots hide behind the popup";
        EXPECT_FALSE(shown("Canvas/PlayButton"));
        EXPECT_EQ(buyLabel().text, "Buy");
        EXPECT_EQ(buyButton().interactable, c.buys);
        EXPECT_EQ(buyLabel().color, c.buys ? (Color{1, 1, 1, 1}) : UpgradesController::GRAY_COLOR);

        // Called directly even with 199, when the button is not interactable, so the handler
        // itself has to refuse the sale.
        shop().UpgradeButtonClick();
        frames(1);
        const auto disk = onDisk();
        EXPECT_EQ(GameStatus::getMoneyAmount(), c.buys ? 0 : 199);
        EXPECT_EQ(disk->getInt(GameSaveController::moneyAmountKey), c.buys ? 0 : 199);
        EXPECT_EQ(disk->getInt("unlockedUpgrades0"), c.buys ? 1 : 0);
        EXPECT_EQ(text("Canvas/CashPanel/CashAmount"), c.buys ? "$0" : "$199") << "updated with the popup still open";
        EXPECT_EQ(buyLabel().text, c.buys ? "Bought" : "Buy");
        // Grey in both cases, for different reasons: the upgrade is now owned, or the money is
        // still short.
        EXPECT_FALSE(buyButton().interactable);
        EXPECT_TRUE(shown("Canvas/Popup")) << "the popup stays open";
        // This count and the event count below are absolute, not differences. They rely on
        // startOver giving each case a fresh start, or the 199 case would still see the purchase
        // made with 200.
        EXPECT_EQ(played("itemPurchased"), c.buys ? 1 : 0);
        const auto all = events();
        EXPECT_EQ(std::count(all.begin(), all.end(), "UpgradeBought_0"), c.buys ? 1 : 0);

        shop().HidePopup();
        EXPECT_FALSE(shown("Canvas/Popup"));
        EXPECT_TRUE(shown("Canvas/Slots/Slot0"));
        // Closing restores the player's chosen game speed, which the seeded store sets, rather
        // than a fixed 1.
        EXPECT_EQ(engine().time().timeScale(), GameStatus::getGameSpeed());
    }
}

TEST_F(UpgradeShop, ABoughtUpgradeOpensGreyAndIsNeverPaidTwice) {
    openShop(1000, {0});
    shop().UpgradeClick(0);
    EXPECT_EQ(buyLabel().text, "Bought");
    EXPECT_EQ(buyLabel().color, UpgradesController::GRAY_COLOR);
    EXPECT_FALSE(buyButton().interactable);
    shop().UpgradeButtonClick();
    EXPECT_EQ(GameStatus::getMoneyAmount(), 1000);
    EXPECT_EQ(onDisk()->getInt(GameSaveController::moneyAmountKey), 1000);

    shop().HidePopup();
    shop().UpgradeClick(1);
    shop().UpgradeButtonClick();
    shop().UpgradeButtonClick();  // a second press that reaches the shop before the button greys
    // One charge of 700 leaves 300 of the 1000.
    EXPECT_EQ(GameStatus::getMoneyAmount(), 300);
    EXPECT_EQ(onDisk()->getInt(GameSaveController::moneyAmountKey), 300);
}

TEST_F(UpgradeShop, PlayStartsTheChosenLevelAndNamesItsIndex) {
    openShop(0);
    // The selected level is held as a scene index, while the event counts levels from 0, so
    // Level_2 is reported as 1.
    GameStatus::setSelectedLevel(engine().sceneIndex("Level_2"));
    click("Canvas/PlayButton");
    EXPECT_EQ(engine().activeSceneName(), "Level_2");
    EXPECT_EQ(events().back(), "LevelPlayed_1");
}

TEST_F(UpgradeShop, PlayWithoutAChosenLevelGoesToTheLevelSelect) {
    // None of these may be the scene index of a level, so the list depends on the order of the
    // scenes.
    for (int selected : {0, 3, 19, -1}) {
        SCOPED_TRACE(selected);
        startOver();
        openShop(0);
        GameStatus::setSelectedLevel(selected);
        click("Canvas/PlayButton");
        EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
        for (const std::string& event : events()) EXPECT_EQ(event.rfind("LevelPlayed_", 0), std::string::npos) << event;
    }
}

TEST_F(UpgradeShop, TheHintPanelPausesAndHidesTheScreenUntilClosed) {
    openShop(0);
    // The picture is passed as a sprite taken from the shop's own list, and its name is checked
    // below to show that the panel uses the one it was given.
    shop().ShowHintForPlayer("Buy upgrades here.", shop().upgradesImages[3]);
    EXPECT_TRUE(shown("Canvas/HintForPlayer"));
    EXPECT_EQ(text("Canvas/HintForPlayer/Panel/HintDescription"), "Buy upgrades here.");
    EXPECT_EQ(component<UIImage>("Canvas/HintForPlayer/Panel/HintImage").spriteName(), "upgrade_icon_3");
    EXPECT_FALSE(shown("Canvas/BackButton"));
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    click("Canvas/HintForPlayer/Panel/CloseButton");
    EXPECT_FALSE(shown("Canvas/HintForPlayer"));
    EXPECT_TRUE(shown("Canvas/BackButton"));
    EXPECT_TRUE(shown("Canvas/SettingsButton"));
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace zeplara::testing

namespace zeplara::testing {
namespace {

// The popup's picture is its panel: a header band over the top 140 of its 700 units.
constexpr float POPUP_HEADER_SHARE = 140.0f / 700.0f;

// All ten descriptions are one kind of text: drawn at one size on any screen, each wrapped whole
// inside its box, which lies in the popup's body between the header and the price.
TEST_F(UpgradeShop, EveryDescriptionIsDrawnAtOneSizeAndWrappedWithinThePopupsBody) {
    // With five bought, all ten popups can be opened.
    openShop(0, {0, 1, 2, 3, 4});
    FontLibrary fonts;
    // The layout is computed for a given size without drawing, so wide, narrow and very low
    // screens can be tried on one running shop.
    for (const Vec2 screen : {Vec2{1280, 720}, Vec2{400, 720}, Vec2{2400, 1080}, Vec2{1280, 300}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        // Made anew for each screen: the ten texts must agree with one another there, while two
        // screens may use different sizes.
        std::set<int> sizes;
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE("upgrade " + std::to_string(i));
            shop().UpgradeClick(i);
            const std::vector<UiNode> nodes = UiLayout::build(engine(), screen);
            const UiNode* panel = UiLayout::find(nodes, object("Canvas/Popup/Panel"));
            const UiNode* area = UiLayout::find(nodes, object(POPUP + "UpgradeDescription"));
            const UiNode* cost = UiLayout::find(nodes, object(POPUP + "UpgradeCost"));
            ASSERT_TRUE(panel && area && cost);
            UIText& description = component<UIText>(POPUP + "UpgradeDescription");
            ASSERT_TRUE(description.wrap);
            // The size comes from the label's box and scale, with the callback supplying a font
            // for a pixel size. The same font and box width then go into the wrapping below, so
            // the measured block matches the size chosen.
            const int size = TextBlock::pixelSizeOf(description, area->scaleY, area->width(), area->height(),
                                                    [&](int pixels) { return fonts.font(pixels, description.bold); });
            sizes.insert(size);
            const TextBlock block = TextBlock::layout(fonts.font(size, description.bold), description.text,
                                                      static_cast<int>(area->width()), 0.0f);
            EXPECT_GE(block.lines.size(), 2u) << "a long description is wrapped";
            EXPECT_LE(block.width, area->width());
            EXPECT_LE(block.height, area->height());
            // Vertical positions grow downwards. A panel with its top at 100 and a height of 500
            // has a header down to 200, and the text may start there but no higher.
            EXPECT_GE(area->top, panel->top + panel->height() * POPUP_HEADER_SHARE) << "over the header";
            EXPECT_LE(area->bottom, cost->top) << "over the price";
            shop().HidePopup();
        }
        EXPECT_EQ(sizes.size(), 1u) << "descriptions drawn at different sizes";
    }
}

}  // namespace
}  // namespace zeplara::testing
