#include "platform/services/FeedbackClient.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "platform/base/Log.h"
#include "platform/services/BrowserStorage.h"
#include "platform/services/FeedbackOutbox.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/SqliteStatement.h"
#include "platform/services/WebAddress.h"

// The browser cannot reach the feedback database itself: opinions wait in an outbox as on the
// desktop and go, as JSON, to an HTTP endpoint that the page names in its settings
// (zeplaraSettings.feedbackEndpoint), which stores them. Without one they stay in the outbox.
namespace zeplara {
namespace {

const char* const OUTBOX_SCHEMA =
    "CREATE TABLE IF NOT EXISTS feedback_outbox ("
    " id TEXT PRIMARY KEY NOT NULL, date TEXT NOT NULL, message TEXT NOT NULL)";

EM_JS(char*, zeplaraFeedbackEndpoint, (), {
    const settings = (typeof window !== "undefined" && window.zeplaraSettings) || Module.zeplaraSettings || {};
    const endpoint = typeof settings.feedbackEndpoint === "string" ? settings.feedbackEndpoint : "";
    const size = lengthBytesUTF8(endpoint) + 1;
    const text = _malloc(size);
    stringToUTF8(endpoint, text, size);
    return text;
});

// Posts one opinion; the answer comes back through zeplaraFeedbackAnswered. A 409 says the
// endpoint has it already (an earlier answer was lost): delivered all the same.
EM_JS(void, zeplaraPostOpinion, (const char* endpoint, const char* body, int round, int index), {
    // Answers come in a task of their own, never inside the call that posts.
    const answer = (delivered) => setTimeout(() => Module["_zeplaraFeedbackAnswered"](round, index, delivered), 0);
    try {
        fetch(UTF8ToString(endpoint), {method: "POST", headers: {"Content-Type": "application/json"},
                                       body: UTF8ToString(body)})
            .then((response) => answer(response.ok || response.status === 409 ? 1 : 0))
            .catch(() => answer(0));
    } catch (error) {
        answer(0);
    }
});

// An id of the database's own shape (24 hex digits: seconds, then randomness), made on entry.
std::string newObjectId() {
    static std::mt19937_64 random{std::random_device{}()};
    char hex[25];
    std::snprintf(hex, sizeof hex, "%08llx%016llx", static_cast<unsigned long long>(std::time(nullptr)) & 0xffffffffULL,
                  static_cast<unsigned long long>(random()));
    return hex;
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The live client's answer handler: the page calls back into a plain function.
std::function<void(int, int, bool)>& answerHandler() {
    static std::function<void(int, int, bool)> handler;
    return handler;
}

}  // namespace

struct FeedbackClient::Worker {
    SqliteDatabase db;
    std::string endpoint;
    // The round of posts on their way and the ids they carry; answers of an older round are stale.
    int round = 0;
    std::vector<std::string> inFlight;
    int unanswered = 0;
    bool again = false;

    void removeEntry(const std::string& id) {
        SqliteStatement remove(db.get(), "DELETE FROM feedback_outbox WHERE id = ?1");
        remove.bind(1, id);
        remove.step();
        if (remove.failed()) Log::warning("feedback: a delivered opinion stays in the outbox (" + remove.error() + ")");
        persistBrowserFiles();
    }

    void sendRound() {
        if (!db || endpoint.empty()) return;
        if (unanswered > 0) {
            again = true;
            return;
        }
        ++round;
        inFlight.clear();
        SqliteStatement rows(db.get(), "SELECT id, date, message FROM feedback_outbox ORDER BY rowid");
        std::vector<std::string> bodies;
        while (rows.step()) {
            inFlight.push_back(rows.columnText(0));
            bodies.push_back("{\"_id\":" + jsonText(rows.columnText(0)) + ",\"date\":" + jsonText(rows.columnText(1)) +
                             ",\"message\":" + jsonText(rows.columnText(2)) +
                             ",\"source\":\"InApp\",\"platform\":\"Web\"}");
        }
        unanswered = static_cast<int>(bodies.size());
        for (size_t i = 0; i < bodies.size(); ++i) {
            zeplaraPostOpinion(endpoint.c_str(), bodies[i].c_str(), round, static_cast<int>(i));
        }
    }

    void answered(int answerRound, int index, bool delivered) {
        if (answerRound != round || index < 0 || index >= static_cast<int>(inFlight.size())) return;
        if (delivered) removeEntry(inFlight[static_cast<size_t>(index)]);
        else Log::warning("feedback: sending an opinion failed; kept for a later try");
        if (--unanswered == 0 && again) {
            again = false;
            sendRound();
        }
    }
};

extern "C" EMSCRIPTEN_KEEPALIVE void zeplaraFeedbackAnswered(int round, int index, int delivered) {
    if (answerHandler()) answerHandler()(round, index, delivered != 0);
}

FeedbackClient::FeedbackClient(KeyValueStore& store, const std::string& connectionString)
    : worker_(std::make_shared<Worker>()) {
    // A file of its own beside the save: the browser's SQLite keeps each file to one connection.
    const auto& saveFile = store.databasePath();
    const std::string file = saveFile.empty() ? ":memory:" : (saveFile.parent_path() / "feedback-outbox.db").string();
    std::string error;
    worker_->db = openSqlite(file, error);
    if (worker_->db && !execSqlite(worker_->db.get(), OUTBOX_SCHEMA, error)) worker_->db.reset();
    if (!worker_->db) Log::warning("feedback: the outbox cannot be opened (" + error + "); opinions are not kept");

    char* fromPage = zeplaraFeedbackEndpoint();
    std::string endpoint = fromPage ? fromPage : "";
    std::free(fromPage);
    if (endpoint.empty() && isWebAddress(connectionString)) endpoint = connectionString;
    if (endpoint.empty()) {
        Log::info("feedback: the page names no feedback endpoint; opinions wait in the outbox");
    } else if (!isWebAddress(endpoint)) {
        Log::warning("feedback: the page's feedback endpoint is not an http(s) address; opinions wait in the outbox");
        endpoint.clear();
    }
    worker_->endpoint = endpoint;
    answerHandler() = [worker = worker_](int round, int index, bool delivered) {
        worker->answered(round, index, delivered);
    };
    retryPending();
}

FeedbackClient::~FeedbackClient() {
    // Posts still on their way are not waited for: their opinions stay until acknowledged.
    answerHandler() = nullptr;
}

void FeedbackClient::sendUserOpinion(const std::string& message) {
    if (!storeOpinion(worker_->db.get(), newObjectId(), message)) return;
    persistBrowserFiles();
    retryPending();
}

void FeedbackClient::retryPending() { worker_->sendRound(); }

int FeedbackClient::pendingCount() const { return countPendingOpinions(worker_->db.get()); }

bool FeedbackClient::waitUntilIdle(std::chrono::milliseconds) {
    // Nothing can wait in the browser: only whether every post was answered is known.
    return worker_->unanswered == 0;
}

}  // namespace zeplara
