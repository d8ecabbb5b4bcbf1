#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/SqliteStatement.h"

namespace zeplara {

// The game's persistent key-value store: integers, floats and strings under string keys, in one
// SQLite file. Writes wait in memory (reads see them) until flush() commits all of them in one
// transaction, so a crash leaves either a whole save or none of it. Main thread only.
class KeyValueStore final {
public:
    // Opens (or creates) the store at `file`, creating its folder. A file that cannot be read as
    // this store (corrupt, not a database, another schema) is moved aside under a dated name,
    // reported in the log, and the store starts empty; if no file can be used at all, the store
    // lives in memory only for this run. Never throws for a bad file. The file is only read
    // until it is known to be a save. A journal (-wal) left beside it by another database is
    // moved aside and the save kept: its runs stamp their journal's salts in `<file>-wal-owner`.
    explicit KeyValueStore(std::filesystem::path file);
    // Flushes and closes (see close()).
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // True if the key holds a value of any type, pending writes included.
    bool hasKey(const std::string& key) const;
    // The key's number as an integer (a real cut towards zero, a text read as SQLite's CAST reads
    // it: "777" is 777), or 0 when it is missing or holds nothing that reads as a number.
    int getInt(const std::string& key) const;
    // The key's number as a float (a text read as SQLite's CAST reads it), or 0.0 as getInt.
    float getFloat(const std::string& key) const;
    // The key's number in full, as getFloat reads it but without rounding to a float or an int.
    double getDouble(const std::string& key) const;
    // True if the key holds a number, or a text that is a number and nothing else (" 777 ").
    bool holdsNumber(const std::string& key) const;
    // The key's value as it would be shown in a log line, quoted when it is text.
    std::string describe(const std::string& key) const;
    // The key's string, or "" when it is missing or holds another type.
    std::string getString(const std::string& key) const;

    // Sets the key (replacing a value of any type); pending until the next flush.
    void setInt(const std::string& key, int value);
    // Sets the key (replacing a value of any type); pending until the next flush.
    void setFloat(const std::string& key, float value);
    // Sets the key (replacing a value of any type); pending until the next flush.
    void setString(const std::string& key, const std::string& value);
    // Removes every key; pending until the next flush like any other write.
    void deleteAll();

    // Commits every pending write in one transaction. Returns false (and keeps the writes
    // pending for the next flush) if the database refuses; the failure is logged.
    bool flush();
    // Flushes and closes the database; later writes stay in memory only. Safe to call twice.
    void close();

    // Runs extra schema statements (CREATE TABLE IF NOT EXISTS ...) in the store's database, for
    // services that keep their own tables beside the keys. Returns false and logs on failure.
    bool applySchema(std::string_view sql);
    // The database file in use, or an empty path when the store lives in memory only.
    const std::filesystem::path& databasePath() const { return inUseFile_; }
    // True while every write so far has been committed.
    bool isFlushed() const { return dirtyKeys_.empty() && !pendingDeleteAll_; }

private:
    // A text with the numbers SQLite reads in it.
    struct Text {
        std::string text;
        long long integer = 0;
        double real = 0.0;
        bool numeric = false;
    };
    // A row the store never writes (NULL, a blob): there, but not readable as anything.
    struct Unreadable {};
    using Value = std::variant<long long, double, Text, Unreadable>;
    static Text textValue(std::string text);

    enum class OpenResult { Ready, Unreadable, Unavailable };

    static OpenResult classify(sqlite3* db);
    // Reads the file without changing it: a save (values loaded), a first run (`fresh`), or not;
    // `needsWriter` when SQLite must first recover a crashed transaction, which takes a writer.
    OpenResult inspect(const std::filesystem::path& file, bool& fresh, bool& needsWriter,
                       std::string& whyUnreadable);
    OpenResult openAndLoad(const std::filesystem::path& file, std::string& whyUnreadable);
    static void stampJournal(sqlite3* db, const std::filesystem::path& file);
    static void setAsideForeignJournal(const std::filesystem::path& file);
    static void moveJournalAside(const std::filesystem::path& file, const std::string& what);
    void moveAside(const std::filesystem::path& file);
    void openInMemory();
    void setValue(const std::string& key, Value value);
    const Value* find(const std::string& key) const;

    std::filesystem::path file_;
    std::filesystem::path inUseFile_;
    SqliteDatabase db_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirtyKeys_;
    bool pendingDeleteAll_ = false;
};

}  // namespace zeplara
