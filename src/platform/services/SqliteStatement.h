#pragma once

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zeplara {

// Closes a connection (finishing the WAL as the last one out).
struct SqliteCloser {
    void operator()(sqlite3* db) const;
};

// An open SQLite connection; closing it is the deleter's job.
using SqliteDatabase = std::unique_ptr<sqlite3, SqliteCloser>;

// Why an open failed: SQLite's extended code and the system's errno behind it.
struct SqliteFailure {
    int code = 0;
    int systemErrno = 0;
};

// Opens `path` (created if missing) with a busy time-out, or returns null with the reason.
// Read-only never creates nor changes the file (SQLite may still make its -shm beside it).
// Files go through the save's journal layer (SaveJournalVfs.h); ":memory:" stays in memory.
SqliteDatabase openSqlite(const std::string& path, std::string& error, bool readOnly = false,
                          SqliteFailure* failure = nullptr);
// Runs statements without parameters; returns false with SQLite's reason on failure.
bool execSqlite(sqlite3* db, std::string_view sql, std::string& error);

// One prepared statement whose parameters are always bound, never spliced into the text.
// Internal to the services; the game never sees SQLite.
class SqliteStatement final {
public:
    // Prepares `sql` on `db`; ok() tells whether it worked and error() why not.
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // True if the statement was prepared.
    bool ok() const { return statement_ != nullptr; }
    // Binds text to the 1-based parameter `index`.
    void bind(int index, std::string_view text);
    // Binds an integer to the 1-based parameter `index`.
    void bind(int index, long long number);
    // Binds a real to the 1-based parameter `index`.
    void bind(int index, double number);
    // Advances; returns true while a row is ready, false when done or failed (see failed()).
    bool step();
    // True if the last step() ended in an error rather than at the end of the rows.
    bool failed() const { return failed_; }
    // Clears the bindings and rewinds, for running the statement again.
    void reset();

    // The SQLite type code of column `index` in the current row.
    int columnType(int index) const;
    // Column `index` of the current row as text ("" for NULL).
    std::string columnText(int index) const;
    // Column `index` of the current row as an integer.
    long long columnInt(int index) const;
    // Column `index` of the current row as a real.
    double columnReal(int index) const;
    // SQLite's message for the last failure.
    std::string error() const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    bool failed_ = false;
};

}  // namespace zeplara
