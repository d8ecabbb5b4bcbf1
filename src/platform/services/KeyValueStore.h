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
    // reported in the log, and the store starts empty; a file that cannot be read now (locked,
    // unreachable) leaves the store in memory only for this run. Never throws for a bad file. The
    // file is only read until it is known to be a save. A save that is read but cannot be
    // written (read-only, disk full) is played on, and every flush tries to write it again; a
    // save from a newer version of the game is played on and never written (saveTrouble()).
    // A journal (-wal) left beside it by another database is moved aside and the save kept: its
    // runs stamp their journal's salts in `<file>-wal-owner` before the journal holds anything,
    // and a journal the stamp does not know is only called foreign when, laid over the save, it
    // does not give this very save (each save carries a token of its own in every commit).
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
    // pending for the next flush) if they did not reach the file; the failure is logged and
    // named by saveTrouble().
    bool flush();
    // Why this run's progress cannot be saved now, in a word ("read-only", "disk full", "newer
    // version", "locked", "unavailable"), or "" while saves reach the file.
    const std::string& saveTrouble() const { return trouble_; }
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
    // The same from the file's and its journal's bytes laid together in memory, for a save that
    // SQLite cannot open on a medium it may not write.
    OpenResult inspectImage(const std::filesystem::path& file, bool& fresh, std::string& whyUnreadable);
    OpenResult readSave(sqlite3* db, bool& fresh, bool& needsWriter, std::string& whyUnreadable);
    OpenResult openAndLoad(const std::filesystem::path& file, std::string& whyUnreadable);
    // Sets up the connection that writes the save read from `loadedFile_`; false (with
    // trouble_ set) when it cannot be written now.
    bool openWriter();
    void setTrouble(const std::string& word, const std::string& why);
    static void setAsideForeignJournal(const std::filesystem::path& file);
    static void moveJournalAside(const std::filesystem::path& file, const std::string& what);
    void moveAside(const std::filesystem::path& file);
    void openInMemory();
    void setValue(const std::string& key, Value value);
    // What the medium under the save needs beside SQLite, one file per machine
    // (KeyValueStoreDesktop.cpp, KeyValueStoreWeb.cpp): told of a write waiting for a flush, of
    // a commit that reached the file, and of the store going away.
    void mediumWritePending();
    void mediumCommitted();
    void mediumGoing();
    const Value* find(const std::string& key) const;

    std::filesystem::path file_;
    std::filesystem::path inUseFile_;
    SqliteDatabase db_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirtyKeys_;
    bool pendingDeleteAll_ = false;
    // The save whose values were read, while no writer could be set up for it yet.
    std::filesystem::path loadedFile_;
    bool loadedFresh_ = false;
    bool newerVersion_ = false;
    bool cannotOpen_ = false;  // the last look failed to open the file at all, not to read it
    std::string trouble_;
};

}  // namespace zeplara
