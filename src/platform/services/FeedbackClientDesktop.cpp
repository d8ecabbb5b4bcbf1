#include "platform/services/FeedbackClient.h"

#include <mongoc/mongoc.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/base/Log.h"
#include "platform/services/FeedbackOutbox.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/SqliteStatement.h"

namespace zeplara {
namespace {

constexpr int DUPLICATE_KEY = 11000;

const char* const OUTBOX_SCHEMA =
    "CREATE TABLE IF NOT EXISTS feedback_outbox ("
    " id TEXT PRIMARY KEY NOT NULL, date TEXT NOT NULL, message TEXT NOT NULL)";

// mongoc_init once per process; mongoc_cleanup at exit only if no client is still alive, since
// the driver cannot be used again after it.
std::atomic<int> liveClients{0};

void driverLog(mongoc_log_level_t level, const char* domain, const char*, void*) {
    // The driver's own words may quote the host or the connection string: keep only the domain.
    if (level > MONGOC_LOG_LEVEL_WARNING) return;
    Log::warning(std::string("feedback: the database driver reported a problem (") +
                 mongoc_log_level_str(level) + " in " + (domain != nullptr ? domain : "?") + ")");
}

void acquireDriver() {
    static std::once_flag once;
    std::call_once(once, [] {
        mongoc_init();
        mongoc_log_set_handler(&driverLog, nullptr);
        std::atexit([] {
            if (liveClients.load() == 0) mongoc_cleanup();
        });
    });
    ++liveClients;
}

std::string newObjectId() {
    bson_oid_t oid;
    bson_oid_init(&oid, nullptr);
    char hex[25];
    bson_oid_to_string(&oid, hex);
    return hex;
}

// A document on the stack (bson_t is over-aligned, which unique_ptr would ignore).
struct BsonDocument {
    bson_t doc;
    BsonDocument() { bson_init(&doc); }
    ~BsonDocument() { bson_destroy(&doc); }
    BsonDocument(const BsonDocument&) = delete;
    BsonDocument& operator=(const BsonDocument&) = delete;
};
struct ClientDeleter {
    void operator()(mongoc_client_t* client) const { mongoc_client_destroy(client); }
};
struct CollectionDeleter {
    void operator()(mongoc_collection_t* collection) const { mongoc_collection_destroy(collection); }
};

void appendText(bson_t* doc, const char* key, const std::string& value) {
    bson_append_utf8(doc, key, -1, value.data(), static_cast<int>(value.size()));
}

// A failure on the way to the server (no route, refused, time-out, authentication) ends the
// round: the other entries would only meet it again.
bool isConnectionFailure(const bson_error_t& error) {
    return error.domain != MONGOC_ERROR_SERVER && error.domain != MONGOC_ERROR_WRITE_CONCERN;
}

std::string describe(const bson_error_t& error) {
    return "domain " + std::to_string(error.domain) + ", code " + std::to_string(error.code);
}

struct UriDeleter {
    void operator()(mongoc_uri_t* uri) const { mongoc_uri_destroy(uri); }
};

}  // namespace

struct FeedbackClient::Worker {
    struct Entry {
        std::string id;
        std::string date;
        std::string message;
    };

    Worker() { acquireDriver(); }
    // Last out: the driver may be cleaned up at exit only once no worker can still call it.
    ~Worker() {
        uri.reset();
        {
            std::lock_guard lock(dbMutex);
            db.reset();
        }
        --liveClients;
    }

    void run();
    void sendRound();
    std::vector<Entry> loadOutbox();
    void removeEntry(const std::string& id);
    bool isStopping() {
        std::lock_guard lock(workMutex);
        return stopping;
    }

    std::unique_ptr<mongoc_uri_t, UriDeleter> uri;
    std::mutex dbMutex;
    SqliteDatabase db;

    std::mutex workMutex;
    std::condition_variable workChanged;
    unsigned long roundsAsked = 0;
    unsigned long roundsDone = 0;
    bool stopping = false;
    bool finished = false;
};

FeedbackClient::FeedbackClient(KeyValueStore& store, const std::string& connectionString)
    : worker_(std::make_shared<Worker>()) {
    std::string error;
    store.applySchema(OUTBOX_SCHEMA);
    const auto& file = store.databasePath();
    // Its own connection, so the worker never steps into the store's transactions.
    SqliteDatabase& db = worker_->db;
    db = openSqlite(file.empty() ? ":memory:" : file.string(), error);
    if (db) {
        // Checkpoints are left to the store, which keeps its journal's salts for the whole run.
        execSqlite(db.get(), "PRAGMA synchronous = FULL; PRAGMA wal_autocheckpoint = 0", error);
        if (!execSqlite(db.get(), OUTBOX_SCHEMA, error)) db.reset();
    }
    if (!db) Log::warning("feedback: the outbox cannot be opened (" + error + "); opinions are not kept");

    if (connectionString.empty()) {
        Log::info("feedback: no connection string is set; opinions wait in the outbox");
    } else {
        bson_error_t uriError;
        auto& uri = worker_->uri;
        uri.reset(mongoc_uri_new_with_error(connectionString.c_str(), &uriError));
        if (uri) {
            mongoc_uri_set_option_as_int32(uri.get(), MONGOC_URI_SERVERSELECTIONTIMEOUTMS,
                                           SERVER_SELECTION_TIMEOUT_MS);
            mongoc_uri_set_option_as_int32(uri.get(), MONGOC_URI_CONNECTTIMEOUTMS, CONNECT_TIMEOUT_MS);
            mongoc_uri_set_option_as_int32(uri.get(), MONGOC_URI_SOCKETTIMEOUTMS, SOCKET_TIMEOUT_MS);
        } else {
            // The parser's message quotes the string; only its code is safe to show.
            Log::warning("feedback: the connection string is not valid (" + describe(uriError) +
                         "); opinions wait in the outbox");
        }
    }
    thread_ = std::thread([worker = worker_] { worker->run(); });
    retryPending();
}

FeedbackClient::~FeedbackClient() {
    std::unique_lock lock(worker_->workMutex);
    worker_->stopping = true;
    worker_->workChanged.notify_all();
    // The driver cannot be interrupted while it waits on a silent server; rather than hold the
    // player's quit up for its time-outs, the worker is let go to finish on its own. It removes
    // an opinion only once acknowledged, so an unanswered one is still in the outbox next start.
    const bool done = worker_->workChanged.wait_for(lock, std::chrono::milliseconds(STOP_WAIT_MS),
                                                    [this] { return worker_->finished; });
    lock.unlock();
    if (done) {
        thread_.join();
    } else {
        Log::info("feedback: the server did not answer in time; unsent opinions wait in the outbox");
        thread_.detach();
    }
}

void FeedbackClient::sendUserOpinion(const std::string& message) {
    {
        std::lock_guard lock(worker_->dbMutex);
        if (!storeOpinion(worker_->db.get(), newObjectId(), message)) return;
    }
    retryPending();
}

void FeedbackClient::retryPending() {
    {
        std::lock_guard lock(worker_->workMutex);
        ++worker_->roundsAsked;
    }
    worker_->workChanged.notify_all();
}

int FeedbackClient::pendingCount() const {
    std::lock_guard lock(worker_->dbMutex);
    return countPendingOpinions(worker_->db.get());
}

bool FeedbackClient::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(worker_->workMutex);
    const unsigned long asked = worker_->roundsAsked;
    return worker_->workChanged.wait_for(lock, timeout,
                                         [&] { return worker_->roundsDone >= asked || worker_->stopping; });
}

void FeedbackClient::Worker::run() {
    std::unique_lock lock(workMutex);
    while (true) {
        workChanged.wait(lock, [this] { return stopping || roundsDone < roundsAsked; });
        if (stopping) break;
        // Asks that arrive while the round runs may have missed its look at the outbox: they
        // get a round of their own.
        const unsigned long asked = roundsAsked;
        lock.unlock();
        sendRound();
        lock.lock();
        roundsDone = asked;
        workChanged.notify_all();
    }
    finished = true;
    workChanged.notify_all();
}

std::vector<FeedbackClient::Worker::Entry> FeedbackClient::Worker::loadOutbox() {
    std::vector<Entry> entries;
    std::lock_guard lock(dbMutex);
    if (!db) return entries;
    SqliteStatement rows(db.get(), "SELECT id, date, message FROM feedback_outbox ORDER BY rowid");
    while (rows.step()) entries.push_back({rows.columnText(0), rows.columnText(1), rows.columnText(2)});
    return entries;
}

void FeedbackClient::Worker::removeEntry(const std::string& id) {
    std::lock_guard lock(dbMutex);
    SqliteStatement remove(db.get(), "DELETE FROM feedback_outbox WHERE id = ?1");
    remove.bind(1, id);
    remove.step();
    if (remove.failed()) Log::warning("feedback: a delivered opinion stays in the outbox (" + remove.error() + ")");
}

void FeedbackClient::Worker::sendRound() {
    if (!uri) return;
    const std::vector<Entry> entries = loadOutbox();
    if (entries.empty()) return;

    bson_error_t error;
    std::unique_ptr<mongoc_client_t, ClientDeleter> client(mongoc_client_new_from_uri_with_error(uri.get(), &error));
    if (!client) {
        Log::warning("feedback: cannot create a database client (" + describe(error) + ")");
        return;
    }
    mongoc_client_set_error_api(client.get(), MONGOC_ERROR_API_VERSION_2);
    mongoc_client_set_appname(client.get(), "Zeplara");
    std::unique_ptr<mongoc_collection_t, CollectionDeleter> collection(
        mongoc_client_get_collection(client.get(), DATABASE, COLLECTION));

    int delivered = 0;
    for (const Entry& entry : entries) {
        if (isStopping()) break;
        bson_oid_t oid;
        if (!bson_oid_is_valid(entry.id.c_str(), entry.id.size())) {
            Log::warning("feedback: dropped an outbox entry with a damaged id");
            removeEntry(entry.id);
            continue;
        }
        bson_oid_init_from_string(&oid, entry.id.c_str());
        BsonDocument document;
        bson_append_oid(&document.doc, "_id", -1, &oid);
        appendText(&document.doc, "date", entry.date);
        appendText(&document.doc, "message", entry.message);
        appendText(&document.doc, "source", "InApp");
        appendText(&document.doc, "platform", "Android");

        if (mongoc_collection_insert_one(collection.get(), &document.doc, nullptr, nullptr, &error)) {
            removeEntry(entry.id);
            ++delivered;
            continue;
        }
        if (error.domain == MONGOC_ERROR_SERVER && error.code == DUPLICATE_KEY) {
            // An earlier try got through and only its acknowledgement was lost.
            removeEntry(entry.id);
            ++delivered;
            continue;
        }
        // A worker let go at shutdown keeps quiet: the process may be ending around it.
        if (isStopping()) return;
        Log::warning("feedback: sending an opinion failed (" + describe(error) + "); kept for a later try");
        if (isConnectionFailure(error)) break;
    }
    if (delivered > 0 && !isStopping()) Log::info("feedback: delivered " + std::to_string(delivered) + " opinion(s)");
}

}  // namespace zeplara
