#include "platform/services/KeyValueStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "platform/base/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/services/BrowserStorage.h"
#endif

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

void syncFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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
}

KeyValueStore::~KeyValueStore() {
#ifdef __EMSCRIPTEN__
    forgetCommit(this);
#endif
    close();
}

KeyValueStore::OpenResult KeyValueStore::inspect(const std::filesystem::path& file, bool& fresh,
                                                 bool& needsWriter, std::string& whyUnreadable) {
    values_.clear();
    fresh = false;
    needsWriter = false;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        fresh = true;
        return OpenResult::Ready;
    }
    SqliteDatabase db = openSqlite(file.string(), whyUnreadable, true);
    if (!db) return OpenResult::Unavailable;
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
    setAsideForeignJournal(file);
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
    if (inspected != OpenResult::Ready) return inspected;

    SqliteDatabase db = openSqlite(file.string(), whyUnreadable);
    if (!db) return OpenResult::Unavailable;
    // The save was found good: whatever fails now is no reason to move it aside.
    const auto failed = [&] {
        values_.clear();
        return fresh ? classify(db.get()) : OpenResult::Unavailable;
    };
    // One transaction, so a kill during a first start leaves either no schema or all of it.
    if (fresh && !execSqlite(db.get(), "BEGIN IMMEDIATE;" + createSchema() + "COMMIT;", whyUnreadable)) {
        return failed();
    }
    // WAL with full sync: a commit is on disk when it returns, and a torn write rolls back whole.
    // Checkpoints happen only here and when the last connection closes, so the journal keeps the
    // salts stamped below for the whole run.
    if (!execSqlite(db.get(),
                    "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA wal_autocheckpoint = 0;"
                    "PRAGMA wal_checkpoint(TRUNCATE);",
                    whyUnreadable)) {
        return failed();
    }
    stampJournal(db.get(), file);
    db_ = std::move(db);
    inUseFile_ = file;
    return OpenResult::Ready;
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

void KeyValueStore::stampJournal(sqlite3* db, const std::filesystem::path& file) {
    // A write makes SQLite start the journal and so write its header.
    std::string error;
    if (!execSqlite(db, "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(SAVE_SCHEMA_VERSION) + "; COMMIT;",
                    error)) {
        Log::warning("save store: cannot start the journal (" + error + ")");
        return;
    }
    const std::string salts = journalSalts(withSuffix(file, "-wal"));
    const auto stamp = withSuffix(file, JOURNAL_STAMP);
    if (salts.empty() || readText(stamp) == salts) return;
    // Written whole or not at all: a stamp cut short would disown the save's own journal.
    const auto partial = withSuffix(file, std::string(JOURNAL_STAMP) + ".new");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << salts;
        out.flush();
        if (!out) {
            Log::warning("save store: cannot write " + partial.string());
            return;
        }
    }
    syncFile(partial);
    std::error_code failure;
    std::filesystem::rename(partial, stamp, failure);
    if (failure) Log::warning("save store: cannot write " + stamp.string() + ": " + failure.message());
    syncFile(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
}

void KeyValueStore::setAsideForeignJournal(const std::filesystem::path& file) {
    const auto journal = withSuffix(file, "-wal");
    std::error_code ignored;
    if (!std::filesystem::exists(journal, ignored)) return;
    const std::string stamp = readText(withSuffix(file, JOURNAL_STAMP));
    const std::string salts = journalSalts(journal);
    // Without a stamp (a save from before they were kept) or a whole header, SQLite decides.
    if (stamp.empty() || salts.empty() || salts == stamp) return;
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
#ifdef __EMSCRIPTEN__
    // A tab is closed without the game's exit, which commits on the desktop: here the writes of
    // a frame are committed right after it.
    commitSoon(this, [this] { flush(); });
#endif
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
#ifdef __EMSCRIPTEN__
    commitSoon(this, [this] { flush(); });
#endif
}

bool KeyValueStore::flush() {
    if (isFlushed()) return true;
    if (!db_) {
        Log::warning("save store: flush after close; the writes are kept in memory only");
        return false;
    }
    std::string error;
    if (!execSqlite(db_.get(), "BEGIN IMMEDIATE", error)) {
        Log::warning("save store: cannot start a save (" + error + "); will retry next flush");
        return false;
    }
    bool ok = !pendingDeleteAll_ || execSqlite(db_.get(), "DELETE FROM kv", error);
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
        std::string ignored;
        execSqlite(db_.get(), "ROLLBACK", ignored);
        Log::warning("save store: save failed (" + error + "); will retry next flush");
        return false;
    }
    dirtyKeys_.clear();
    pendingDeleteAll_ = false;
#ifdef __EMSCRIPTEN__
    // Committed to the page's memory only: IndexedDB gets it now, so a reload keeps it.
    persistBrowserFiles();
#endif
    return true;
}

void KeyValueStore::close() {
    if (!db_) return;
    flush();
    db_.reset();
}

bool KeyValueStore::applySchema(std::string_view sql) {
    if (!db_) return false;
    std::string error;
    if (execSqlite(db_.get(), sql, error)) return true;
    Log::warning("save store: extra schema failed: " + error);
    return false;
}

}  // namespace zeplara
