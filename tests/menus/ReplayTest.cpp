#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "app/CommandLine.h"
#include "app/ReplayFile.h"
#include "app/ReplayKeeper.h"
#include "level/CanvasController.h"
#include "menus/SelectLevelController.h"
#include "platform/services/Analytics.h"
#include "platform/services/RecordingPlatformServices.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiLayout.h"
#include "state/GameStatus.h"
#include "state/ReplayShelf.h"

namespace zeplara::testing {
namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the header line `#@ name ...` of a replay's text (or drops it, for an empty value).
std::string withHeader(const std::string& text, const std::string& name, const std::string& value) {
    std::istringstream lines(text);
    std::string line;
    std::string out;
    while (std::getline(lines, line)) {
        if (line.rfind("#@ " + name + " ", 0) == 0) {
            if (!value.empty()) out += "#@ " + name + " " + value + "\n";
            continue;
        }
        out += line + "\n";
    }
    return out;
}

class Replays : public MenuFixture {
protected:
    std::filesystem::path kept(const std::string& scene) const { return data / "replays" / (scene + ".txt"); }

    // Plays a level to its win with one of the bot's kept scripts, as a player would play it.
    void winWith(const std::string& scene) {
        CommandLine command;
        command.options = options(scene);
        command.options.inputFile = std::string(ZEPLARA_SOURCE_DIR) + "/tests/replays/" + scene + ".txt";
        std::string error;
        ASSERT_TRUE(applyInputHeader(command, error)) << error;
        runThrough(command.options);
    }
    // Opens the level select on the popup of level `levelIndex`.
    void openPopup(int levelIndex) {
        runner.reset();
        seed([levelIndex](KeyValueStore& kv) {
            kv.setInt("unlockedLevels" + std::to_string(levelIndex), 1);
            kv.setInt("levelSlotPosition", levelIndex / SelectLevelController::SLOTS_PER_PAGE);
            for (int hint : {2, 3, 4}) kv.setInt("shownHints" + std::to_string(hint), 1);
        });
        restart("SelectLevel");
        frames(1);
        first<SelectLevelController>()->LevelSlotClick(levelIndex % SelectLevelController::SLOTS_PER_PAGE);
        frames(1);
    }
    std::string watchNote() { return object("Canvas/LevelPopup/Panel/WatchNote").getComponent<UIText>()->text; }
    CanvasController* hud() { return first<CanvasController>(); }
    bool endPanelShown() {
        CanvasController* level = hud();
        return level && level->endGamePanel && level->endGamePanel->activeInTree();
    }
    std::string savedFiles() { return readAll(data / "save.db") + readAll(data / "save.db-wal"); }
    std::string hudMoney() { return hud()->moneyAmountText->getComponent<UIText>()->text; }
    // The level select is back on the popup of level `levelIndex`, on its page, with Watch.
    void expectPopupOf(int levelIndex) {
        // The scene loads at the end of the frame that closed the replay and starts on the next.
        frames(1);
        ASSERT_EQ(engine().activeSceneName(), "SelectLevel");
        auto* select = first<SelectLevelController>();
        ASSERT_NE(select, nullptr);
        EXPECT_TRUE(shown("Canvas/LevelPopup"));
        EXPECT_EQ(select->chosenLevel(), levelIndex);
        EXPECT_EQ(select->page(), levelIndex / SelectLevelController::SLOTS_PER_PAGE);
        EXPECT_TRUE(shown("Canvas/LevelPopup/Panel/WatchButton"));
        EXPECT_TRUE(shown("Canvas/LevelPopup/Panel/ActionButton"));
        EXPECT_EQ(engine().time().timeScale(), 0.0f) << "the level select runs on under its popup";
    }
};

// A won level is kept; watched from the level popup it plays to the same win, while the save on
// disk, the game state the menus show after it and the analytics outbox stay as they were.
TEST_F(Replays, AWonRunIsWatchedToTheSameWinPayingSavingAndSendingNothing) {
    winWith("Level_11");
    ASSERT_TRUE(std::filesystem::exists(kept("Level_11")));
    ReplayHeader header;
    InputScript script;
    std::string error;
    ASSERT_TRUE(readReplay(kept("Level_11"), header, script, error)) << error;
    EXPECT_EQ(header.stars, 3);
    EXPECT_GT(header.money, 0);
    // The stars are taken away again, so a watch that recorded any would show.
    runner.reset();
    seed([](KeyValueStore& kv) {
        kv.setInt("starsPerLevel10", 0);
        kv.setInt("completedLevels10", 0);
    });

    openPopup(10);
    ASSERT_TRUE(shown("Canvas/LevelPopup/Panel/WatchButton"));
    const int money = GameStatus::getMoneyAmount();
    const std::vector<std::string> eventsBefore = events();
    const std::string saveBefore = savedFiles();
    clickAt("Canvas/LevelPopup/Panel/WatchButton");
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "Level_11") << watchNote();
    ASSERT_TRUE(engine().service<ReplayShelf>()->watching());
    EXPECT_TRUE(shown("ReplayWatch/CloseButton"));
    EXPECT_FALSE(object("LevelController/HUD/ButtonLeft").getComponent<UIImage>()->isActiveAndEnabled());
    // The counter shows what the recorded run earns, not the viewer's own money growing.
    ASSERT_GT(money, 0);
    EXPECT_EQ(hudMoney(), "$0");

    const int won = framesUntil([this] { return endPanelShown(); }, static_cast<int>(header.frames) + 1);
    ASSERT_GT(won, 0) << "the watched replay never won";
    EXPECT_EQ(won, header.frames - 1);
    EXPECT_EQ(GameStatus::getLevelStarsCollected(), header.stars);
    EXPECT_EQ(GameStatus::getMoneyAmount() - money, header.money);
    EXPECT_EQ(hudMoney(), "$" + std::to_string(header.money));
    frames(60);
    EXPECT_EQ(savedFiles(), saveBefore);
    EXPECT_EQ(events(), eventsBefore);

    clickAt("ReplayWatch/CloseButton");
    frames(1);
    expectPopupOf(10);
    EXPECT_FALSE(engine().service<ReplayShelf>()->watching());
    EXPECT_EQ(GameStatus::getMoneyAmount(), money);
    EXPECT_EQ(GameStatus::getStarPerLevel(10), 0);
    EXPECT_FALSE(GameStatus::GetCompletedLevel(10));
    EXPECT_EQ(store().getInt("starsPerLevel10"), 0);
    EXPECT_EQ(onDisk()->getInt("moneyAmount"), money);
}

// A replay that cannot be played as it was recorded is refused with a message in the popup, and
// the level select stays; a damaged file's message names the file and the field.
TEST_F(Replays, AReplayFromElsewhereOrDamagedIsRefusedWithAMessage) {
    winWith("Level_1");
    const std::string good = readAll(kept("Level_1"));
    ASSERT_FALSE(good.empty());
    const std::string file = kept("Level_1").string();
    struct Case {
        std::string name;
        std::function<std::string(const std::string&)> damage;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"another version", [](const std::string& t) { return withHeader(t, "version", "0.0.1"); },
         "recorded by version 0.0.1"},
        {"other content", [](const std::string& t) { return withHeader(t, "content", "0123456789abcdef"); },
         "other levels or art"},
        {"another level", [](const std::string& t) { return withHeader(t, "scene", "Level_2"); },
         "of Level_2, not of Level_1"},
        {"empty", [](const std::string&) { return std::string(); }, file + "': header 'scene' is missing"},
        {"no frames", [](const std::string& t) { return withHeader(t, "frames", ""); }, "header 'frames' is missing"},
        {"bad seed", [](const std::string& t) { return withHeader(t, "seed", "-4"); },
         "header 'seed' must be a whole number"},
        {"bad speed", [](const std::string& t) { return withHeader(t, "speed", "3"); },
         "header 'speed' must be one of the game speeds"},
        {"bad hints", [](const std::string& t) { return withHeader(t, "hints", "1,x"); },
         "header 'hints' lists numbers"},
        {"bad carried time", [](const std::string& t) { return withHeader(t, "carried", "nan"); },
         "header 'carried' must be seconds"},
        {"unknown event", [](const std::string& t) { return t + "12 jump high\n"; }, "expected press, release, click"},
        {"event past its frames", [](const std::string& t) { return t + "99999 press up\n"; },
         "lies past the replay's"},
        {"cut short", [](const std::string& t) { return t.substr(0, t.find("#@ difficulty")); },
         "header 'difficulty' is missing"},
        {"binary junk",
         [](const std::string&) {
             return std::string(
                 "\x7f"
                 "ELF\x01\x02\x00\x00junk",
                 12);
         },
         file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.write("replays/Level_1.txt", c.damage(good));
        openPopup(0);
        ASSERT_TRUE(shown("Canvas/LevelPopup/Panel/WatchButton"));
        clickAt("Canvas/LevelPopup/Panel/WatchButton");
        frames(2);
        EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
        EXPECT_NE(watchNote().find(c.message), std::string::npos) << watchNote();
    }
}

// A replay whose events no longer fit the level (a button it pressed is gone) stops where it
// goes wrong and says so on the watch screen, instead of playing on wrong or failing the game.
TEST_F(Replays, AReplayThatGoesWrongStopsWithANote) {
    winWith("Level_1");
    data.write("replays/Level_1.txt", readAll(kept("Level_1")) + "5 click LevelController/HUD/Nowhere\n");
    openPopup(0);
    clickAt("Canvas/LevelPopup/Panel/WatchButton");
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "Level_1") << watchNote();
    frames(10);
    EXPECT_TRUE(shown("ReplayWatch/NoteBacking"));
    const std::string note = object("ReplayWatch/NoteBacking/Note").getComponent<UIText>()->text;
    EXPECT_NE(note.find("no longer plays as it was recorded"), std::string::npos) << note;
    EXPECT_NE(note.find("LevelController/HUD/Nowhere"), std::string::npos) << note;
    clickAt("ReplayWatch/CloseButton");
    frames(1);
    expectPopupOf(0);
    // Only the level select the close led to opens the popup: later visits start on the slots.
    clickAt("Canvas/LevelPopup/Panel/Close");
    frames(1);
    engine().loadScene("TitleScene");
    frames(2);
    engine().loadScene("SelectLevel");
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "SelectLevel");
    EXPECT_FALSE(shown("Canvas/LevelPopup"));
}

// The run kept for a level is the best: most stars, then most money, then the shortest; a tie
// keeps the one there, and one this game cannot play gives way to any win.
TEST_F(Replays, TheBestWonRunOfALevelIsKept) {
    winWith("Level_1");
    const std::string fresh = readAll(kept("Level_1"));
    ReplayHeader run;
    InputScript script;
    std::string error;
    ASSERT_TRUE(readReplay(kept("Level_1"), run, script, error)) << error;
    struct Case {
        std::string name;
        std::string stars, money, frames;
        bool replaced;
    };
    const std::string stars = std::to_string(run.stars), money = std::to_string(run.money);
    const std::string frames = std::to_string(run.frames);
    const std::vector<Case> cases = {
        {"more stars kept", std::to_string(run.stars + 1), "0", "999999", false},
        {"more money kept", stars, std::to_string(run.money + 1), "999999", false},
        {"less money kept", stars, std::to_string(run.money - 1), "1", true},
        {"a shorter run kept", stars, money, std::to_string(run.frames - 1), false},
        {"a longer run kept", stars, money, std::to_string(run.frames + 1), true},
        {"the same run kept", stars, money, frames, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marked, so that a tie tells a kept file from a new one of the same run.
        std::string text = "# kept before\n" + withHeader(fresh, "won-stars", c.stars);
        text = withHeader(text, "won-money", c.money);
        text = withHeader(text, "frames", c.frames);
        // The bot's script wins from a first start, whose tips still show.
        startOver();
        data.write("replays/Level_1.txt", text);
        winWith("Level_1");
        EXPECT_EQ(readAll(kept("Level_1")) == fresh, c.replaced);
    }
    startOver();
    data.write("replays/Level_1.txt", withHeader(fresh, "version", "0.0.1"));
    winWith("Level_1");
    EXPECT_EQ(readAll(kept("Level_1")), fresh);

    struct Merits {
        ReplayMerit run, kept;
        bool better;
    };
    const std::vector<Merits> merits = {
        {{2, 0, 9000}, {1, 5000, 100}, true},  {{1, 5000, 100}, {2, 0, 9000}, false},
        {{1, 600, 9000}, {1, 500, 100}, true}, {{1, 500, 100}, {1, 600, 9000}, false},
        {{1, 500, 99}, {1, 500, 100}, true},   {{1, 500, 100}, {1, 500, 100}, false},
    };
    for (const Merits& m : merits) {
        EXPECT_EQ(betterRun(m.run, m.kept), m.better) << m.run.stars << "/" << m.run.money << "/" << m.run.frames;
    }
}

// A level reached through the menus, as a player reaches it (the level select, the shop's Play),
// and won there is kept as it began there: watched, it plays to the same win.
TEST_F(Replays, ALevelWonAfterTheMenusIsWatchedToTheSameWin) {
    // Off the normal speed a frame leaves part of a step over for the next one, and the menus
    // leave it as they like: the replay starts from it.
    uint64_t runSeed = 40;
    for (const float speed : {1.0f, 1.25f, 0.75f}) {
        SCOPED_TRACE("game speed " + std::to_string(speed));
        startOver();
        seedPlayer(0);
        seed([speed](KeyValueStore& kv) { kv.setFloat("gameSpeed", speed); });
        RunOptions bot = options("SelectLevel");
        bot.bot = true;
        // Another seed than the watching run's: the level must start from the recorded one.
        bot.seed = ++runSeed;
        restart(bot);
        // A count of frames in the menus that leaves part of a step over at the slower speeds.
        frames(static_cast<int>(runSeed) % 4 + 5);
        first<SelectLevelController>()->LevelSlotClick(0);
        frames(1);
        clickAt("Canvas/LevelPopup/Panel/ActionButton");
        frames(3);
        ASSERT_EQ(engine().activeSceneName(), "Upgrades");
        clickAt("Canvas/PlayButton");
        frames(2);
        ASSERT_EQ(engine().activeSceneName(), "Level_1");
        ASSERT_GT(framesUntil([this] { return runner->botFinished(); }, 20000), 0) << "the bot did not win Level_1";
        frames(1);
        ReplayHeader header;
        InputScript script;
        std::string error;
        ASSERT_TRUE(readReplay(kept("Level_1"), header, script, error)) << error;
        EXPECT_EQ(header.speed, speed);

        openPopup(0);
        clickAt("Canvas/LevelPopup/Panel/WatchButton");
        frames(2);
        ASSERT_EQ(engine().activeSceneName(), "Level_1") << watchNote();
        const int won = framesUntil([this] { return endPanelShown(); }, static_cast<int>(header.frames) + 1);
        ASSERT_GT(won, 0) << "the watched replay never won";
        // The bot left on the frame after the end panel showed: the watch shows it on that frame.
        EXPECT_EQ(won, header.frames - 1);
        EXPECT_EQ(GameStatus::getLevelStarsCollected(), header.stars);
    }
}

// What a player's fingers and the window do is kept as it happened: an on-screen button held and
// let go over it (which clicks it) or off it, and a pause for going to the background. The kept
// replay plays them back to the same win.
TEST_F(Replays, HeldButtonsAndABackgroundPauseAreKeptAndPlayedBack) {
    RunOptions bot = options("Level_1");
    bot.bot = true;
    restart(bot);
    UiEventSystem pointers(engine());
    const auto at = [this](const std::string& path) {
        const std::vector<UiNode> nodes = UiLayout::build(engine(), {1280.0f, 720.0f});
        const UiNode* node = UiLayout::find(nodes, object(path));
        return node ? Vec2{(node->left + node->right) / 2, (node->top + node->bottom) / 2} : Vec2{-1.0f, -1.0f};
    };
    const std::string up = "LevelController/HUD/ButtonUp", right = "LevelController/HUD/ButtonRight";
    bool paused = false;
    for (int frame = 0; frame < 20000 && !runner->botFinished(); ++frame) {
        if (frame == 100) pointers.pointerDown(1, at(up));
        if (frame == 130) pointers.pointerUp(1, at(up));
        if (frame == 400) pointers.pointerDown(2, at(right));
        if (frame == 420) pointers.pointerUp(2, {5.0f, 5.0f});
        if (frame == 300) {
            ASSERT_TRUE(openPauseMenu(engine()));
            runner->backgroundPaused();
            paused = true;
        }
        frames(1);
    }
    ASSERT_TRUE(paused && runner->botFinished()) << "the bot did not win Level_1";
    frames(1);
    const std::string text = readAll(kept("Level_1"));
    for (const std::string& line :
         {"\n100 down " + up + "\n", "\n130 up-click " + up + "\n", std::string("\n300 pause\n"),
          "\n400 down " + right + "\n", "\n420 up " + right + "\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " is not in\n" << text.substr(0, 2000);
    }
    ReplayHeader header;
    InputScript script;
    std::string error;
    ASSERT_TRUE(readReplay(kept("Level_1"), header, script, error)) << error;

    openPopup(0);
    clickAt("Canvas/LevelPopup/Panel/WatchButton");
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "Level_1") << watchNote();
    EXPECT_EQ(framesUntil([this] { return endPanelShown(); }, static_cast<int>(header.frames) + 1), header.frames - 1);
}

// "Share replay" hands the file to a share sheet that takes files, and otherwise says where the
// file lies.
TEST_F(Replays, ShareReplayHandsTheFileOnOrSaysWhereItLies) {
    winWith("Level_1");
    for (const bool sheetTakesFiles : {false, true}) {
        SCOPED_TRACE(sheetTakesFiles ? "a sheet that takes files" : "no such sheet");
        openPopup(0);
        auto* platform = dynamic_cast<RecordingPlatformServices*>(engine().service<PlatformServices>());
        ASSERT_NE(platform, nullptr);
        platform->setSharesFiles(sheetTakesFiles);
        const std::vector<GameObject*> popupOrder = UiEventSystem(engine()).focusOrder();
        EXPECT_NE(std::find(popupOrder.begin(), popupOrder.end(), &object("Canvas/LevelPopup/Panel/WatchButton")),
                  popupOrder.end())
            << "keys and pads cannot reach Watch";
        clickAt("Canvas/LevelPopup/Panel/WatchButton");
        frames(2);
        ASSERT_EQ(engine().activeSceneName(), "Level_1");
        // Keys and pads reach the watch screen's buttons and nothing of the level beneath it.
        std::vector<std::string> focusable;
        for (GameObject* button : UiEventSystem(engine()).focusOrder()) focusable.push_back(button->path());
        EXPECT_EQ(focusable, (std::vector<std::string>{"ReplayWatch/CloseButton", "ReplayWatch/ShareButton"}));
        clickAt("ReplayWatch/ShareButton");
        frames(1);
        ASSERT_TRUE(platform->lastSharedFile().has_value());
        EXPECT_EQ(*platform->lastSharedFile(), kept("Level_1").string());
        const std::string note = object("ReplayWatch/NoteBacking/Note").getComponent<UIText>()->text;
        if (sheetTakesFiles) {
            EXPECT_EQ(note, "");
            EXPECT_FALSE(shown("ReplayWatch/NoteBacking"));
        } else {
            EXPECT_NE(note.find(kept("Level_1").string()), std::string::npos) << note;
            EXPECT_TRUE(shown("ReplayWatch/NoteBacking"));
        }
        EXPECT_EQ(platform->shareCount(), 0) << "the end panel's share is another one";
        // The back key leaves the replay, as its close button does, and never reaches the level.
        pressEscape();
        expectPopupOf(0);
        EXPECT_FALSE(engine().service<ReplayShelf>()->watching());
    }
}

}  // namespace
}  // namespace zeplara::testing

namespace zeplara::testing {
namespace {

// A level's replay depends on every content file its run loads, and not on the other scenes
// (the menus, the other levels), which may change without changing how the level plays.
TEST(ReplayContent, TheFingerprintFollowsWhatTheLevelLoads) {
    TempFolder content("fingerprint");
    content.write("build.json", "{}");
    content.write("scenes/Level_1.json", "{\"level\": 1}");
    content.write("scenes/SelectLevel.json", "{\"menu\": 1}");
    content.write("templates/Player.json", "{\"speed\": 1}");
    const std::string before = contentFingerprint(content, "scenes/Level_1.json");
    ASSERT_EQ(before.size(), 16u);
    struct Case {
        std::string file, text;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"scenes/SelectLevel.json", "{\"menu\": 2}", false},
        {"scenes/Level_2.json", "{\"level\": 2}", false},
        {"scenes/Level_1.json", "{\"level\": 11}", true},
        {"templates/Player.json", "{\"speed\": 2}", true},
        {"sprites/new.svg", "<svg/>", true},
        {"build.json", "{\"scenes\": []}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path file = content / c.file;
        const std::string old = readAll(file);
        content.write(c.file, c.text);
        EXPECT_EQ(contentFingerprint(content, "scenes/Level_1.json") != before, c.changes);
        if (old.empty())
            std::filesystem::remove(file);
        else
            content.write(c.file, old);
        EXPECT_EQ(contentFingerprint(content, "scenes/Level_1.json"), before);
    }
}

}  // namespace
}  // namespace zeplara::testing
