#include <string>
#include <vector>

#include "MenuFixture.h"
#include "menus/Upgrades.h"
#include "menus/SelectLevelController.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/RecordingPlatformServices.h"

namespace zeplara::testing {
namespace {

class MenuRoad : public MenuFixture {
protected:
    SelectLevelController& screen() { return *object("SceneController").getComponent<SelectLevelController>(); }
    // The button on the current screen whose path ends in `name`; null json when none.
    nlohmann::json buttonNamed(const std::string& name) const {
        const nlohmann::json all = summary();
        for (const auto& button : all["buttons"]) {
            const std::string path = button["path"];
            if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) return button;
        }
        return nullptr;
    }
};

// Escape closes the open popup first; pressed again it does what the back arrow does.
TEST_F(MenuRoad, EscapeClosesAPopupBeforeLeavingTheScreen) {
    seedPlayer(0);
    open("SelectLevel");
    frames(1);
    screen().LevelSlotClick(0);
    ASSERT_TRUE(shown("Canvas/LevelPopup"));
    pressEscape();
    EXPECT_FALSE(shown("Canvas/LevelPopup"));
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_TRUE(shown("Canvas/Slot0"));
    pressEscape();
    EXPECT_EQ(engine().activeSceneName(), "TitleScene");
}

// Every screen's back arrow answers Escape; in the shop an open popup closes first.
TEST_F(MenuRoad, EscapeLeavesTheShopAndTheSettingsTheWayTheirBackArrowsDo) {
    seedPlayer(0);
    open("SelectLevel");
    frames(1);
    std::string error;
    ASSERT_TRUE(clickScripted(engine(), "Canvas/SettingsButton", error)) << error;
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "Settings");
    pressEscape();
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel") << "back where the settings were opened";

    open("Upgrades");
    frames(1);
    UpgradesController* shop = nullptr;
    for (GameObject* object : engine().allObjects()) {
        if (auto* found = object->getComponent<UpgradesController>()) shop = found;
    }
    ASSERT_NE(shop, nullptr);
    shop->UpgradeClick(0);
    frames(1);
    ASSERT_TRUE(shown("Canvas/Popup"));
    pressEscape();
    EXPECT_FALSE(shown("Canvas/Popup"));
    EXPECT_EQ(engine().activeSceneName(), "Upgrades");
    pressEscape();
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
}

// The level select's tips (2, then 3 once there is money) and the shop's (4) show once each, freeze
// the screen, close by the button the summary lists, and never return on a later visit.
TEST_F(MenuRoad, TheLevelSelectAndTheShopGiveTheirTipsOnce) {
    seed([](KeyValueStore& kv) {
        kv.setInt("moneyAmount", 300);
        kv.setInt("unlockedLevels0", 1);
        kv.setInt("tutorialWasPlayed", 1);
        kv.setFloat("gameSpeed", 1.0f);
    });
    struct Visit {
        const char* scene;
        std::vector<int> tips;
    };
    for (const Visit& visit : {Visit{"SelectLevel", {2, 3}}, Visit{"Upgrades", {4}}, Visit{"SelectLevel", {}}}) {
        SCOPED_TRACE(visit.scene);
        open(visit.scene);
        std::vector<int> seen;
        for (int frame = 0; frame < 320; ++frame) {
            frames(1);
            const nlohmann::json now = summary();
            if (!now["hint"].is_number()) continue;
            seen.push_back(now["hint"]);
            EXPECT_EQ(now["timeScale"], 0.0) << "the tip freezes the screen";
            bool closeListed = false;
            for (const auto& button : now["buttons"]) {
                const std::string path = button["path"];
                if (path.find("Hint") == std::string::npos) continue;
                closeListed = true;
                std::string error;
                ASSERT_TRUE(clickScripted(engine(), path, error)) << error;
            }
            ASSERT_TRUE(closeListed) << now["buttons"].dump();
            frames(1);
            EXPECT_TRUE(summary()["hint"].is_null());
            EXPECT_EQ(summary()["timeScale"], 1.0);
        }
        EXPECT_EQ(seen, visit.tips);
    }
}

// On the title Escape asks nothing and changes nothing: no scene change, no quit, no save.
TEST_F(MenuRoad, EscapeOnTheTitleDoesNothing) {
    seedPlayer(700);
    open("TitleScene");
    frames(2);
    pressEscape();
    frames(2);
    EXPECT_EQ(engine().activeSceneName(), "TitleScene");
    EXPECT_FALSE(engine().service<PlatformServices>()->quitRequested());
    EXPECT_EQ(onDisk()->getInt("moneyAmount"), 700);
}

// The store page is the deployment's link, opened when it is a web address or of the store's
// scheme; anything else is refused.
TEST_F(MenuRoad, TheStorePageIsTheDeploymentsLink) {
    {
        std::ofstream settings(data / "settings.json");
        settings << R"({"storeLink": "https://example.com/store/zeplara"})";
    }
    seedPlayer(0);
    open("SelectLevel");
    frames(1);
    screen().GoToMarket();
    const auto& opened = engine().service<PlatformServices>()->lastOpenedUrl();
    ASSERT_TRUE(opened.has_value()) << "the store page was not opened";
    EXPECT_EQ(*opened, "https://example.com/store/zeplara");
}

TEST(StorePage, OpensWebAddressesAndTheStoresSchemeOnly) {
    struct Case {
        std::string link;
        std::string scheme;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://play.google.com/store/apps/details?id=com.zeplara.game", "market", true},
        {"http://example.com/zeplara", "", true},
        {"market://details?id=com.zeplara.game", "market", true},
        {"market://details?id=com.zeplara.game", "", false},
        {"market://details?id=com.zeplara.game", "itms-apps", false},
        {"market://", "market", false},
        {"market://details?id=a b", "market", false},
        {"javascript:alert(1)", "market", false},
        {"file:///etc/passwd", "market", false},
        {"", "market", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.link + "' with scheme '" + c.scheme + "'");
        RecordingPlatformServices platform("com.zeplara.game", std::filesystem::temp_directory_path());
        platform.configureStorePage(c.link, c.scheme);
        Log::takeCaptured();
        EXPECT_EQ(platform.openStorePage(), c.opened);
        EXPECT_EQ(platform.openedUrlCount(), c.opened ? 1 : 0);
        if (!c.opened) {
            EXPECT_FALSE(platform.lastOpenedUrl().has_value());
        }
    }
}

// A first run, driven only by what the summary says is on screen: the title's play leads to the
// tutorial, its skip to the first level, and the level's way out to the level select.
TEST_F(MenuRoad, AFirstRunGoesFromTheTitleThroughTheTutorialToTheLevels) {
    open("TitleScene");
    frames(2);
    clickText("Play");
    frames(1);
    ASSERT_EQ(engine().activeSceneName(), "Tutorial");
    EXPECT_TRUE(summary()["state"].is_object());
    // Out of the lesson the way a player can at any moment: its pause menu's Levels button.
    frames(1);
    pressEscape();
    clickText("Levels");
    frames(1);
    ASSERT_EQ(engine().activeSceneName(), "SelectLevel");
    const nlohmann::json state = summary()["state"];
    EXPECT_EQ(state["unlockedLevels"], nlohmann::json::array({0}));
    EXPECT_EQ(state["money"], 0);
    EXPECT_FALSE(buttonWithText("1").is_null()) << "level 1's slot";
    EXPECT_FALSE(buttonWithText("$200").is_null()) << "level 2's slot, for sale";
    EXPECT_EQ(store().getInt("tutorialWasPlayed"), 1);
}

// With money in the store, level 2 is bought through the buttons the summary lists, the store
// holds the purchase, and going on opens the shop with level 2 chosen.
TEST_F(MenuRoad, BuyingLevelTwoByItsButtons) {
    seedPlayer(450);
    open("TitleScene");
    frames(2);
    clickText("Play");
    frames(1);
    ASSERT_EQ(engine().activeSceneName(), "SelectLevel");
    frames(1);
    clickText("$200");
    const nlohmann::json unlock = buttonWithText("Unlock");
    ASSERT_FALSE(unlock.is_null());
    EXPECT_EQ(unlock["interactable"], true);
    EXPECT_TRUE(buttonWithText("$200").is_null()) << "the slots hide under the popup";
    clickText("Unlock");
    const auto disk = onDisk();
    EXPECT_EQ(disk->getInt("moneyAmount"), 250);
    EXPECT_EQ(disk->getInt("unlockedLevels1"), 1);
    EXPECT_EQ(disk->getInt("unlockedLevels2"), 0);
    const nlohmann::json state = summary()["state"];
    EXPECT_EQ(state["money"], 250);
    EXPECT_EQ(state["unlockedLevels"], nlohmann::json::array({0, 1}));
    EXPECT_EQ(state["levels"][1]["unlocked"], true);
    clickText("Next");
    frames(1);
    EXPECT_EQ(engine().activeSceneName(), "Upgrades");
    EXPECT_EQ(summary()["state"]["selectedLevel"], 5);
}

}  // namespace
}  // namespace zeplara::testing
