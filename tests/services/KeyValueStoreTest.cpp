#include "platform/services/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <random>

#include "platform/base/Log.h"
#include "services/ServicesTestSupport.h"
#include "support/FaultVfs.h"

namespace zeplara {
namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setStderrEnabled(false);
        Log::takeCaptured();
    }
    void TearDown() override { Log::setStderrEnabled(true); }

    std::filesystem::path saveFile() const { return dir.path() / "save.db"; }

    std::vector<std::filesystem::path> asideFiles() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("save.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    test::TempDir dir;
};

// Runs `body` on a store in a forked child that dies by SIGKILL right after it, with the store
// still open, as a crash would.
void inKilledChild(const std::filesystem::path& file, const std::function<void(KeyValueStore&)>& body) {
    ASSERT_TRUE(test::waitUntilSingleThreaded(std::chrono::seconds(15)));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        KeyValueStore store(file);
        body(store);
        ::raise(SIGKILL);
        ::_exit(0);  // Not reached.
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

TEST_F(KeyValueStoreTest, MissingKeysReadAsZeroValues) {
    KeyValueStore store(saveFile());
    EXPECT_FALSE(store.hasKey("moneyAmount"));
    EXPECT_EQ(store.getInt("moneyAmount"), 0);
    EXPECT_EQ(store.getFloat("gameVolume"), 0.0f);
    EXPECT_EQ(store.getString("lastLoadedScene"), "");
}

TEST_F(KeyValueStoreTest, ValuesRoundTripThroughTheFile) {
    // Awkward keys and values prove that both go through bound parameters.
    const std::string quoteKey = "it's'); DROP TABLE kv; --";
    const std::string text = "Level_1 \"quoted\" ' \n\tzażółć 🎈";
    {
        KeyValueStore store(saveFile());
        store.setInt("moneyAmount", 5000);
        store.setInt("negative", -2147483647 - 1);
        store.setFloat("gameVolume", 0.7f);
        store.setFloat("gameSpeed", 1.0f);
        store.setString("lastLoadedScene", text);
        store.setString("empty", "");
        store.setInt(quoteKey, 7);
        EXPECT_EQ(store.getInt("moneyAmount"), 5000);  // Pending writes are readable.
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore store(saveFile());
    EXPECT_EQ(store.getInt("moneyAmount"), 5000);
    EXPECT_EQ(store.getInt("negative"), -2147483647 - 1);
    EXPECT_EQ(store.getFloat("gameVolume"), 0.7f);
    EXPECT_EQ(store.getFloat("gameSpeed"), 1.0f);
    EXPECT_EQ(store.getString("lastLoadedScene"), text);
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getInt(quoteKey), 7);
    EXPECT_TRUE(store.hasKey("moneyAmount"));
}

TEST_F(KeyValueStoreTest, AKeyHoldsOneTypeAndReadsAsANumberTheWaySQLiteCastsIt) {
    KeyValueStore store(saveFile());
    store.setInt("gameSpeed", 2);
    store.setFloat("gameSpeed", 1.5f);  // Replaces the integer.
    EXPECT_EQ(store.getFloat("gameSpeed"), 1.5f);
    EXPECT_EQ(store.getInt("gameSpeed"), 1) << "a real is cut towards zero";
    EXPECT_EQ(store.getString("gameSpeed"), "") << "a number is no text";
    store.setInt("gameVolume", 1);
    EXPECT_EQ(store.getFloat("gameVolume"), 1.0f);

    const struct {
        const char* text;
        int integer;
        double real;
        bool number;
    } texts[] = {
        {"777", 777, 777.0, true},       {" -12 ", -12, -12.0, true},  {"3.75", 3, 3.75, true},
        {"1e3", 1, 1000.0, true},        {"12abc", 12, 12.0, false},   {"abc", 0, 0.0, false},
        {"", 0, 0.0, false},             {".5", 0, 0.5, true},          {"+", 0, 0.0, false},
        {"inf", 0, 0.0, false},          {"0x10", 0, 0.0, false},
        {"99999999999", 2147483647, 99999999999.0, true},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(std::string("\"") + t.text + "\"");
        store.setString("moneyAmount", t.text);
        EXPECT_EQ(store.getInt("moneyAmount"), t.integer);
        EXPECT_DOUBLE_EQ(store.getDouble("moneyAmount"), t.real);
        EXPECT_EQ(store.holdsNumber("moneyAmount"), t.number);
        EXPECT_EQ(store.getString("moneyAmount"), t.text);
        // SQLite's own reading of the same text.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        sqlite3_stmt* cast = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT CAST(?1 AS INTEGER), CAST(?1 AS REAL)", -1, &cast, nullptr), SQLITE_OK);
        sqlite3_bind_text(cast, 1, t.text, -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(cast), SQLITE_ROW);
        EXPECT_EQ(std::clamp<long long>(sqlite3_column_int64(cast, 0), INT_MIN, INT_MAX), t.integer);
        EXPECT_DOUBLE_EQ(sqlite3_column_double(cast, 1), t.real);
        sqlite3_finalize(cast);
        sqlite3_close(db);
    }
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheStoreOnceFlushed) {
    {
        KeyValueStore store(saveFile());
        store.setInt("moneyAmount", 10);
        store.setInt("unlockedLevels0", 1);
        ASSERT_TRUE(store.flush());
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("moneyAmount"));
        store.setInt("afterDelete", 3);  // A write after the delete survives it.
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore store(saveFile());
    EXPECT_FALSE(store.hasKey("moneyAmount"));
    EXPECT_FALSE(store.hasKey("unlockedLevels0"));
    EXPECT_EQ(store.getInt("afterDelete"), 3);
}

TEST_F(KeyValueStoreTest, FlushedValuesSurviveAKilledProcessAndUnflushedOnesDoNot) {
    inKilledChild(saveFile(), [](KeyValueStore& store) {
        store.setInt("moneyAmount", 1200);
        store.setString("lastLoadedScene", "SelectLevel");
        store.flush();
        store.setInt("moneyAmount", 99999);  // Never flushed: the crash must lose it.
        store.setInt("unflushedOnly", 1);
    });
    KeyValueStore store(saveFile());
    EXPECT_EQ(store.getInt("moneyAmount"), 1200);
    EXPECT_EQ(store.getString("lastLoadedScene"), "SelectLevel");
    EXPECT_FALSE(store.hasKey("unflushedOnly"));
}

TEST_F(KeyValueStoreTest, AnUnflushedWriteGoesOutWithTheNextFlushByAnyone) {
    inKilledChild(saveFile(), [](KeyValueStore& store) {
        store.setInt("tutorialWasPlayed", 1);  // Written without a flush...
        store.setInt("moneyAmount", 40);
        store.flush();                          // ...and carried by someone else's flush.
    });
    KeyValueStore store(saveFile());
    EXPECT_EQ(store.getInt("tutorialWasPlayed"), 1);
    EXPECT_EQ(store.getInt("moneyAmount"), 40);
}

TEST_F(KeyValueStoreTest, CloseAndDestructionFlush) {
    {
        KeyValueStore store(saveFile());
        store.setInt("moneyAmount", 5);
        store.close();
        store.close();  // Twice is harmless.
    }
    {
        KeyValueStore store(saveFile());
        EXPECT_EQ(store.getInt("moneyAmount"), 5);
        store.setInt("moneyAmount", 6);
    }
    KeyValueStore store(saveFile());
    EXPECT_EQ(store.getInt("moneyAmount"), 6);
}

struct UnreadableSave {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

std::filesystem::path withSuffixForTest(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

void runSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

const UnreadableSave UNREADABLE_SAVES[] = {
    {"random bytes",
     [](const std::filesystem::path& file) {
         std::mt19937 random(42);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
         writeBytes(file, bytes);
     }},
    {"a text file", [](const std::filesystem::path& file) { writeBytes(file, "moneyAmount=5000\n"); }},
    {"another program's database",
     [](const std::filesystem::path& file) {
         runSql(file, "CREATE TABLE players (name TEXT, score INTEGER);"
                      "INSERT INTO players VALUES ('x', 1);");
     }},
    {"a save with a broken table",
     [](const std::filesystem::path& file) {
         { KeyValueStore(file).setInt("moneyAmount", 5); }
         runSql(file, "DROP TABLE kv; CREATE TABLE kv (name TEXT);");
     }},
    {"a save in another journal mode with a broken table",
     [](const std::filesystem::path& file) {
         // Readable up to its table, so only the last look rejects it: nothing may change before.
         runSql(file, "PRAGMA application_id = 1515211858; PRAGMA journal_mode = DELETE;"
                      "CREATE TABLE kv (name TEXT);");
     }},
    {"a save cut short",
     [](const std::filesystem::path& file) {
         {
             KeyValueStore store(file);
             for (int i = 0; i < 2000; ++i) store.setString("key" + std::to_string(i), std::string(100, 'x'));
         }
         runSql(file, "PRAGMA wal_checkpoint(TRUNCATE);");
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
     }},
};

TEST_F(KeyValueStoreTest, AnUnreadableSaveIsMovedAsideAndTheStoreStartsEmpty) {
    for (const auto& save : UNREADABLE_SAVES) {
        SCOPED_TRACE(save.name);
        test::TempDir caseDir;
        const auto file = caseDir.path() / "save.db";
        save.make(file);
        const std::string original = test::readFile(file);
        Log::takeCaptured();
        {
            KeyValueStore store(file);
            EXPECT_EQ(store.databasePath(), file);
            EXPECT_FALSE(store.hasKey("moneyAmount"));
            store.setInt("moneyAmount", 7);
            EXPECT_TRUE(store.flush());
        }
        const std::string log = Log::takeCaptured();
        EXPECT_NE(log.find("[warning] save store:"), std::string::npos) << log;
        EXPECT_NE(log.find("moved the unreadable save"), std::string::npos) << log;

        int asideCount = 0;
        for (const auto& entry : std::filesystem::directory_iterator(caseDir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("save.db.corrupt-", 0) != 0 || name.ends_with("-wal")) continue;
            ++asideCount;
            // Dated as YYYYMMDD-HHMMSS; the bytes are kept as they were.
            EXPECT_EQ(name.size(), std::string("save.db.corrupt-20261223-165000").size()) << name;
            EXPECT_EQ(test::readFile(entry.path()), original);
        }
        EXPECT_EQ(asideCount, 1);
        KeyValueStore reopened(file);  // The fresh file is a proper save now.
        EXPECT_EQ(reopened.getInt("moneyAmount"), 7);
        EXPECT_EQ(Log::takeCaptured().find("[warning]"), std::string::npos);
    }
}

TEST_F(KeyValueStoreTest, AnEmptyFileIsAFirstRunNotACorruptSave) {
    writeBytes(saveFile(), "");
    KeyValueStore store(saveFile());
    EXPECT_FALSE(store.hasKey("moneyAmount"));
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(Log::takeCaptured().find("[warning]"), std::string::npos);
}

TEST_F(KeyValueStoreTest, ASecondUnreadableSaveInTheSameSecondGetsItsOwnName) {
    for (int i = 0; i < 2; ++i) {
        writeBytes(saveFile(), "not a database " + std::to_string(i));
        KeyValueStore store(saveFile());
    }
    EXPECT_EQ(asideFiles().size(), 2u);
}

TEST_F(KeyValueStoreTest, ASaveLockedByAnotherProgramIsLeftAloneNotMovedAside) {
    {
        KeyValueStore store(saveFile());
        store.setInt("moneyAmount", 900);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(saveFile().string().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        KeyValueStore store(saveFile());  // Waits out the busy time-out, then gives up on the file.
        EXPECT_TRUE(store.databasePath().empty());
        EXPECT_FALSE(store.hasKey("moneyAmount"));
        store.setInt("moneyAmount", 1);  // This run's saves stay in memory...
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_NE(Log::takeCaptured().find("[error] save store: cannot use"), std::string::npos);
    KeyValueStore store(saveFile());
    EXPECT_EQ(store.getInt("moneyAmount"), 900);  // ...and the file is as it was.
}

TEST_F(KeyValueStoreTest, AFolderThatCannotHoldTheSaveFallsBackToMemory) {
    // A path below a regular file can never be created.
    writeBytes(dir.path() / "blocker", "x");
    KeyValueStore store(dir.path() / "blocker" / "save.db");
    EXPECT_TRUE(store.databasePath().empty());
    store.setInt("moneyAmount", 3);
    EXPECT_FALSE(store.flush()) << "nothing reached a file";
    EXPECT_EQ(store.getInt("moneyAmount"), 3);
    EXPECT_EQ(store.saveTrouble(), "unavailable");
    EXPECT_NE(Log::takeCaptured().find("save store:"), std::string::npos);
}

TEST_F(KeyValueStoreTest, ExtraSchemaLivesInTheSameFileAndSurvivesDeleteAll) {
    {
        KeyValueStore store(saveFile());
        ASSERT_TRUE(store.applySchema("CREATE TABLE IF NOT EXISTS extra (id TEXT PRIMARY KEY)"));
        ASSERT_TRUE(store.applySchema("INSERT INTO extra VALUES ('a')"));
        EXPECT_FALSE(store.applySchema("THIS IS NOT SQL"));
        store.deleteAll();
    }
    KeyValueStore store(saveFile());  // Still recognised as a save with the extra table in it.
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(store.applySchema("CREATE TABLE IF NOT EXISTS extra (id TEXT PRIMARY KEY)"));
    EXPECT_FALSE(store.applySchema("INSERT INTO extra VALUES ('a')"));  // Row kept: unique clash.
}

// Kills the process just before its `killAt`-th commit, as a crash there would.
int commitsLeft = 0;
int dieBeforeCommit(void*) {
    if (--commitsLeft == 0) ::_exit(0);
    return 0;
}
int hookEveryConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, &dieBeforeCommit, nullptr);
    return SQLITE_OK;
}

TEST_F(KeyValueStoreTest, AKillDuringTheFirstStartLeavesNoSaveOrAWholeOne) {
    for (int killAt = 1; killAt <= 3; ++killAt) {
        SCOPED_TRACE("killed before commit " + std::to_string(killAt));
        test::TempDir caseDir;
        const auto file = caseDir.path() / "save.db";
        ASSERT_TRUE(test::waitUntilSingleThreaded(std::chrono::seconds(15)));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            commitsLeft = killAt;
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(&hookEveryConnection));
            KeyValueStore store(file);
            store.setInt("moneyAmount", 1);
            store.flush();
            ::_exit(3);  // Only when no commit was left to die at.
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the first start made fewer commits";

        Log::takeCaptured();
        {
            KeyValueStore store(file);
            EXPECT_EQ(store.databasePath(), file);
            store.setInt("moneyAmount", 2);
        }
        EXPECT_EQ(Log::takeCaptured().find("[warning]"), std::string::npos);
        for (const auto& entry : std::filesystem::directory_iterator(caseDir.path())) {
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
        }
        EXPECT_EQ(KeyValueStore(file).getInt("moneyAmount"), 2);
    }
}

struct StrayJournal {
    const char* name;
    // Makes a database at `file` and leaves beside it, at `stray`, a copy of its journal holding
    // commits its database file does not have yet.
    std::function<void(const std::filesystem::path& file, const std::filesystem::path& stray)> make;
    // Whether the good save was made before the stamp of its journal was kept.
    bool unstamped;
};

void copyJournal(const std::filesystem::path& file, const std::filesystem::path& stray) {
    ASSERT_GT(std::filesystem::file_size(withSuffixForTest(file, "-wal")), 32u);
    std::filesystem::copy_file(withSuffixForTest(file, "-wal"), stray);
}

void anotherSave(const std::filesystem::path& file, const std::filesystem::path& stray) {
    KeyValueStore other(file);
    other.setInt("moneyAmount", 1);
    other.setString("lastLoadedScene", "Level_9");
    for (int i = 0; i < 50; ++i) other.setString("other" + std::to_string(i), std::string(200, 'o'));
    ASSERT_TRUE(other.flush());
    copyJournal(file, stray);  // Before its close moves the commits into the file.
}

void anotherProgram(const std::filesystem::path& file, const std::filesystem::path& stray) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                     "CREATE TABLE players (name TEXT, score INTEGER); INSERT INTO players VALUES ('x', 1);",
                 nullptr, nullptr, nullptr);
    copyJournal(file, stray);
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, AStrayJournalBesideAGoodSaveNeverCostsTheSave) {
    const StrayJournal strays[] = {
        {"another Zeplara save's", &anotherSave, false},
        {"another program's", &anotherProgram, false},
        {"another program's, beside a save without a stamp", &anotherProgram, true},
    };
    for (const StrayJournal& stray : strays) {
        SCOPED_TRACE(stray.name);
        test::TempDir caseDir;
        const auto file = caseDir.path() / "save.db";
        {
            KeyValueStore good(file);
            good.setInt("moneyAmount", 5000);
            good.setInt("unlockedLevels2", 1);
            good.setString("lastLoadedScene", "SelectLevel");
        }
        if (stray.unstamped) std::filesystem::remove(withSuffixForTest(file, "-wal-owner"));
        const auto journal = caseDir.path() / "journal";
        {
            test::TempDir otherDir;
            stray.make(otherDir.path() / "other.db", journal);
        }
        std::filesystem::copy_file(journal, withSuffixForTest(file, "-wal"));
        Log::takeCaptured();
        {
            KeyValueStore store(file);
            EXPECT_EQ(store.databasePath(), file);
            EXPECT_EQ(store.getInt("moneyAmount"), 5000);
            EXPECT_EQ(store.getInt("unlockedLevels2"), 1);
            EXPECT_EQ(store.getString("lastLoadedScene"), "SelectLevel");
            EXPECT_FALSE(store.hasKey("other0"));
            store.setInt("moneyAmount", 5100);
        }
        const std::string log = Log::takeCaptured();
        EXPECT_NE(log.find("journal"), std::string::npos) << log;
        int foreign = 0;
        for (const auto& entry : std::filesystem::directory_iterator(caseDir.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
            if (name.rfind("save.db-wal.foreign-", 0) == 0) {
                ++foreign;
                EXPECT_EQ(test::readFile(entry.path()), test::readFile(journal));  // kept as it came
            }
        }
        EXPECT_EQ(foreign, 1);
        EXPECT_EQ(KeyValueStore(file).getInt("moneyAmount"), 5100);
    }
}

TEST_F(KeyValueStoreTest, TheSavesOwnJournalLeftByACrashIsStillMergedAfterARestart) {
    // Two crashed runs in a row: the second's journal must be recognised as well as the first's.
    for (int run = 1; run <= 2; ++run) {
        inKilledChild(saveFile(), [run](KeyValueStore& store) {
            store.setInt("moneyAmount", 100 * run);
            store.flush();
        });
        ASSERT_TRUE(std::filesystem::exists(withSuffixForTest(saveFile(), "-wal")));
    }
    KeyValueStore store(saveFile());
    EXPECT_EQ(store.getInt("moneyAmount"), 200);
    EXPECT_EQ(Log::takeCaptured().find("[warning]"), std::string::npos);
}

}  // namespace
}  // namespace zeplara

namespace zeplara {
namespace {

using Mode = test::FaultVfs::Mode;

// A player's save: $777 and two levels.
void makeGoodSave(const std::filesystem::path& file) {
    KeyValueStore store(file);
    store.setInt("moneyAmount", 777);
    store.setInt("unlockedLevels0", 1);
    store.setInt("unlockedLevels1", 1);
}

TEST_F(KeyValueStoreTest, ASaveThatCannotBeWrittenIsStillReadAndEveryFlushTriesAgain) {
    const struct {
        const char* name;
        Mode fault;
        bool atStart;  // the fault is there when the game starts, or comes during play
        const char* word;
    } cases[] = {
        {"read-only folder", Mode::ReadOnly, true, "read-only"},
        {"full disk", Mode::Full, true, "disk full"},
        {"disk filling during play", Mode::Full, false, "disk full"},
        {"folder made read-only during play", Mode::ReadOnly, false, "read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir caseDir;
        const auto file = caseDir.path() / "save.db";
        makeGoodSave(file);
        {
            test::FaultVfs faults;
            if (c.atStart) faults.setMode(c.fault);
            KeyValueStore store(file);
            EXPECT_EQ(store.getInt("moneyAmount"), 777) << "the save is read";
            EXPECT_EQ(store.getInt("unlockedLevels1"), 1);
            EXPECT_EQ(store.saveTrouble(), c.atStart ? c.word : "");
            faults.setMode(c.fault);
            store.setInt("moneyAmount", 1832);
            store.setInt("unlockedLevels2", 1);
            EXPECT_FALSE(store.flush());
            EXPECT_EQ(store.saveTrouble(), c.word);
            EXPECT_EQ(store.getInt("moneyAmount"), 1832) << "the game plays on with its progress";
            EXPECT_EQ(KeyValueStore(file).getInt("moneyAmount"), 777) << "nothing half-written";
            EXPECT_FALSE(store.flush()) << "still refused";
            faults.setMode(Mode::Healthy);  // space back, or the folder writable again
            EXPECT_TRUE(store.flush()) << "the next save goes through";
            EXPECT_EQ(store.saveTrouble(), "");
        }
        KeyValueStore reopened(file);
        EXPECT_EQ(reopened.getInt("moneyAmount"), 1832);
        EXPECT_EQ(reopened.getInt("unlockedLevels2"), 1);
        for (const auto& entry : std::filesystem::directory_iterator(caseDir.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
            EXPECT_EQ(name.find("foreign"), std::string::npos) << name;
        }
    }
}

TEST_F(KeyValueStoreTest, AFirstRunOnAReadOnlyFolderPlaysFromNothingAndSavesOnceItCan) {
    test::FaultVfs faults;
    faults.setMode(Mode::ReadOnly);
    {
        KeyValueStore store(saveFile());
        EXPECT_FALSE(store.hasKey("moneyAmount"));
        EXPECT_EQ(store.saveTrouble(), "read-only");
        store.setInt("moneyAmount", 40);
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(std::filesystem::exists(saveFile()));
        faults.setMode(Mode::Healthy);
        EXPECT_TRUE(store.flush());
    }
    EXPECT_EQ(KeyValueStore(saveFile()).getInt("moneyAmount"), 40);
}

TEST_F(KeyValueStoreTest, ASaveFromANewerVersionIsPlayedOnButNeverWritten) {
    makeGoodSave(saveFile());
    runSql(saveFile(), "PRAGMA user_version = 999");
    const std::string before = test::readFile(saveFile());
    {
        KeyValueStore store(saveFile());
        EXPECT_EQ(store.getInt("moneyAmount"), 777);
        EXPECT_EQ(store.saveTrouble(), "newer version");
        store.setInt("moneyAmount", 5000);
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.getInt("moneyAmount"), 5000);
    }
    EXPECT_NE(Log::takeCaptured().find("newer version"), std::string::npos);
    EXPECT_EQ(test::readFile(saveFile()), before) << "not a byte of the newer save changes";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(saveFile().string().c_str(), &db), SQLITE_OK);
    long long version = 0;
    sqlite3_exec(db, "PRAGMA user_version", [](void* out, int, char** values, char**) {
        *static_cast<long long*>(out) = std::atoll(values[0]);
        return 0;
    }, &version, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(version, 999);
}

// Leaves beside `file` a journal its stamp does not know holding one more commit, as an older
// game killed between starting its journal and stamping it left one: stock SQLite, killed.
void commitUnstampedAndDie(const std::filesystem::path& file, const char* sql) {
    ASSERT_TRUE(test::waitUntilSingleThreaded(std::chrono::seconds(15)));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE, "unix");
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0; PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        ::raise(SIGKILL);
        ::_exit(rc);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(KeyValueStoreTest, AnUnstampedJournalThatHoldsTheSavesOwnCommitsIsKept) {
    makeGoodSave(saveFile());
    commitUnstampedAndDie(saveFile(),
                          "UPDATE kv SET value = 2132 WHERE key = 'moneyAmount';"
                          "INSERT OR REPLACE INTO kv VALUES ('completedLevels0', 1);");
    const auto journal = withSuffixForTest(saveFile(), "-wal");
    ASSERT_GT(std::filesystem::file_size(journal), 32u);
    ASSERT_NE(test::readFile(withSuffixForTest(saveFile(), "-wal-owner")), "");
    Log::takeCaptured();
    {
        KeyValueStore store(saveFile());
        EXPECT_EQ(store.getInt("moneyAmount"), 2132) << "the committed win";
        EXPECT_EQ(store.getInt("completedLevels0"), 1);
    }
    EXPECT_EQ(Log::takeCaptured().find("another database's journal"), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find("foreign"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(KeyValueStore(saveFile()).getInt("moneyAmount"), 2132);
}

// The files of a save as a crashed run left them: $500 in the file, a stamped journal holding the
// commit of $777 that the next start's checkpoint moves into the file.
void makeSaveWithPendingJournal(const std::filesystem::path& file) {
    {
        KeyValueStore store(file);
        store.setInt("moneyAmount", 500);
        store.setInt("unlockedLevels0", 1);
    }
    inKilledChild(file, [](KeyValueStore& store) {
        store.setInt("moneyAmount", 777);
        store.flush();
    });
}

void copySaveFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const char* suffix : {"", "-wal", "-wal-owner"}) {
        const auto source = withSuffixForTest(from, suffix);
        if (std::filesystem::exists(source)) std::filesystem::copy_file(source, withSuffixForTest(to, suffix));
    }
}

// One run of the game's life: start, a won level saved, quit; on a full disk whose space comes
// back after the first save failed, if asked. Says on `committed` when the win's save returned.
void playAWinAndQuit(const std::filesystem::path& file, test::FaultVfs& faults, bool fullAtStart, int committed) {
    if (fullAtStart) faults.setMode(test::FaultVfs::Mode::Full);
    KeyValueStore store(file);
    store.setInt("moneyAmount", 2132);
    store.setInt("completedLevels0", 1);
    if (fullAtStart) {
        store.flush();
        faults.setMode(test::FaultVfs::Mode::Healthy);
    }
    if (store.flush()) {
        const char yes = 'y';
        if (::write(committed, &yes, 1) != 1) ::_exit(4);
    }
    store.close();
}

TEST_F(KeyValueStoreTest, AKillAtAnyFileEventOfTheStoreNeverCostsACommittedSave) {
    test::TempDir templateDir;
    const auto original = templateDir.path() / "save.db";
    makeSaveWithPendingJournal(original);
    for (const bool fullAtStart : {false, true}) {
        SCOPED_TRACE(fullAtStart ? "a full disk whose space comes back" : "a healthy disk");
        long trials = 0;
        for (long killAt = 1;; ++killAt) {
            SCOPED_TRACE("killed before file event " + std::to_string(killAt));
            test::TempDir caseDir;
            const auto file = caseDir.path() / "save.db";
            copySaveFiles(original, file);
            int channel[2];
            ASSERT_EQ(::pipe(channel), 0);
            ASSERT_TRUE(test::waitUntilSingleThreaded(std::chrono::seconds(15)));
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(channel[0]);
                Log::setStderrEnabled(false);
                test::FaultVfs faults;
                faults.killAtEvent(killAt);
                playAWinAndQuit(file, faults, fullAtStart, channel[1]);
                ::_exit(0);  // Only when the run ended before that event.
            }
            ::close(channel[1]);
            char said = 0;
            const bool committed = ::read(channel[0], &said, 1) == 1;
            ::close(channel[0]);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

            Log::takeCaptured();
            {
                KeyValueStore store(file);
                const int money = store.getInt("moneyAmount");
                if (committed) {
                    EXPECT_EQ(money, 2132) << "the win's save had returned";
                } else {
                    EXPECT_TRUE(money == 777 || money == 2132) << money;
                }
                EXPECT_EQ(store.getInt("completedLevels0"), money == 2132 ? 1 : 0) << "one save, whole or not at all";
                EXPECT_EQ(store.saveTrouble(), "");
            }
            const std::string log = Log::takeCaptured();
            EXPECT_EQ(log.find("another database"), std::string::npos) << log;
            EXPECT_EQ(log.find("unreadable"), std::string::npos) << log;
            for (const auto& entry : std::filesystem::directory_iterator(caseDir.path())) {
                const std::string name = entry.path().filename().string();
                EXPECT_EQ(name.find("foreign"), std::string::npos) << name;
                EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
            }
            ++trials;
            if (WIFEXITED(status)) break;
            if (::testing::Test::HasFailure()) break;
        }
        EXPECT_GT(trials, 20) << "the run makes its file events";
    }
}

}  // namespace
}  // namespace zeplara
