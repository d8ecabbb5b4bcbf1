#include <algorithm>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "level/CanvasController.h"
#include "menus/SelectLevelController.h"
#include "menus/Upgrades.h"
#include "platform/ui/UIText.h"
#include "state/Globals.h"

// The menus count levels by their place in the build list: a level chosen on the level select is
// started by its index there, and a won level records its completion by the index it runs at. A
// scene out of place would start another arena than the one chosen, or mark another slot won.
// On the way each level not yet owned is bought as a player buys it, for the price its slot shows.

namespace zeplara::testing {
namespace {

class ChosenLevel : public MenuFixture, public ::testing::WithParamInterface<int> {
protected:
    int number() const { return GetParam(); }
    std::string scene() const { return "Level_" + std::to_string(number()); }
    // A player who owns the first level only, on the level select's page that shows this one.
    void openTheLevelSelect() {
        seedPlayer(0);
        seed([&](KeyValueStore& kv) {
            for (int hint = 0; hint < Globals::numberOfHints; ++hint) kv.setInt("shownHints" + std::to_string(hint), 1);
            kv.setInt("levelSlotPosition", (number() - 1) / SelectLevelController::SLOTS_PER_PAGE);
        });
        open("SelectLevel");
        frames(1);
    }
    std::string text(const std::string& path) { return object(path).getComponent<UIText>()->text; }
    std::vector<int> completed() {
        std::vector<int> won;
        const auto disk = onDisk();
        for (int level = 0; level < Globals::numberOfLevels; ++level) {
            if (disk->getInt("completedLevels" + std::to_string(level)) == 1) won.push_back(level);
        }
        return won;
    }
};

TEST_P(ChosenLevel, IsBoughtForThePriceItsSlotShowsThenStartsItsOwnArenaAndItsWinMarksItsOwnSlot) {
    openTheLevelSelect();
    ASSERT_FALSE(HasFatalFailure());
    auto& select = *object("SceneController").getComponent<SelectLevelController>();
    const int slot = (number() - 1) % SelectLevelController::SLOTS_PER_PAGE;
    select.LevelSlotClick(slot);
    const std::string title = text("Canvas/LevelPopup/Panel/Title");
    ASSERT_EQ(title.rfind("Level  " + std::to_string(number()) + " - ", 0), 0u) << title;
    if (number() > 1) {
        const std::string price = text("Canvas/Slot" + std::to_string(slot) + "/Price");
        ASSERT_EQ(price.rfind('$', 0), 0u) << "a level not yet bought shows its price: " << price;
        const int cost = std::stoi(price.substr(1));
        EXPECT_GT(cost, 0);
        EXPECT_EQ(text("Canvas/LevelPopup/Panel/Cost"), "Unlock for  " + price);
        const std::string key = "unlockedLevels" + std::to_string(number() - 1);
        GameStatus::setMoneyAmount(cost - 1);
        select.UnlockPlayButtonClick();
        frames(1);
        EXPECT_EQ(onDisk()->getInt(key), 0) << "one short of the price";
        EXPECT_EQ(GameStatus::getMoneyAmount(), cost - 1);
        GameStatus::setMoneyAmount(cost);
        select.UnlockPlayButtonClick();
        frames(1);
        ASSERT_EQ(onDisk()->getInt(key), 1) << "the price itself";
        EXPECT_EQ(GameStatus::getMoneyAmount(), 0);
    }
    select.UnlockPlayButtonClick();
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "Upgrades");

    object("SceneController").getComponent<UpgradesController>()->PlayButtonClicked();
    frames(2);
    EXPECT_EQ(engine().activeSceneName(), scene());
    EXPECT_EQ(events().back(), "LevelPlayed_" + std::to_string(number() - 1));

    auto* level = first<CanvasController>();
    ASSERT_NE(level, nullptr);
    level->ShowEndGamePanel();
    level->GoToNextLevel();
    frames(2);
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
    EXPECT_EQ(completed(), std::vector<int>{number() - 1});
}

INSTANTIATE_TEST_SUITE_P(Levels, ChosenLevel, ::testing::Range(1, Globals::numberOfLevels),
                         [](const ::testing::TestParamInfo<int>& param) { return "Level" + std::to_string(param.param); });

// The tutorial's place in the build list is the level table's last entry, the one its restart and
// its end report.
class TutorialEntry : public MenuFixture {};

TEST_F(TutorialEntry, TheLevelSelectsTutorialButtonOpensTheTutorialWhoseWinIsTheTablesLastEntry) {
    seedPlayer(0);
    open("SelectLevel");
    frames(1);
    object("SceneController").getComponent<SelectLevelController>()->TutorialButtonClick();
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "Tutorial");
    auto* level = first<CanvasController>();
    ASSERT_NE(level, nullptr);
    level->ShowEndGamePanel();
    EXPECT_TRUE(GameStatus::GetCompletedLevel(Globals::numberOfLevels - 1));
    const auto all = events();
    EXPECT_NE(std::find(all.begin(), all.end(), "LevelCompleted_" + std::to_string(Globals::numberOfLevels - 1)),
              all.end());
}

}  // namespace
}  // namespace zeplara::testing
