/*
 * Keeps unsent opinions as rows of feedback_outbox, through a database handle that the caller
 * opens and whose table must already exist. Storing first makes room, then inserts a row stamped
 * with the current time.
 */
#include "platform/services/FeedbackOutbox.h"

#include <ctime>

#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/services/FeedbackClient.h"
#include "platform/services/SqliteStatement.h"

namespace zeplara {

std::string FeedbackClient::formatDate(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    // Local time to the minute with no zone: 16 characters for a four-digit year, so the buffer
    // has room.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

bool storeOpinion(sqlite3* db, const std::string& id, const std::string& message) {
    if (db == nullptr) {
        Log::warning("feedback: there is no outbox, so the opinion is dropped");
        return false;
    }
    SqliteStatement count(db, "SELECT count(*) FROM feedback_outbox");
    // At the limit one row goes and one comes, so the count holds steady. SQLite normally numbers
    // a new row above the largest rowid, so the smallest is the oldest.
    if (count.step() && count.columnInt(0) >= FeedbackClient::MAX_OUTBOX_ENTRIES) {
        std::string error;
        execSqlite(db, "DELETE FROM feedback_outbox WHERE rowid = (SELECT min(rowid) FROM feedback_outbox)", error);
        Log::warning("feedback: the outbox is full; the oldest unsent opinion was dropped");
    }
    SqliteStatement insert(db, "INSERT INTO feedback_outbox (id, date, message) VALUES (?1, ?2, ?3)");
    insert.bind(1, id);
    insert.bind(2, FeedbackClient::formatDate(std::time(nullptr)));
    // The database refuses a document that is not UTF-8, which would leave it stuck in the outbox.
    insert.bind(3, validUtf8(message));
    // An id already in the table breaks its primary key and fails here, leaving the earlier row
    // untouched.
    insert.step();
    if (insert.failed()) {
        Log::warning("feedback: the opinion could not be stored (" + insert.error() + ")");
        return false;
    }
    return true;
}

int countPendingOpinions(sqlite3* db) {
    if (db == nullptr) return 0;
    SqliteStatement count(db, "SELECT count(*) FROM feedback_outbox");
    // A query that fails also reads as 0, just like an empty outbox.
    return count.step() ? static_cast<int>(count.columnInt(0)) : 0;
}

}  // namespace zeplara
