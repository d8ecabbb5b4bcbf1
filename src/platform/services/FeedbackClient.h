#pragma once

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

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
    // Quitting never waits longer than this for a server that does not answer.
    static constexpr int STOP_WAIT_MS = 300;

    // Keeps the outbox in `store`'s database file (through a connection of its own, so the store
    // may close first) and sends with `connectionString`; with an empty or invalid one, opinions
    // wait in the outbox for a run that has one. Starts the worker, which at once sends what
    // earlier runs left behind.
    FeedbackClient(KeyValueStore& store, const std::string& connectionString);
    // Stops the worker, waiting at most STOP_WAIT_MS: a send that is still waiting on the server
    // then finishes (or times out) on its own, and an unacknowledged opinion stays in the outbox.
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
    // Everything the worker touches; shared so a worker left waiting on the server at shutdown
    // still has it after the client is gone.
    struct Worker;
    std::shared_ptr<Worker> worker_;
    std::thread thread_;
};

}  // namespace zeplara
