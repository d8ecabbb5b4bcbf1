/*
 * Checks what happens to the player's progress, and what the screen says, while the save file
 * cannot be written. Each test seeds a store, starts a scene, changes the money through
 * GameStatus, saves, and compares three things: the game state in memory, the text of the
 * on-screen note and the values on disk. Failures come from a fault-injecting SQLite file layer or
 * from a schema version raised by hand. The last test covers the healthy case, where the note
 * object is never created.
 */
#include "ShopFixture.h"

#include "platform/ui/UIText.h"
#include "state/GameController.h"
#include "state/GameSaveController.h"
#include "state/SaveTroubleNote.h"
#include "support/FaultVfs.h"

namespace zeplara::testing {
namespace {

using Mode = test::FaultVfs::Mode;

// The note over every screen while the save cannot be written.
class SaveTroubleOnScreen : public ShopFixture {
protected:
    // Gives the empty string both when the note object does not exist and when it is hidden, so a
    // test that must tell these apart has to call findObject itself.
    std::string note() {
        GameObject* found = engine().findObject(std::string(SaveTroubleNote::OBJECT_NAME) + "/Plate/Label");
        if (!found || !found->activeInTree()) return "";
        return found->getComponent<UIText>()->text;
    }
};

TEST_F(SaveTroubleOnScreen, AnUnwritableSaveIsPlayedOnAndThePlayerIsToldWhyUntilASaveGoesThrough) {
    seed([](KeyValueStore& store) {
        store.setInt(GameSaveController::moneyAmountKey, 777);
        store.setInt("unlockedLevels0", 1);
        store.setInt("unlockedLevels1", 1);
        store.setInt(GameSaveController::rateOurGamePopupWasShownKey, 1);
    });
    // Created after the seeding, so the starting values reach the disk before any fault applies.
    // It is local to the test and would be destroyed before the fixture's runner, which is why the
    // test resets the runner at its end.
    test::FaultVfs faults;
    faults.setMode(Mode::ReadOnly);
    start("SelectLevel");
    frames(1);
    EXPECT_EQ(GameStatus::getMoneyAmount(), 777) << "the save is read, not shown as none";
    EXPECT_EQ(GameStatus::GetNumberOfUnlockedLevels(), 2);
    EXPECT_EQ(note(), "Progress cannot be saved now (read-only)");

    // 777 + 1055 = 1832: the sum has to survive a failed save and a change of scene.
    GameStatus::addMoneyAmount(1055);
    GameStatus::setUnlockedLevel(2, true);
    GameSaveController::SaveGame(engine());
    GameController::goToScene(engine(), "Upgrades");
    frames(2);
    EXPECT_EQ(note(), "Progress cannot be saved now (read-only)") << "told on the next screen too";
    EXPECT_EQ(GameStatus::getMoneyAmount(), 1832) << "the game plays on";

    faults.setMode(Mode::Healthy);  // the folder can be written again
    // Nothing changed since the failed save, yet this one must write the money and the third level
    // unlocked before it.
    GameSaveController::SaveGame(engine());
    frames(1);
    EXPECT_EQ(note(), "") << "the note goes once a save went through";
    EXPECT_EQ(onDisk()->getInt(GameSaveController::moneyAmountKey), 1832);
    EXPECT_EQ(onDisk()->getInt("unlockedLevels2"), 1);

    faults.setMode(Mode::Full);  // the disk fills during play
    GameStatus::addMoneyAmount(300);
    GameSaveController::SaveGame(engine());
    frames(1);
    EXPECT_EQ(note(), "Progress cannot be saved now (disk full)");
    faults.setMode(Mode::Healthy);
    GameSaveController::SaveShownHints(engine());  // the next save, whichever it is, carries the rest
    frames(1);
    EXPECT_EQ(note(), "");
    // 1832 + 300 = 2132, though the save that went through was only asked for the hints.
    EXPECT_EQ(onDisk()->getInt(GameSaveController::moneyAmountKey), 2132);
    runner.reset();  // before the file layer under its store goes
}

TEST_F(SaveTroubleOnScreen, ASaveFromANewerVersionIsPlayedOnAndSaysItIsNotWritten) {
    seed([](KeyValueStore& store) { store.setInt(GameSaveController::moneyAmountKey, 4000); });
    {
        // The version is raised over a separate connection, closed before the game starts and
        // opens the same file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data / "save.db").string().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA user_version = 999", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    start("TitleScene");
    frames(1);
    EXPECT_EQ(GameStatus::getMoneyAmount(), 4000);
    EXPECT_EQ(note(), "Progress cannot be saved now (newer version)");
    GameStatus::addMoneyAmount(10);
    GameSaveController::SaveGame(engine());
    // Ending the run first makes the check below cover anything written at teardown too; the 10
    // added must not reach the disk.
    runner.reset();
    EXPECT_EQ(onDisk()->getInt(GameSaveController::moneyAmountKey), 4000);
}

TEST_F(SaveTroubleOnScreen, AHealthySaveShowsNoNote) {
    start("TitleScene");
    frames(2);
    EXPECT_EQ(engine().findObject(SaveTroubleNote::OBJECT_NAME), nullptr);
}

}  // namespace
}  // namespace zeplara::testing
