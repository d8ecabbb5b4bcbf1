/*
 * Wraps SQLite's C interface for opening connections, running plain SQL and stepping through one
 * prepared statement. Opening and one-off SQL report a failure through an error string, while a
 * statement keeps it: a failed prepare leaves a null handle, step() turns that into failed(), and
 * error() reads the connection's message. A statement only borrows its connection. The usual order
 * is prepare, bind, step while rows come, read the columns between steps, and reset before binding
 * anew.
 */
#include "platform/services/SqliteStatement.h"

#include <sqlite3.h>

#include "platform/services/SaveJournalVfs.h"

namespace zeplara {
namespace {

// Long enough to ride out another connection's commit, short enough never to freeze a frame.
constexpr int BUSY_TIMEOUT_MS = 2000;

}  // namespace

// The v2 close tolerates statements not yet finalized: the connection then lingers until the last
// of them is gone.
void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

SqliteDatabase openSqlite(const std::string& path, std::string& error, bool readOnly, SqliteFailure* failure) {
    sqlite3* raw = nullptr;
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
    const char* vfs = path == ":memory:" ? nullptr : saveJournalVfsName();
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, vfs);
    // Owned before the result is checked, because SQLite usually hands back a handle even for a
    // failed open, and that handle must be closed too.
    SqliteDatabase db(raw);
    if (rc != SQLITE_OK) {
        error = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        if (failure != nullptr) {
            failure->code = raw != nullptr ? sqlite3_extended_errcode(raw) : rc;
            failure->systemErrno = raw != nullptr ? sqlite3_system_errno(raw) : 0;
        }
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), BUSY_TIMEOUT_MS);
    return db;
}

bool execSqlite(sqlite3* db, std::string_view sql, std::string& error) {
    char* message = nullptr;
    // sqlite3_exec needs a terminating zero, which a view does not promise.
    const std::string text(sql);
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may die right after this call.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

void SqliteStatement::bind(int index, long long number) {
    sqlite3_bind_int64(statement_, index, number);
}

void SqliteStatement::bind(int index, double number) {
    sqlite3_bind_double(statement_, index, number);
}

bool SqliteStatement::step() {
    if (statement_ == nullptr) {
        failed_ = true;
        return false;
    }
    const int rc = sqlite3_step(statement_);
    failed_ = rc != SQLITE_ROW && rc != SQLITE_DONE;
    return rc == SQLITE_ROW;
}

void SqliteStatement::reset() {
    // sqlite3_reset alone would keep the old bindings, hence the separate clearing.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    failed_ = false;
}

int SqliteStatement::columnType(int index) const { return sqlite3_column_type(statement_, index); }

std::string SqliteStatement::columnText(int index) const {
    const auto* text = sqlite3_column_text(statement_, index);
    if (text == nullptr) return {};
    // Asked after the text, since fetching the text may convert the value and change its byte
    // count.
    const int size = sqlite3_column_bytes(statement_, index);
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

long long SqliteStatement::columnInt(int index) const {
    return sqlite3_column_int64(statement_, index);
}

double SqliteStatement::columnReal(int index) const {
    return sqlite3_column_double(statement_, index);
}

std::string SqliteStatement::error() const { return sqlite3_errmsg(db_); }

}  // namespace zeplara
