/*
 * Earns money in Level_1 and checks what becomes of it when the attempt ends. A Retry, from the
 * pause menu or after a game over, must return the balance to what it was and leave the save file
 * alone, while the Next button after a win must store the new total. Both paths share
 * startWithMoney and earnSomething, in that order, and press the real buttons through the UI event
 * system. The balance is read in up to three places: GameStatus, the label on screen and the disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "HudFixture.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiEventSystem.h"

namespace zeplara::testing {
namespace {

// A run of Level_1 that earns money and then gives the attempt up with a panel's Retry.
class GivingUp : public HudFixture {
protected:
    // Not zero, so a Retry that wiped the balance would fail just as one that kept the earnings
    // would.
    static constexpr int MONEY_BEFORE = 300;

    void startWithMoney() {
        open("Level_1");
        withoutTipsOrLesson();
        GameStatus::setMoneyAmount(MONEY_BEFORE);
        frames(1);
    }
    // The player runs right into the first reward, as a player holding right would.
    void earnSomething() {
        engine().input().keyDown(Key::Right);
        // These counts fit the layout of Level_1: 124 frames of running reach the reward and 75
        // more let it be credited. Moving the start or the reward means choosing them again.
        frames(124);
        engine().input().keyUp(Key::Right);
        frames(75);
        ASSERT_GT(GameStatus::getMoneyAmount(), MONEY_BEFORE) << "the run earns money";
        ASSERT_GT(GameStatus::getLevelScore(), 0);
    }
    void click(const std::string& pathUnderHud) {
        std::string error;
        ASSERT_TRUE(UiEventSystem::click(hudObject(pathUnderHud), error)) << error;
    }
    std::string shownMoney() { return hud().moneyAmountText->getComponent<UIText>()->text; }
    // The money in the save file, or -1 without one.
    int storedMoney() const {
        // The -1 keeps a missing entry apart from a stored balance of zero.
        const auto disk = onDisk();
        return disk->hasKey("moneyAmount") ? disk->getInt("moneyAmount") : -1;
    }
};

struct GiveUpCase {
    const char* name;
    bool afterGameOver;
    const char* button;
};

class GivingUpFrom : public GivingUp, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(GivingUpFrom, AnAttemptGivenUpKeepsNoneOfItsEarningsAndTheNextShowsWhatThePlayerHas) {
    const GiveUpCase& c = GetParam();
    startWithMoney();
    // Taken before anything is earned. If nothing was saved yet this is -1, and it must still be
    // -1 after the Retry.
    const int stored = storedMoney();
    earnSomething();
    if (c.afterGameOver) {
        // Two deaths use up the lives, with 55 frames after each for the respawn or for the panel
        // to open.
        for (int life = 0; life < 2; ++life) {
            killPlayer();
            frames(55);
        }
        ASSERT_TRUE(shown(hud().gameOverPanel));
    } else {
        click("ButtonMenu");
        frames(20);
        ASSERT_TRUE(shown(hud().menuPanel));
    }
    click(c.button);
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "Level_1");
    EXPECT_EQ(GameStatus::getMoneyAmount(), MONEY_BEFORE) << "the attempt's earnings go with it";
    EXPECT_EQ(shownMoney(), "$" + std::to_string(MONEY_BEFORE)) << "the fresh attempt shows the money the player has";
    EXPECT_EQ(GameStatus::getLevelScore(), 0);
    EXPECT_EQ(storedMoney(), stored) << "retrying saves nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Panels, GivingUpFrom,
    ::testing::Values(GiveUpCase{"PauseRetry", false, "MenuPanel/RestartButton"},
                      GiveUpCase{"GameOverRetry", true, "GameOverPanel/RestartButton"}),
    [](const ::testing::TestParamInfo<GiveUpCase>& param) { return std::string(param.param.name); });

// A won attempt keeps what it earned: its next button saves it.
TEST_F(GivingUp, AWonAttemptKeepsItsEarnings) {
    startWithMoney();
    earnSomething();
    // Despite its name, this call leads to the end panel of a won level, not to the game over
    // panel.
    controller().getComponent<GameController>()->GameOver();
    frames(50);
    ASSERT_TRUE(shown(hud().endGamePanel));
    // The whole balance, not just the gain, so it can be compared directly with the file and with
    // GameStatus.
    const int earned = GameStatus::getMoneyAmount();
    ASSERT_GT(earned, MONEY_BEFORE);
    click("EndGamePanel/NextButton");
    // Read before another frame runs, so the click itself must have saved.
    EXPECT_EQ(onDisk()->getInt("moneyAmount"), earned);
    frames(2);
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
    EXPECT_EQ(GameStatus::getMoneyAmount(), earned);
}

}  // namespace
}  // namespace zeplara::testing
