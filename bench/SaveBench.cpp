/*
 * Measures the game's save and load against plain SQLite doing a comparable job, and reports each
 * as the game's median time over SQLite's, so a higher figure means a slower game. Both sides work
 * on new database files in a scratch folder and take turns within each round, so a slow spell of
 * the machine tends to fall on both.
 */
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchRegistry.h"
#include "platform/core/Engine.h"
#include "platform/services/KeyValueStore.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"

namespace zeplara::bench {
namespace {

constexpr int ROUNDS = 200;
constexpr int KEYS = 100;

// The process id in the folder's name keeps simultaneous runs apart. SQLite's -wal and -shm
// companions go along with the database, since a leftover log must not be paired with a new file.
// Removing a file that is not there is no error.
std::filesystem::path scratch(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("zeplara-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / name);
    std::filesystem::remove(folder / (name + "-wal"));
    std::filesystem::remove(folder / (name + "-shm"));
    return folder / name;
}

// The same work with SQLite alone: one transaction of 100 rows, WAL and synchronous FULL.
class BareDatabase {
public:
    explicit BareDatabase(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                          "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value);",
                     nullptr, nullptr, nullptr);
        // The key is the primary key, so from the second round on each write replaces a row and
        // the table stays at 100 rows.
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", -1, &upsert_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &select_, nullptr);
        for (int i = 0; i < KEYS; ++i) keys_.push_back("key" + std::to_string(i));
    }
    // Statements are finalised first: sqlite3_close refuses to close a connection that still has
    // some open.
    ~BareDatabase() {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    void write(int round) {
        // One transaction around all the rows means one commit to sync instead of 100. IMMEDIATE
        // takes the write lock at the start.
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < KEYS; ++i) {
            // SQLITE_STATIC tells SQLite not to copy the text, so the string must stay put while
            // bound; keys_ is not changed after the constructor.
            sqlite3_bind_text(upsert_, 1, keys_[static_cast<size_t>(i)].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 2, round + i);
            sqlite3_step(upsert_);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(upsert_);
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    long long read() {
        long long sum = 0;
        for (int i = 0; i < KEYS; ++i) {
            sqlite3_bind_text(select_, 1, keys_[static_cast<size_t>(i)].c_str(), -1, SQLITE_STATIC);
            // The column is read before the reset, which ends the row. After write(0) the values
            // are 0 to 99, so one read returns 4950.
            if (sqlite3_step(select_) == SQLITE_ROW) sum += sqlite3_column_int(select_, 0);
            sqlite3_reset(select_);
        }
        return sum;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    std::vector<std::string> keys_;
};

struct SaveSetup {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(ZEPLARA_CONTENT_DIR);
    std::unique_ptr<KeyValueStore> store = std::make_unique<KeyValueStore>(scratch("save.db"));
    BareDatabase bare{scratch("bare.db")};
    SaveSetup() {
        // The engine gets a plain pointer, and this struct keeps ownership of the store. Members
        // are built before this body runs, so both databases are already open.
        engine->setService<KeyValueStore>(store.get());
        GameSaveController::LoadGame(*engine);
    }
};

double saveGameRatio() {
    SaveSetup setup;
    std::vector<double> game, bare;
    for (int round = 0; round < ROUNDS; ++round) {
        // A new amount each round, set outside the clock, gives every save a state that differs
        // from the last.
        GameStatus::setMoneyAmount(round);
        game.push_back(microsecondsOf([&] { GameSaveController::SaveGame(*setup.engine); }));
        bare.push_back(microsecondsOf([&] { setup.bare.write(round); }));
    }
    const TimingSummary g = summarise(game), b = summarise(bare);
    std::printf("save_game: SaveGame median %.1f us p99 %.1f us; bare SQLite median %.1f us p99 %.1f us\n", g.median,
                g.p99, b.median, b.p99);
    return g.median / b.median;
}

double loadGameRatio() {
    SaveSetup setup;
    // Both sides are filled once before the clock starts, so the reads have rows to find.
    GameSaveController::SaveGame(*setup.engine);
    setup.bare.write(0);
    std::vector<double> game, bare;
    // The sum is printed in the end, so the compiler cannot drop the reads as unused.
    long long sink = 0;
    for (int round = 0; round < ROUNDS * 5; ++round) {
        game.push_back(microsecondsOf([&] { GameSaveController::LoadGame(*setup.engine); }));
        bare.push_back(microsecondsOf([&] { sink += setup.bare.read(); }));
    }
    const TimingSummary g = summarise(game), b = summarise(bare);
    std::printf("load_game: LoadGame median %.1f us p99 %.1f us; bare SQLite median %.1f us p99 %.1f us (%lld)\n",
                g.median, g.p99, b.median, b.p99, sink % 10);
    return g.median / b.median;
}

const RatioReport saveGame("save_game", saveGameRatio);
const RatioReport loadGame("load_game", loadGameRatio);

}  // namespace
}  // namespace zeplara::bench
