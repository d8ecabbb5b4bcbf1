#include <string>

#include "MenuFixture.h"
#include "menus/SelectLevelController.h"
#include "platform/ui/UIText.h"
#include "state/Globals.h"

namespace zeplara::testing {
namespace {

// A level still to be bought, as the level select offers it to a player who owns only the first.
class LevelOnSale : public MenuFixture, public ::testing::WithParamInterface<int> {
protected:
    int number() const { return GetParam(); }
    int slot() const { return (number() - 1) % SelectLevelController::SLOTS_PER_PAGE; }
    // The level select on this level's page, for a player with `money`, its popup open.
    void offerWith(int money) {
        seedPlayer(money);
        seed([&](KeyValueStore& kv) {
            kv.setInt("levelSlotPosition", (number() - 1) / SelectLevelController::SLOTS_PER_PAGE);
        });
        open("SelectLevel");
        frames(1);
        screen().LevelSlotClick(slot());
    }
    SelectLevelController& screen() { return *object("SceneController").getComponent<SelectLevelController>(); }
    std::string text(const std::string& path) { return object(path).getComponent<UIText>()->text; }
};

// The kind the popup names is checked against each arena's rule with the level table.
TEST_P(LevelOnSale, CostsThePriceItsSlotShowsAndNotOneLess) {
    offerWith(0);
    ASSERT_FALSE(HasFatalFailure());
    const std::string price = text("Canvas/Slot" + std::to_string(slot()) + "/Price");
    ASSERT_EQ(price.rfind('$', 0), 0u) << "a level not yet bought shows its price: " << price;
    const int cost = std::stoi(price.substr(1));
    EXPECT_GT(cost, 0);
    EXPECT_EQ(text("Canvas/LevelPopup/Panel/Cost"), "Unlock for  " + price);
    const std::string title = text("Canvas/LevelPopup/Panel/Title");
    EXPECT_EQ(title.rfind("Level  " + std::to_string(number()) + " - ", 0), 0u) << title;

    const std::string key = "unlockedLevels" + std::to_string(number() - 1);
    GameStatus::setMoneyAmount(cost - 1);
    screen().UnlockPlayButtonClick();
    frames(1);
    EXPECT_EQ(onDisk()->getInt(key), 0) << "one short of the price";
    EXPECT_EQ(GameStatus::getMoneyAmount(), cost - 1);
    GameStatus::setMoneyAmount(cost);
    screen().UnlockPlayButtonClick();
    frames(1);
    EXPECT_EQ(onDisk()->getInt(key), 1) << "the price itself";
    EXPECT_EQ(GameStatus::getMoneyAmount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelOnSale, ::testing::Range(2, Globals::numberOfLevels),
                         [](const ::testing::TestParamInfo<int>& param) { return "Level" + std::to_string(param.param); });

}  // namespace
}  // namespace zeplara::testing
