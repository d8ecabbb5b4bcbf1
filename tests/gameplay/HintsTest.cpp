/*
 * Tests the tips shown during play: the table that defines them, the lists in shipped scenes, when
 * and under what conditions one opens, how the panel pauses the game, and what is remembered
 * between visits and runs. Most tests open a scene, put a list of hint numbers on a controller and
 * advance frames until the panel opens. An open panel sets the time scale to 0, so frames go on
 * while steps stand still. A test that waits for a later tip must therefore close the panel first.
 * Marks of tips already shown live in GameStatus and outlast the reopening of a scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "platform/core/Input.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "state/GameSaveController.h"
#include "state/Globals.h"
#include "tutorial/Hint.h"
#include "tutorial/HintsController.h"

namespace zeplara::testing {
namespace {

// A level scene without tips of its own (the crates lab) given a hint controller with the list under test,
// each entry with a picture of its own.
class Hints : public HudFixture {
protected:
    // Opens the scene afresh on each call, which counts as a new visit. The list is filled in
    // before any frame runs, and the picture at a position belongs to the hint number at the same
    // position. The returned reference belongs to this visit's controller, so fetch it again after
    // another call.
    HintsController& openWith(const std::vector<int>& list) {
        open("Lab_Crates");
        auto& hints = controller().addComponent<HintsController>();
        hints.hintsToPlay = list;
        for (int number : list) {
            GameObject& picture = engine().createObject("Picture" + std::to_string(number));
            // Kept inactive, as the object is there to supply a sprite and not to be seen in the
            // level.
            picture.setActive(false);
            picture.addComponent<SpriteRenderer>().setSprite("hint_" + std::to_string(number));
            hints.gameObjectsWithImages.push_back(picture.handle());
        }
        return hints;
    }
    HintsController& hints() { return *controller().getComponent<HintsController>(); }
    long long steps() { return engine().time().stepCount(); }
    // Runs until the hint panel opens or `limit` steps have run; returns the steps run by then.
    long long stepsUntilShown(long long limit) {
        // Gives -1 when the panel did not open and 0 when it was open already, which is why
        // callers test for more than 0. The frame cap matters because steps may stand still: with
        // a limit of 400 the wait ends after 405 frames at the latest.
        const long long from = steps();
        for (int frame = 0; frame < limit + 5 && !shown(hud().hintForPlayer) && steps() - from < limit; ++frame)
            frames(1);
        return shown(hud().hintForPlayer) ? steps() - from : -1;
    }
    // Reads the text on the panel itself, not the table, so it shows what a player would see.
    std::string shownText() { return hud().hintForPlayerDescription->getComponent<UIText>()->text; }
};

TEST(HintTable, EveryHintIsNumberedByItsPlaceAndOnlyTheAskedForOnesLackAStep) {
    const std::vector<Hint> table = hintTable();
    ASSERT_EQ(table.size(), static_cast<size_t>(Globals::numberOfHints));
    for (size_t i = 0; i < table.size(); ++i) {
        // The tests look a hint up by using its number as an index, which holds only while number
        // and place agree.
        EXPECT_EQ(table[i].number, static_cast<int>(i));
        EXPECT_FALSE(table[i].description.empty());
        // These hints have a step of -1, which no step count reaches, so they open by being asked
        // for.
        const bool onRequest = i == 9 || (i >= 13 && i <= 18);
        EXPECT_EQ(table[i].timeShow == -1, onRequest) << "hint " << i;
        if (onRequest) {
            // Holds in one direction only: timed hints such as 8 and 12 are also shown on every
            // visit.
            EXPECT_TRUE(table[i].displayAgain) << "hint " << i << " is the tutorial's, shown every time";
        }
    }
}

// Every shipped scene that gives tips lists real tip numbers, one picture each, and the tutorial's
// list has the entries its lesson asks for.
TEST(HintLists, EveryShippedListNamesRealTipsWithAPictureEach) {
    // Counted so that the test cannot pass by finding no controller at all.
    int scenesWithTips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZEPLARA_CONTENT_DIR) + "/scenes")) {
        // A std::function, because it calls itself for child objects at any depth. Objects without
        // components or children fall back to an empty array.
        std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& object) {
            for (const auto& component : object.value("components", nlohmann::json::array())) {
                if (component["type"] != "HintsController") continue;
                ++scenesWithTips;
                const auto& list = component["hintsToPlay"];
                const auto& pictures = component["gameObjectsWithImages"];
                // Hints and pictures are matched by position, so a differing length would leave
                // one without its partner.
                EXPECT_EQ(list.size(), pictures.size()) << entry.path();
                for (const auto& number : list) {
                    EXPECT_GE(number.get<int>(), 0) << entry.path();
                    EXPECT_LT(number.get<int>(), Globals::numberOfHints) << entry.path();
                    EXPECT_TRUE(std::filesystem::exists(std::string(ZEPLARA_CONTENT_DIR) + "/sprites/hint_" +
                                                        std::to_string(number.get<int>()) + ".svg"));
                }
                if (entry.path().stem() == "Tutorial") {
                    // Positions count from zero, so position 6 needs at least seven entries.
                    EXPECT_GE(list.size(), 7u) << "positions 2 to 6 are asked for";
                }
            }
            for (const auto& child : object.value("children", nlohmann::json::array())) visit(child);
        };
        std::ifstream in(entry.path());
        const nlohmann::json scene = nlohmann::json::parse(in);
        for (const auto& object : scene["objects"]) visit(object);
    }
    EXPECT_GE(scenesWithTips, 2) << "Level_1 and the tutorial";
}

// Each timed hint with no extra condition, listed alone: it opens at its own step, not one before.
class HintAtItsStep : public Hints, public ::testing::WithParamInterface<int> {};

TEST_P(HintAtItsStep, ShowsAtItsStepAndNotOneStepBefore) {
    const int number = GetParam();
    const Hint hint = hintTable()[static_cast<size_t>(number)];
    // Listed alone, so no other tip can open first and stop the step count.
    openWith({number});
    const long long start = steps();
    while (steps() - start < hint.timeShow - 1) frames(1);
    EXPECT_FALSE(shown(hud().hintForPlayer)) << "one step before its step " << hint.timeShow;
    frames(1);
    // Confirms that the last frame ran exactly one step; otherwise the two checks around it would
    // not be one step apart.
    ASSERT_EQ(steps() - start, hint.timeShow);
    EXPECT_TRUE(shown(hud().hintForPlayer)) << "at its step " << hint.timeShow;
    EXPECT_EQ(shownText(), hint.description);
    EXPECT_EQ(hud().hintForPlayerImage->getComponent<UIImage>()->spriteName(), "hint_" + std::to_string(number));
    EXPECT_EQ(hints().shownHintNumber(), number);
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
}

// Hints 3, 10 and 11 are left out because they have extra conditions, and 9 and 13 to 18 because
// they have no step of their own.
INSTANTIATE_TEST_SUITE_P(TimedHints, HintAtItsStep, ::testing::Values(0, 1, 2, 4, 5, 6, 7, 8, 12),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Hint" + std::to_string(param.param);
                         });

struct VisitCase {
    int number;
    bool everyTime;
};

class HintVisits : public Hints, public ::testing::WithParamInterface<VisitCase> {};

// A second visit of the scene (as a restart makes it) shows again only a hint marked to.
TEST_P(HintVisits, AOnceOnlyHintIsNotShownOnTheNextVisitAnEveryTimeHintIs) {
    // The second pass opens the scene again without clearing the marks, so hint 2 opens on visit 1
    // and stays away on visit 2.
    const VisitCase& c = GetParam();
    for (int visit = 1; visit <= 2; ++visit) {
        openWith({c.number});
        const bool showsNow = visit == 1 || c.everyTime;
        EXPECT_EQ(stepsUntilShown(400) > 0, showsNow) << "visit " << visit;
        // A hint for every visit is never marked, and that missing mark is what lets it open
        // again.
        EXPECT_EQ(GameStatus::getShownHint(c.number), !c.everyTime) << "visit " << visit;
    }
}

INSTANTIATE_TEST_SUITE_P(OnceOrEveryTime, HintVisits,
                         ::testing::Values(VisitCase{2, false}, VisitCase{5, false}, VisitCase{8, true},
                                           VisitCase{12, true}),
                         [](const ::testing::TestParamInfo<VisitCase>& param) {
                             return "Hint" + std::to_string(param.param.number);
                         });

// What the player owns when the hint's step comes, and whether the hint should then open.
struct ConditionCase {
    const char* name;
    int number;
    int money;
    std::vector<int> upgrades;
    bool shows;
};

// Found by GoogleTest through the namespace of the type; without it a failing case would be
// printed as raw bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

class HintConditions : public Hints, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(HintConditions, AHintWhoseConditionFailsIsNeitherShownNorMarked) {
    const ConditionCase& c = GetParam();
    openWith({c.number});
    // Money and upgrades change after the controller has its list, so the condition has to be
    // judged later than that.
    GameStatus::setMoneyAmount(c.money);
    for (int upgrade : c.upgrades) GameStatus::setUnlockedUpgrade(upgrade, true);
    EXPECT_EQ(stepsUntilShown(400) > 0, c.shows);
    EXPECT_EQ(GameStatus::getShownHint(c.number), c.shows);
}

// Hint 3 needs money, with 0 and 1 on either side of the limit. Hint 10 needs upgrade 8 and hint
// 11 upgrade 9. Their failing cases give 500 money and the other one's upgrade, so neither can
// pass for the right condition.
INSTANTIATE_TEST_SUITE_P(
    ExtraConditions, HintConditions,
    ::testing::Values(ConditionCase{"NoMoney", 3, 0, {}, false}, ConditionCase{"OneDollar", 3, 1, {}, true},
                      ConditionCase{"NoChestnuts", 10, 500, {9}, false}, ConditionCase{"Chestnuts", 10, 0, {8}, true},
                      ConditionCase{"NoHornet", 11, 500, {8}, false}, ConditionCase{"Hornet", 11, 0, {9}, true}),
    [](const ::testing::TestParamInfo<ConditionCase>& param) { return std::string(param.param.name); });

TEST_F(Hints, AHintMissedForWantOfMoneyShowsOnALaterVisitWithMoney) {
    openWith({3});
    // The whole wait passes with no panel. The failed condition leaves no mark, and so the second
    // visit can still show the hint at its step 100.
    EXPECT_EQ(stepsUntilShown(400), -1);
    openWith({3});
    GameStatus::setMoneyAmount(100);
    EXPECT_EQ(stepsUntilShown(400), 100);
}

// Opening the first panel does not stop the second hint of the same step. Both are marked as
// shown, although the text of hint 6 is replaced at once by that of hint 7.
TEST_F(Hints, TwoHintsOfOneStepBothRunInListOrderAndTheLaterOneStaysOnThePanel) {
    openWith({6, 7});
    EXPECT_EQ(stepsUntilShown(400), 50);
    EXPECT_EQ(shownText(), hintTable()[7].description);
    EXPECT_EQ(hud().hintForPlayerImage->getComponent<UIImage>()->spriteName(), "hint_7");
    EXPECT_EQ(hints().shownHintNumber(), 7);
    EXPECT_TRUE(GameStatus::getShownHint(6));
    EXPECT_TRUE(GameStatus::getShownHint(7));
}

TEST_F(Hints, AskedForNowAHintShowsAtOnceUnlessItWasShownBefore) {
    openWith({2, 15});
    frames(2);
    // Takes a position in the list, not a hint number: position 1 is hint 15 and position 0 is
    // hint 2.
    hints().ShowHintByIndex(1, true);
    EXPECT_TRUE(shown(hud().hintForPlayer)) << "an on-request hint";
    EXPECT_EQ(shownText(), hintTable()[15].description);
    // Closed before the next request, so that a panel seen afterwards could only come from that
    // request.
    hud().CloseHintForPlayer();
    // Marks hint 2 by hand, which makes asking for it have no effect even though its step has not
    // come.
    GameStatus::setShownHint(2, true);
    hints().ShowHintByIndex(0, true);
    EXPECT_FALSE(shown(hud().hintForPlayer)) << "already shown once";
    hints().ShowHintByIndex(7, true);
    EXPECT_FALSE(shown(hud().hintForPlayer)) << "a position the list does not have";
}

// Hint 2 opens at step 50 and hint 5 is due at 60. Thirty frames under the open panel leave the
// counter at 50, so after closing it 10 more steps are needed.
TEST_F(Hints, ATimedHintWhoseStepPassesUnderAnotherOpenPanelStillShowsAfterIt) {
    openWith({2, 5});
    EXPECT_EQ(stepsUntilShown(400), 50);
    frames(30);  // the panel stays open: no step runs
    EXPECT_EQ(hints().timeCounter, 50);
    hud().CloseHintForPlayer();
    EXPECT_EQ(stepsUntilShown(400), 10);
    EXPECT_EQ(hints().shownHintNumber(), 5);
}

TEST_F(Hints, HintsAfterTheFirstThreeHundredAndOneStepsAreNeverTested) {
    openWith({2});
    hints().timeCounter = 0;
    frames(1);
    auto& late = hints();
    // A fresh copy of the table goes into this controller, so hint 2's step can be changed without
    // touching other tests.
    late.hints = hintTable();
    late.hints[2].timeShow = 301;
    while (late.timeCounter < 301) frames(1);
    EXPECT_TRUE(shown(hud().hintForPlayer)) << "step 301 is the last tested";
    hud().CloseHintForPlayer();
    // Hint 2 shows once only. With its mark left in place the second half would pass whatever the
    // limit was.
    GameStatus::setShownHint(2, false);
    late.hints[2].timeShow = 302;
    // The next step is 302 and matches the hint's step exactly, so just the limit can keep the
    // panel closed.
    late.timeCounter = 301;
    frames(3);
    EXPECT_FALSE(shown(hud().hintForPlayer));
}

// ---- the level canvas's panel ----

class HintPanelInLevel : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        open("Level_1");
        // Lets the scene settle, well before step 200, where the level's first own tip opens.
        frames(20);
    }
    // The on-screen buttons that a tip has to hide while it is open.
    std::vector<ObjectRef> controls() {
        return {hud().buttonLeft, hud().buttonRight, hud().buttonUp, hud().buttonMenu};
    }
    // Opens hint 0 directly, without waiting for its step and without a picture.
    void openTip() { controller().getComponent<HintsController>()->ShowHint(0, nullptr); }
};

TEST_F(HintPanelInLevel, TheTipPausesWithNothingHeldAndItsCloseResumesWithNothingHeld) {
    engine().input().keyDown(Key::Right);
    frames(1);
    // Pressed and not released, so one direction is held by key and one by button. Both are
    // asserted before the tip opens, since a flag that was never set would prove nothing when
    // found false.
    hud().buttonUp->getComponent<UIButton>()->firePress();
    ASSERT_TRUE(player().right);
    ASSERT_TRUE(player().up);
    openTip();
    EXPECT_FALSE(player().right);
    EXPECT_FALSE(player().up);
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    for (const ObjectRef& control : controls()) EXPECT_FALSE(shown(control)) << control->name();
    const Vec3 at = player().gameObject().position();
    frames(10);
    EXPECT_EQ(player().gameObject().position(), at) << "the game stands while the tip is open";

    std::string error;
    // Goes through the button in the scene, so its wiring to the close action is tested too.
    ASSERT_TRUE(clickScripted(engine(), "LevelController/HUD/HintPanel/OkButton", error)) << error;
    EXPECT_FALSE(shown(hud().hintForPlayer));
    // Closing returns to the chosen game speed, which need not be 1.
    EXPECT_EQ(engine().time().timeScale(), GameStatus::getGameSpeed());
    for (const ObjectRef& control : controls()) EXPECT_TRUE(shown(control)) << control->name();
    frames(5);
    EXPECT_FALSE(player().right) << "the arrow held through the tip needs a fresh press";
    EXPECT_FALSE(player().up);
}

// A tip opening in the step that ends the level: closing it goes back to the panel under it.
TEST_F(HintPanelInLevel, ATipClosedOverAnEndPanelLeavesTheGameFrozenUnderIt) {
    for (auto panel : {&CanvasController::ShowEndGamePanel, &CanvasController::ShowGameOverPanel,
                       &CanvasController::MenuButtonClick}) {
        // Reopened for each of the three panels, so that none starts with the frozen time or
        // hidden buttons of the one before.
        open("Level_1");
        frames(5);
        (hud().*panel)();
        openTip();
        // In plain play this call sets time going again; here the panel underneath must keep the
        // scale at 0 and the buttons hidden.
        hud().CloseHintForPlayer();
        EXPECT_FALSE(shown(hud().hintForPlayer));
        EXPECT_EQ(engine().time().timeScale(), 0.0f);
        for (const ObjectRef& control : controls()) EXPECT_FALSE(shown(control)) << control->name();
    }
}

// With no tip the value is null rather than 0, because 0 is itself a valid hint number.
TEST_F(HintPanelInLevel, TheSummaryNamesTheTipOnThePanel) {
    EXPECT_TRUE(runner->summary()["hint"].is_null());
    openTip();
    EXPECT_EQ(runner->summary()["hint"], 0);
    hud().CloseHintForPlayer();
    EXPECT_TRUE(runner->summary()["hint"].is_null());
}

// ---- kept across restarts of the game ----

class HintsKept : public ::testing::Test, public ShippedRun {
protected:
    HintsKept() : ShippedRun("hints") {}
    // One start of the game on this data folder: the tips shown, by the step they opened at.
    std::vector<std::pair<long long, int>> play(const std::string& scene, long long frames, const std::string& script) {
        RunOptions options = this->options(scene);
        // The script must be on disk before the restart that is told to read it.
        options.inputFile = data.write("in.txt", script).string();
        restart(options);  // a new process
        std::vector<std::pair<long long, int>> seen;
        nlohmann::json last;
        for (long long frame = 0; frame < frames; ++frame) {
            EXPECT_TRUE(runner->frame()) << runner->error();
            const nlohmann::json summary = runner->summary();
            // The summary repeats the open tip on every frame, so an entry is added just when the
            // number changes. A tip that closes and opens again would count twice.
            if (!summary["hint"].is_null() && summary["hint"] != last)
                seen.push_back({summary["steps"], summary["hint"]});
            last = summary["hint"];
        }
        // Ended before returning, so the caller can open the save file itself.
        runner.reset();  // the game ends
        return seen;
    }
};

TEST_F(HintsKept, ATipSeenOnceNeverReturnsAfterTheGameIsStartedAgain) {
    // Each click follows the opening it answers: 201 for the tip of step 200 and 251 for that of
    // step 250. Without the first click time would stand still and the second tip would never be
    // reached.
    const std::string closeTips =
        "201 click LevelController/HUD/HintPanel/OkButton\n251 click LevelController/HUD/HintPanel/OkButton\n";
    using Seen = std::vector<std::pair<long long, int>>;
    EXPECT_EQ(play("Level_1", 400, closeTips), (Seen{{200, 0}, {250, 1}}));
    {
        // Lives in a block of its own, so the store is closed before the next run uses the same
        // file.
        KeyValueStore stored(data / "save.db");
        EXPECT_EQ(stored.getInt("shownHints0"), 1);
        EXPECT_EQ(stored.getInt("shownHints1"), 1);
        EXPECT_EQ(stored.getInt("shownHints2"), 0);
    }
    // No script is needed: a returning tip would open, stay open and be recorded.
    EXPECT_EQ(play("Level_1", 400, ""), Seen{});
}

}  // namespace
}  // namespace zeplara::testing
