/*
 * Checks, one table row at a time, what a single press of Escape or Pause leaves behind in a
 * level. Each test opens Level_1, brings up the row's panel, sends the key through the engine's
 * input and compares the panels and time scale with the row; the Escape suite also compares the
 * scene and the save. LevelPanels holds the shared steps, which must run in that order: start,
 * openPanel, press.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "HudFixture.h"

namespace zeplara::testing {
namespace {

// What is open in Level_1 when Escape (a phone's back button) is pressed.
enum class Open { Nothing, Tip, PauseMenu, EndPanel, GameOverPanel, TipOverEndPanel };

struct BackKeyCase {
    const char* name;
    Open open;
    // What one press leaves.
    const char* scene;
    bool tip;
    bool pauseMenu;
    bool endPanel;
    bool running;
    bool saved;
};

// GoogleTest finds this overload by the argument's type and prints the row's name instead of its
// raw bytes.
void PrintTo(const BackKeyCase& c, std::ostream* out) { *out << c.name; }

class LevelPanels : public HudFixture {
protected:
    void start() {
        open("Level_1");
        withoutTipsOrLesson();
        frames(20);
    }
    void openTip() { hud().ShowHintForPlayer("Pop every balloon", engine().findObject("Background")); }
    // GameOver() leads to endGamePanel, not gameOverPanel. The panel shows only after a delay, so
    // PANEL_DELAY frames have to pass before the check.
    void openEndPanel() {
        controller().getComponent<GameController>()->GameOver();
        frames(CanvasController::PANEL_DELAY);
        ASSERT_TRUE(shown(hud().endGamePanel));
    }
    void openGameOverPanel() {
        hud().StartShowingGameOverPanel();
        frames(CanvasController::PANEL_DELAY);
        ASSERT_TRUE(shown(hud().gameOverPanel));
    }
    // The key is down for one frame and two more follow its release, so the checks see the state
    // three frames after the press began.
    void press(Key key) {
        engine().input().keyDown(key);
        frames(1);
        engine().input().keyUp(key);
        frames(2);
    }
    void pressEscape() { press(Key::Escape); }
    void openPanel(Open open) {
        switch (open) {
            case Open::Nothing:
                break;
            case Open::Tip:
                openTip();
                break;
            case Open::PauseMenu:
                hud().MenuButtonClick();
                break;
            case Open::EndPanel:
                openEndPanel();
                break;
            case Open::GameOverPanel:
                openGameOverPanel();
                break;
            case Open::TipOverEndPanel:
                // The end panel comes first because its helper runs PANEL_DELAY frames; the tip
                // then opens on top of it, with no frames before the press.
                openEndPanel();
                openTip();
                break;
        }
    }
};

class BackKeyInLevel : public LevelPanels, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyInLevel, EscapeDoesWhatTheWayBackOfThePanelOnTopDoes) {
    const BackKeyCase& c = GetParam();
    start();
    openPanel(c.open);
    // An ASSERT in a helper returns only from that helper, so the test body has to stop itself
    // when the panel did not open.
    if (HasFatalFailure()) return;
    pressEscape();
    ASSERT_EQ(engine().activeSceneName(), c.scene);
    EXPECT_EQ(onDisk()->getInt("completedLevels0"), c.saved ? 1 : 0) << "only Next saves the win";
    // The checks below read the level's HUD. Rows that end in SelectLevel stop here, so their
    // panel and running values are not compared.
    if (engine().activeSceneName() != "Level_1") return;
    EXPECT_EQ(shown(hud().hintForPlayer), c.tip);
    EXPECT_EQ(shown(hud().menuPanel), c.pauseMenu);
    EXPECT_EQ(shown(hud().endGamePanel), c.endPanel);
    EXPECT_EQ(engine().time().timeScale() > 0.0f, c.running);
    EXPECT_EQ(shown(hud().buttonLeft), c.running) << "the controls are offered exactly while the game runs";
}

// After the opened panel, the values are scene, tip, pauseMenu, endPanel, running and saved. In
// the last row one press removes the tip but leaves the end panel up, time stopped and nothing
// saved. The name becomes the test's suffix, so it must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Panels, BackKeyInLevel,
    ::testing::Values(BackKeyCase{"PlayPauses", Open::Nothing, "Level_1", false, true, false, false, false},
                      BackKeyCase{"TipPressesItsOk", Open::Tip, "Level_1", false, false, false, true, false},
                      BackKeyCase{"PauseMenuResumes", Open::PauseMenu, "Level_1", false, false, false, true, false},
                      BackKeyCase{"EndPanelGoesOnAsNextDoes", Open::EndPanel, "SelectLevel", false, false, false, false,
                                  true},
                      BackKeyCase{"GameOverPanelLeavesAsLevelsDoes", Open::GameOverPanel, "SelectLevel", false, false,
                                  false, false, false},
                      BackKeyCase{"TipOverTheEndPanelClosesOnlyTheTip", Open::TipOverEndPanel, "Level_1", false, false,
                                  true, false, false}),
    [](const ::testing::TestParamInfo<BackKeyCase>& param) { return std::string(param.param.name); });

// A pad's Start pauses a level in play and resumes it from the pause menu; the tips and the end
// panels answer only their own buttons.
struct PauseKeyCase {
    const char* name;
    Open open;
    bool tip;
    bool pauseMenu;
    bool endPanel;
    bool gameOverPanel;
    bool running;
};

void PrintTo(const PauseKeyCase& c, std::ostream* out) { *out << c.name; }

class PauseKeyInLevel : public LevelPanels, public ::testing::WithParamInterface<PauseKeyCase> {};

TEST_P(PauseKeyInLevel, PauseOpensAndClosesThePauseMenuAndLeavesOtherPanelsAlone) {
    const PauseKeyCase& c = GetParam();
    start();
    openPanel(c.open);
    if (HasFatalFailure()) return;
    press(Key::Pause);
    ASSERT_EQ(engine().activeSceneName(), "Level_1");
    EXPECT_EQ(shown(hud().hintForPlayer), c.tip);
    EXPECT_EQ(shown(hud().menuPanel), c.pauseMenu);
    EXPECT_EQ(shown(hud().endGamePanel), c.endPanel);
    EXPECT_EQ(shown(hud().gameOverPanel), c.gameOverPanel);
    EXPECT_EQ(engine().time().timeScale() > 0.0f, c.running);
}

// The first two rows are a pair: the key opens the pause menu, then closes it. The other three
// expect the opened panel unchanged and time still stopped.
INSTANTIATE_TEST_SUITE_P(
    Panels, PauseKeyInLevel,
    ::testing::Values(PauseKeyCase{"PlayPauses", Open::Nothing, false, true, false, false, false},
                      PauseKeyCase{"PauseMenuResumes", Open::PauseMenu, false, false, false, false, true},
                      PauseKeyCase{"TipStays", Open::Tip, true, false, false, false, false},
                      PauseKeyCase{"EndPanelStays", Open::EndPanel, false, false, true, false, false},
                      PauseKeyCase{"GameOverPanelStays", Open::GameOverPanel, false, false, false, true, false}),
    [](const ::testing::TestParamInfo<PauseKeyCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zeplara::testing
