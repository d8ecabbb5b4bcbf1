#include "platform/services/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/services/SaveJournalVfs.h"

namespace zeplara {
namespace {

// Marks a database as a Zeplara save ("ZPLR"), so a foreign SQLite file is never taken for one.
constexpr int SAVE_APPLICATION_ID = 0x5A504C52;
constexpr int SAVE_SCHEMA_VERSION = 1;

std::string createSchema() {
    return "PRAGMA application_id = " + std::to_string(SAVE_APPLICATION_ID) +
           "; PRAGMA user_version = " + std::to_string(SAVE_SCHEMA_VERSION) +
           "; CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value);";
}

// A token of this very save, drawn once, and a count that every commit raises: so every commit
// in a journal carries the token of the save it was written for, and a journal laid over another
// save shows another token (or none). Older games ignore the table.
// Each start commits once, so a disk that cannot take a save is known before the first one.
constexpr const char* IDENTITY_SCHEMA =
    "CREATE TABLE IF NOT EXISTS save_identity (token TEXT NOT NULL, commits INTEGER NOT NULL DEFAULT 0);"
    "INSERT INTO save_identity (token) SELECT lower(hex(randomblob(16)))"
    " WHERE NOT EXISTS (SELECT 1 FROM save_identity);"
    "UPDATE save_identity SET commits = commits + 1;";
constexpr const char* COUNT_COMMIT = "UPDATE save_identity SET commits = commits + 1";

// The word the player is shown for why a save cannot be written now.
std::string troubleWord(int code, int systemErrno) {
    const int primary = code & 0xFF;
    if (primary == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT) return "disk full";
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH || systemErrno == EROFS ||
        systemErrno == EACCES || systemErrno == EPERM) {
        return "read-only";
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "locked";
    return "unavailable";
}

std::string troubleWord(sqlite3* db) {
    const int systemErrno = sqlite3_system_errno(db);
    return troubleWord(sqlite3_extended_errcode(db), systemErrno != 0 ? systemErrno : lastSaveWriteErrno());
}

bool readSingleInt(sqlite3* db, const char* sql, long long& out, std::string& error) {
    SqliteStatement statement(db, sql);
    if (!statement.ok()) {
        error = statement.error();
        return false;
    }
    if (!statement.step()) {
        error = statement.failed() ? statement.error() : "no result";
        return false;
    }
    out = statement.columnInt(0);
    return true;
}

std::string datedSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// Beside the save: the salts of the journal this save's runs write, to know a stray one by.
constexpr const char* JOURNAL_STAMP = "-wal-owner";

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text;
}

// A stored text for a log line: quoted, cut short, with no raw control bytes.
std::string quotedExcerpt(const std::string& text) {
    constexpr size_t MOST = 40;
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < MOST; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            static const char* const HEX = "0123456789abcdef";
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > MOST) out += "...";
    return out + "\"";
}


std::uint32_t bigEndian32(const std::string& bytes, size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// SQLite's journal checksum, carried on from (s0, s1) over `size` bytes (a multiple of 8).
void journalChecksum(const std::string& bytes, size_t at, size_t size, bool bigEndianWords, std::uint32_t& s0,
                     std::uint32_t& s1) {
    for (size_t i = at; i + 8 <= at + size; i += 8) {
        std::uint32_t x0 = 0;
        std::uint32_t x1 = 0;
        if (bigEndianWords) {
            x0 = bigEndian32(bytes, i);
            x1 = bigEndian32(bytes, i + 4);
        } else {
            std::memcpy(&x0, bytes.data() + i, 4);
            std::memcpy(&x1, bytes.data() + i + 4, 4);
        }
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

// Lays the committed frames of `journal` over the database image, as SQLite would read them.
void applyJournal(std::string& image, const std::string& journal) {
    constexpr size_t HEADER = 32;
    constexpr size_t FRAME_HEADER = 24;
    if (journal.size() < HEADER) return;
    const std::uint32_t magic = bigEndian32(journal, 0);
    if (magic != 0x377f0682 && magic != 0x377f0683) return;
    const bool bigEndianWords = (magic & 1) != 0;
    const size_t pageSize = bigEndian32(journal, 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return;
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    journalChecksum(journal, 0, 24, bigEndianWords, s0, s1);
    if (s0 != bigEndian32(journal, 24) || s1 != bigEndian32(journal, 28)) return;
    const std::uint32_t salt1 = bigEndian32(journal, 16);
    const std::uint32_t salt2 = bigEndian32(journal, 20);
    std::vector<std::pair<size_t, size_t>> pending;  // page number, offset of its content
    for (size_t at = HEADER; at + FRAME_HEADER + pageSize <= journal.size(); at += FRAME_HEADER + pageSize) {
        if (bigEndian32(journal, at + 8) != salt1 || bigEndian32(journal, at + 12) != salt2) break;
        journalChecksum(journal, at, 8, bigEndianWords, s0, s1);
        journalChecksum(journal, at + FRAME_HEADER, pageSize, bigEndianWords, s0, s1);
        if (s0 != bigEndian32(journal, at + 16) || s1 != bigEndian32(journal, at + 20)) break;
        const size_t page = bigEndian32(journal, at);
        if (page == 0) break;
        pending.emplace_back(page, at + FRAME_HEADER);
        const size_t pagesAfterCommit = bigEndian32(journal, at + 4);
        if (pagesAfterCommit == 0) continue;
        for (const auto& [number, content] : pending) {
            if (image.size() < number * pageSize) image.resize(number * pageSize, '\0');
            image.replace((number - 1) * pageSize, pageSize, journal, content, pageSize);
        }
        image.resize(pagesAfterCommit * pageSize, '\0');
        pending.clear();
    }
}

// What a database image says of itself: whether it is a sound Zeplara save, and its token.
struct SaveImage {
    bool save = false;
    std::string token;
};

SaveImage readSaveImage(std::string image) {
    SaveImage found;
    if (image.size() < 100) return found;
    // Memory holds no journal: read the image as a plain database.
    image[18] = 1;
    image[19] = 1;
    sqlite3* raw = nullptr;
    if (sqlite3_open(":memory:", &raw) != SQLITE_OK) {
        sqlite3_close(raw);
        return found;
    }
    SqliteDatabase db(raw);
    auto* bytes = reinterpret_cast<unsigned char*>(image.data());
    const auto size = static_cast<sqlite3_int64>(image.size());
    if (sqlite3_deserialize(db.get(), "main", bytes, size, size, SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        return found;
    }
    std::string error;
    long long applicationId = 0;
    long long rows = 0;
    if (!readSingleInt(db.get(), "PRAGMA application_id", applicationId, error) ||
        applicationId != SAVE_APPLICATION_ID) {
        return found;
    }
    {
        SqliteStatement check(db.get(), "PRAGMA quick_check");
        if (!check.ok() || !check.step() || check.columnText(0) != "ok") return found;
    }
    if (!readSingleInt(db.get(), "SELECT count(*) FROM kv", rows, error)) return found;
    found.save = true;
    SqliteStatement token(db.get(), "SELECT token FROM save_identity");
    if (token.ok() && token.step()) found.token = token.columnText(0);
    return found;
}

// Whether the journal, laid over the save beside it, gives that same save: a sound Zeplara save
// with the save's own token (a save from before tokens only has to stay sound).
bool journalFitsSave(const std::filesystem::path& file, const std::filesystem::path& journal) {
    const std::string database = readText(file);
    const SaveImage alone = readSaveImage(database);
    std::string combined = database;
    applyJournal(combined, readText(journal));
    const SaveImage joined = readSaveImage(combined);
    return joined.save && (alone.token.empty() || joined.token == alone.token);
}

// The schema version in a database file's header (0 when it is no database or too short).
long long storedSchemaVersion(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string header(100, '\0');
    if (!in.read(header.data(), 100) || header.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return 0;
    return static_cast<std::int32_t>(bigEndian32(header, 60));
}

}  // namespace

KeyValueStore::OpenResult KeyValueStore::classify(sqlite3* db) {
    switch (sqlite3_errcode(db) & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // e.g. the table lacks a column: another schema
            return OpenResult::Unreadable;
        default:  // busy, locked, read-only, I/O: the file may be fine
            return OpenResult::Unavailable;
    }
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ignored;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);

    std::string why;
    OpenResult result = openAndLoad(file_, why);
    if (result == OpenResult::Ready) return;
    // A journal that spoils a good save is the journal's fault: try the save on its own first.
    if (result == OpenResult::Unreadable && std::filesystem::exists(withSuffix(file_, "-wal"), ignored)) {
        moveJournalAside(file_, "a journal that does not fit the save");
        result = openAndLoad(file_, why);
        if (result == OpenResult::Ready) return;
    }
    // Only a file that is certainly not a readable save is moved; a locked or unreachable one
    // may be perfectly good and is left as it is.
    if (result == OpenResult::Unreadable && std::filesystem::exists(file_, ignored)) {
        Log::warning("save store: " + file_.string() + " cannot be read (" + why + ")");
        moveAside(file_);
        if (!std::filesystem::exists(file_, ignored) && openAndLoad(file_, why) == OpenResult::Ready) return;
    }
    Log::error("save store: cannot use " + file_.string() + " (" + why +
               "); this run keeps its saves in memory only");
    openInMemory();
    if (trouble_.empty()) trouble_ = "unavailable";
}

KeyValueStore::~KeyValueStore() {
    mediumGoing();
    close();
}

KeyValueStore::OpenResult KeyValueStore::inspect(const std::filesystem::path& file, bool& fresh,
                                                 bool& needsWriter, std::string& whyUnreadable) {
    values_.clear();
    fresh = false;
    needsWriter = false;
    cannotOpen_ = false;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        fresh = true;
        return OpenResult::Ready;
    }
    SqliteFailure failure;
    SqliteDatabase db = openSqlite(file.string(), whyUnreadable, true, &failure);
    // Not a lock: the medium itself refuses what SQLite needs beside the file to read it.
    const auto refusedByTheMedium = [](int code) {
        const int primary = code & 0xFF;
        return primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
               code == SQLITE_READONLY_CANTINIT;
    };
    if (!db) {
        cannotOpen_ = refusedByTheMedium(failure.code);
        return OpenResult::Unavailable;
    }
    const OpenResult result = readSave(db.get(), fresh, needsWriter, whyUnreadable);
    if (result == OpenResult::Unavailable) cannotOpen_ = refusedByTheMedium(sqlite3_extended_errcode(db.get()));
    return result;
}

KeyValueStore::OpenResult KeyValueStore::inspectImage(const std::filesystem::path& file, bool& fresh,
                                                      std::string& whyUnreadable) {
    values_.clear();
    fresh = false;
    std::string image = readText(file);
    applyJournal(image, readText(withSuffix(file, "-wal")));
    if (image.size() < 100) {
        whyUnreadable = "too short to be a save";
        return OpenResult::Unavailable;
    }
    image[18] = 1;  // memory holds no journal: read the image as a plain database
    image[19] = 1;
    SqliteDatabase db = openSqlite(":memory:", whyUnreadable);
    if (!db) return OpenResult::Unavailable;
    auto* bytes = reinterpret_cast<unsigned char*>(image.data());
    const auto size = static_cast<sqlite3_int64>(image.size());
    if (sqlite3_deserialize(db.get(), "main", bytes, size, size, SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        whyUnreadable = sqlite3_errmsg(db.get());
        return OpenResult::Unavailable;
    }
    bool needsWriter = false;
    return readSave(db.get(), fresh, needsWriter, whyUnreadable);
}

KeyValueStore::OpenResult KeyValueStore::readSave(sqlite3* rawDb, bool& fresh, bool& needsWriter,
                                                  std::string& whyUnreadable) {
    struct Borrowed {
        sqlite3* db;
        sqlite3* get() const { return db; }
    } db{rawDb};
    const auto failed = [&] {
        const int code = sqlite3_extended_errcode(db.get());
        needsWriter = code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY ||
                      code == SQLITE_READONLY_CANTINIT || code == SQLITE_READONLY_CANTLOCK;
        return classify(db.get());
    };

    // Reading the header and the schema is what exposes a file that is not a database.
    long long applicationId = 0;
    long long tableCount = 0;
    if (!readSingleInt(db.get(), "PRAGMA application_id", applicationId, whyUnreadable)) return failed();
    if (!readSingleInt(db.get(), "SELECT count(*) FROM sqlite_master", tableCount, whyUnreadable)) {
        return failed();
    }
    if (applicationId == 0 && tableCount == 0) {
        fresh = true;
        return OpenResult::Ready;
    }
    if (applicationId != SAVE_APPLICATION_ID) {
        whyUnreadable = "not a Zeplara save";
        return OpenResult::Unreadable;
    }
    long long version = 0;
    if (!readSingleInt(db.get(), "PRAGMA user_version", version, whyUnreadable)) return failed();
    newerVersion_ = version > SAVE_SCHEMA_VERSION;
    {
        SqliteStatement check(db.get(), "PRAGMA quick_check");
        if (!check.ok() || !check.step()) {
            whyUnreadable = check.error();
            return failed();
        }
        if (check.columnText(0) != "ok") {
            whyUnreadable = "integrity check failed";
            return OpenResult::Unreadable;
        }
    }
    SqliteStatement rows(db.get(), "SELECT key, value FROM kv");
    if (!rows.ok()) {
        whyUnreadable = rows.error();
        return failed();
    }
    while (rows.step()) {
        std::string key = rows.columnText(0);
        switch (rows.columnType(1)) {
            case SQLITE_INTEGER: values_[key] = rows.columnInt(1); break;
            case SQLITE_FLOAT: values_[key] = rows.columnReal(1); break;
            case SQLITE_TEXT: values_[key] = textValue(rows.columnText(1)); break;
            // Nothing the store writes; kept as there, so that its reader can say so.
            default: values_[key] = Unreadable{}; break;
        }
    }
    if (rows.failed()) {
        whyUnreadable = rows.error();
        values_.clear();
        return failed();
    }
    return OpenResult::Ready;
}

KeyValueStore::OpenResult KeyValueStore::openAndLoad(const std::filesystem::path& file,
                                                     std::string& whyUnreadable) {
    db_.reset();
    newerVersion_ = false;
    // A newer game's files are its own affair: not even its journal is touched.
    if (storedSchemaVersion(file) <= SAVE_SCHEMA_VERSION) setAsideForeignJournal(file);
    // Looked at read-only first: a file that turns out not to be a save is left exactly as it was.
    bool fresh = false;
    bool needsWriter = false;
    OpenResult inspected = inspect(file, fresh, needsWriter, whyUnreadable);
    if (needsWriter) {
        // A crash mid-transaction leaves a hot journal that only a writer may roll back; that is
        // SQLite's own recovery of the last good state, so let it run and look again.
        SqliteDatabase writer = openSqlite(file.string(), whyUnreadable);
        long long ignored = 0;
        if (writer && readSingleInt(writer.get(), "SELECT count(*) FROM sqlite_master", ignored, whyUnreadable)) {
            writer.reset();
            inspected = inspect(file, fresh, needsWriter, whyUnreadable);
        }
    }
    // A save on a medium that may not be written, where SQLite cannot open a journalled file
    // read-only, is still read: from its bytes and its journal's, in memory.
    if (inspected == OpenResult::Unavailable && cannotOpen_) {
        std::string why;
        if (inspectImage(file, fresh, why) == OpenResult::Ready) inspected = OpenResult::Ready;
    }
    if (inspected != OpenResult::Ready) return inspected;

    loadedFile_ = file;
    loadedFresh_ = fresh;
    if (newerVersion_) {
        setTrouble("newer version", file.string() + " was written by a newer version of the game");
        return OpenResult::Ready;
    }
    openWriter();
    return OpenResult::Ready;
}

void KeyValueStore::setTrouble(const std::string& word, const std::string& why) {
    if (trouble_ != word) {
        Log::warning("save store: progress cannot be saved now (" + word + "): " + why +
                     "; the game plays on and tries again at the next save");
    }
    trouble_ = word;
}

bool KeyValueStore::openWriter() {
    if (loadedFile_.empty() || newerVersion_) return false;
    std::string error;
    SqliteFailure failure;
    SqliteDatabase db = openSqlite(loadedFile_.string(), error, false, &failure);
    if (!db) {
        setTrouble(troubleWord(failure.code, failure.systemErrno), error);
        return false;
    }
    // SQLite opens a file it may not write read-only without a word.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        setTrouble("read-only", loadedFile_.string() + " cannot be written");
        return false;
    }
    // The word is taken before the rollback, which has its own result.
    const auto failed = [&] {
        setTrouble(troubleWord(db.get()), error);
        std::string ignored;
        if (!sqlite3_get_autocommit(db.get())) execSqlite(db.get(), "ROLLBACK", ignored);
        return false;
    };
    // One transaction, so a kill during a first start leaves either no schema or all of it.
    if (loadedFresh_ && !execSqlite(db.get(), "BEGIN IMMEDIATE;" + createSchema() + "COMMIT;", error)) {
        return failed();
    }
    // WAL with full sync: a commit is on disk when it returns, and a torn write rolls back whole.
    // Checkpoints happen only here and when the last connection closes.
    if (!execSqlite(db.get(),
                    "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA wal_autocheckpoint = 0;"
                    "PRAGMA wal_checkpoint(TRUNCATE);",
                    error)) {
        return failed();
    }
    if (!execSqlite(db.get(), std::string("BEGIN IMMEDIATE;") + IDENTITY_SCHEMA + "COMMIT;", error)) {
        return failed();
    }
    loadedFresh_ = false;
    db_ = std::move(db);
    inUseFile_ = loadedFile_;
    if (!trouble_.empty()) Log::info("save store: " + inUseFile_.string() + " can be written again");
    trouble_.clear();
    return true;
}

namespace {

// The salts SQLite writes into a journal's header when it starts it (bytes 16 to 23): a
// journal from another database has other salts, though its frames would pass every check.
std::string journalSalts(const std::filesystem::path& journal) {
    std::ifstream in(journal, std::ios::binary);
    char header[32];
    if (!in.read(header, sizeof header)) return {};
    static const char* const HEX = "0123456789abcdef";
    std::string salts;
    for (int i = 16; i < 24; ++i) {
        const auto byte = static_cast<unsigned char>(header[i]);
        salts += HEX[byte >> 4];
        salts += HEX[byte & 0xF];
    }
    return salts;
}

}  // namespace

void KeyValueStore::setAsideForeignJournal(const std::filesystem::path& file) {
    const auto journal = withSuffix(file, "-wal");
    std::error_code ignored;
    if (!std::filesystem::exists(journal, ignored)) return;
    const std::string stamp = readText(withSuffix(file, JOURNAL_STAMP));
    const std::string salts = journalSalts(journal);
    // Without a whole header SQLite takes nothing from the journal anyway.
    if (salts.empty() || salts == stamp) return;
    // Unknown to the stamp (a save from before stamps, or a run of an older game killed before its
    // stamp): its own journal may hold committed saves, so the save decides, not the stamp.
    if (journalFitsSave(file, journal)) {
        Log::info("save store: the journal beside " + file.string() + " is the save's own; keeping it");
        return;
    }
    moveJournalAside(file, "another database's journal");
}

void KeyValueStore::moveJournalAside(const std::filesystem::path& file, const std::string& what) {
    const auto journal = withSuffix(file, "-wal");
    const std::string base = "-wal.foreign-" + datedSuffix();
    std::filesystem::path aside = withSuffix(file, base);
    std::error_code error;
    for (int n = 2; std::filesystem::exists(aside, error); ++n) aside = withSuffix(file, base + "-" + std::to_string(n));
    std::filesystem::rename(journal, aside, error);
    if (error) {
        Log::error("save store: cannot move " + journal.string() + " aside: " + error.message());
        return;
    }
    std::filesystem::remove(withSuffix(file, "-shm"), error);
    Log::warning("save store: " + what + " lay beside the save; moved it to " + aside.string() +
                 " and kept the save as it is");
}

void KeyValueStore::moveAside(const std::filesystem::path& file) {
    const std::string base = ".corrupt-" + datedSuffix();
    std::filesystem::path aside = withSuffix(file, base);
    std::error_code error;
    for (int n = 2; std::filesystem::exists(aside, error); ++n) {
        aside = withSuffix(file, base + "-" + std::to_string(n));
    }
    std::filesystem::rename(file, aside, error);
    if (error) {
        Log::error("save store: cannot move " + file.string() + " aside: " + error.message());
        return;
    }
    // The journal belongs to the moved file; a fresh database must not pick it up.
    for (const char* sidecar : {"-wal", "-journal"}) {
        const auto from = withSuffix(file, sidecar);
        if (std::filesystem::exists(from, error)) {
            std::filesystem::rename(from, withSuffix(aside, sidecar), error);
        }
    }
    std::filesystem::remove(withSuffix(file, "-shm"), error);
    std::filesystem::remove(withSuffix(file, JOURNAL_STAMP), error);
    Log::warning("save store: moved the unreadable save to " + aside.string() +
                 "; starting with an empty store");
}

void KeyValueStore::openInMemory() {
    std::string error;
    values_.clear();
    inUseFile_.clear();
    loadedFile_.clear();
    db_ = openSqlite(":memory:", error);
    if (db_ && !execSqlite(db_.get(), createSchema(), error)) db_.reset();
}

const KeyValueStore::Value* KeyValueStore::find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool KeyValueStore::hasKey(const std::string& key) const { return find(key) != nullptr; }

KeyValueStore::Text KeyValueStore::textValue(std::string text) {
    // The longest prefix that reads as a number, as SQLite's CAST takes it: blanks, a sign,
    // digits, then for a real a fraction and an exponent; "12abc" is 12, "abc" is 0.
    Text value;
    size_t at = 0;
    const auto digitAt = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    const size_t start = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    size_t digits = 0;
    while (digitAt(at)) ++at, ++digits;
    const size_t integerEnd = at;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (digitAt(at)) ++at, ++digits;
    }
    if (digits > 0 && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        if (digitAt(exponent)) {
            while (digitAt(exponent)) ++exponent;
            at = exponent;
        }
    }
    if (digits > 0) {
        errno = 0;
        value.integer = integerEnd > start ? std::strtoll(text.substr(start, integerEnd - start).c_str(), nullptr, 10) : 0;
        value.real = std::strtod(text.substr(start, at - start).c_str(), nullptr);
        size_t rest = at;
        while (rest < text.size() && std::isspace(static_cast<unsigned char>(text[rest]))) ++rest;
        value.numeric = rest == text.size() && std::isfinite(value.real);
    }
    value.text = std::move(text);
    return value;
}

int KeyValueStore::getInt(const std::string& key) const {
    const Value* value = find(key);
    if (value == nullptr) return 0;
    long long number = 0;
    if (const auto* integer = std::get_if<long long>(value)) {
        number = *integer;
    } else if (const auto* real = std::get_if<double>(value)) {
        if (std::isnan(*real)) return 0;
        number = static_cast<long long>(std::clamp<double>(*real, INT_MIN, INT_MAX));
    } else if (const auto* text = std::get_if<Text>(value)) {
        number = text->integer;
    }
    // Only a hand-edited file can hold more than an int; clamp rather than wrap.
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

float KeyValueStore::getFloat(const std::string& key) const { return static_cast<float>(getDouble(key)); }

double KeyValueStore::getDouble(const std::string& key) const {
    const Value* value = find(key);
    if (value == nullptr) return 0.0;
    if (const auto* real = std::get_if<double>(value)) return *real;
    if (const auto* integer = std::get_if<long long>(value)) return static_cast<double>(*integer);
    if (const auto* text = std::get_if<Text>(value)) return text->real;
    return 0.0;
}

bool KeyValueStore::holdsNumber(const std::string& key) const {
    const Value* value = find(key);
    if (value == nullptr) return false;
    if (const auto* text = std::get_if<Text>(value)) return text->numeric;
    return !std::holds_alternative<Unreadable>(*value);
}

std::string KeyValueStore::describe(const std::string& key) const {
    const Value* value = find(key);
    if (value == nullptr) return "nothing";
    if (const auto* integer = std::get_if<long long>(value)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(value)) {
        std::ostringstream out;
        out << *real;
        return out.str();
    }
    if (const auto* text = std::get_if<Text>(value)) return quotedExcerpt(text->text);
    return "a value that is neither number nor text";
}

std::string KeyValueStore::getString(const std::string& key) const {
    const Value* value = find(key);
    const auto* text = value ? std::get_if<Text>(value) : nullptr;
    return text ? text->text : std::string();
}

void KeyValueStore::setValue(const std::string& key, Value value) {
    values_[key] = std::move(value);
    dirtyKeys_.insert(key);
    mediumWritePending();
}

void KeyValueStore::setInt(const std::string& key, int value) {
    setValue(key, static_cast<long long>(value));
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    setValue(key, static_cast<double>(value));
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    setValue(key, textValue(value));
}

void KeyValueStore::deleteAll() {
    values_.clear();
    dirtyKeys_.clear();
    pendingDeleteAll_ = true;
    mediumWritePending();
}

bool KeyValueStore::flush() {
    if (isFlushed()) return true;
    if (newerVersion_) return false;  // Never written over: trouble_ says why.
    if (!db_ && !openWriter()) {
        if (loadedFile_.empty()) Log::warning("save store: flush after close; the writes are kept in memory only");
        return false;
    }
    std::string error;
    if (!execSqlite(db_.get(), "BEGIN IMMEDIATE", error)) {
        setTrouble(troubleWord(db_.get()), "cannot start a save (" + error + ")");
        return false;
    }
    bool ok = !pendingDeleteAll_ || execSqlite(db_.get(), "DELETE FROM kv", error);
    if (ok && !inUseFile_.empty()) ok = execSqlite(db_.get(), COUNT_COMMIT, error);
    if (ok && !dirtyKeys_.empty()) {
        SqliteStatement upsert(db_.get(), "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
        ok = upsert.ok();
        if (!ok) error = upsert.error();
        for (auto it = dirtyKeys_.begin(); ok && it != dirtyKeys_.end(); ++it) {
            const Value* value = find(*it);
            if (value == nullptr) continue;
            upsert.reset();
            upsert.bind(1, std::string_view(*it));
            std::visit([&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, Text>) {
                    upsert.bind(2, std::string_view(v.text));
                } else if constexpr (!std::is_same_v<T, Unreadable>) {
                    upsert.bind(2, v);
                }
            }, *value);
            upsert.step();
            if (upsert.failed()) {
                ok = false;
                error = upsert.error();
            }
        }
    }
    if (ok) ok = execSqlite(db_.get(), "COMMIT", error);
    if (!ok) {
        const std::string word = troubleWord(db_.get());
        std::string ignored;
        execSqlite(db_.get(), "ROLLBACK", ignored);
        setTrouble(word, "save failed (" + error + ")");
        return false;
    }
    dirtyKeys_.clear();
    pendingDeleteAll_ = false;
    if (!trouble_.empty() && !inUseFile_.empty()) {
        Log::info("save store: the save reached " + inUseFile_.string() + " again");
        trouble_.clear();
    }
    mediumCommitted();
    return true;
}

void KeyValueStore::close() {
    if (db_ || !loadedFile_.empty()) flush();
    db_.reset();
    loadedFile_.clear();
}

bool KeyValueStore::applySchema(std::string_view sql) {
    if (!db_) return false;
    std::string error;
    if (execSqlite(db_.get(), sql, error)) return true;
    Log::warning("save store: extra schema failed: " + error);
    return false;
}

}  // namespace zeplara
