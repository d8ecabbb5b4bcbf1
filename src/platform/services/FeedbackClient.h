#pragma once

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/SqliteStatement.h"

struct _mongoc_uri_t;

namespace zeplara {

class KeyValueStore;

// Sends the players' written opinions to the feedback database (MongoDB). Each opinion first
// goes into an outbox table in the save store's database and leaves it only once the database
// has acknowledged it, so an opinion survives a dead network, a crash and a restart; its _id is
// made on entry, so a resend after a lost acknowledgement is recognised as a duplicate and never
// stored twice. One background worker does all network work; nothing reaches the player, and
// the connection string (a secret) never reaches the log.
class FeedbackClient final {
public:
    // Where the opinions are stored: this database and collection.
    static constexpr const char* DATABASE = "orvantdb";
    static constexpr const char* COLLECTION = "zeplara_opinions";
    // Driver time-outs, in milliseconds: a dead server ends a send round within a few seconds.
    static constexpr int SERVER_SELECTION_TIMEOUT_MS = 3000;
    static constexpr int CONNECT_TIMEOUT_MS = 3000;
    static constexpr int SOCKET_TIMEOUT_MS = 5000;
    // Past this many unsent opinions the oldest is dropped, so a long outage cannot fill the disk.
    static constexpr int MAX_OUTBOX_ENTRIES = 200;

    // Keeps the outbox in `store`'s database file (through a connection of its own, so the store
    // may close first) and sends with `connectionString`; with an empty or invalid one, opinions
    // wait in the outbox for a run that has one. Starts the worker, which at once sends what
    // earlier runs left behind.
    FeedbackClient(KeyValueStore& store, const std::string& connectionString);
    // Stops the worker; a send in progress is bounded by the driver time-outs.
    ~FeedbackClient();
    FeedbackClient(const FeedbackClient&) = delete;
    FeedbackClient& operator=(const FeedbackClient&) = delete;

    // Stores the opinion, stamped with the local time, in the outbox and wakes the worker; returns
    // at once. The text is kept as typed (invalid UTF-8 bytes become U+FFFD).
    void sendUserOpinion(const std::string& message);
    // Wakes the worker to send what the outbox holds (the constructor does this too).
    void retryPending();
    // Opinions waiting in the outbox.
    int pendingCount() const;
    // Waits until the worker has finished every send asked for so far; false on time-out.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

    // `time` as the opinion's "date": local time, "yyyy-MM-dd HH:mm".
    static std::string formatDate(std::time_t time);

private:
    struct Entry {
        std::string id;
        std::string date;
        std::string message;
    };

    struct UriDeleter {
        void operator()(_mongoc_uri_t* uri) const;
    };

    void run();
    void sendRound();
    std::vector<Entry> loadOutbox();
    void removeEntry(const std::string& id);

    std::unique_ptr<_mongoc_uri_t, UriDeleter> uri_;
    mutable std::mutex dbMutex_;
    SqliteDatabase db_;

    std::mutex workMutex_;
    std::condition_variable workChanged_;
    unsigned long roundsAsked_ = 0;
    unsigned long roundsDone_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace zeplara
