#include "platform/services/FeedbackClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <thread>

#include "platform/base/Log.h"
#include "platform/services/KeyValueStore.h"
#include "services/ServicesTestSupport.h"

namespace zeplara {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

const std::string USER = "zeplara";
const std::string PASSWORD = "S3cretPassw0rd";

// The stand-in feedback database (mockupdb) on a chosen loopback port.
class FeedbackPeer final {
public:
    FeedbackPeer(int port, std::vector<std::string> options = {}, const std::string& password = PASSWORD)
        : process_(arguments(port, std::move(options), password)) {
        const auto line = process_.readLine(15s);
        ready_ = line && Json::parse(*line).contains("ready");
    }
    bool ready() const { return ready_; }
    // The next insert the peer received: {"db", "collection", "documents", "keys"}.
    std::optional<Json> nextInsert(std::chrono::milliseconds timeout = 10s) {
        const auto line = process_.readLine(timeout);
        if (!line) return std::nullopt;
        return Json::parse(*line);
    }

private:
    static std::vector<std::string> arguments(int port, std::vector<std::string> options,
                                              const std::string& password) {
        std::vector<std::string> argv = {"/usr/bin/python3", (test::scriptFolder() / "feedback_peer.py").string(),
                                         "--port", std::to_string(port), "--user", USER, "--password", password};
        argv.insert(argv.end(), options.begin(), options.end());
        return argv;
    }

    test::ChildProcess process_;
    bool ready_ = false;
};

class FeedbackClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setStderrEnabled(false);
        Log::takeCaptured();
    }
    void TearDown() override {
        client.reset();
        // Whatever a test did, the secret never reached the log.
        takeLog();
        const std::string& log = wholeLog;
        EXPECT_EQ(log.find(PASSWORD), std::string::npos) << log;
        EXPECT_EQ(log.find(uri), std::string::npos) << log;
        EXPECT_EQ(log.find("127.0.0.1"), std::string::npos) << log;
        Log::setStderrEnabled(true);
    }

    // What the log got since the last call; everything stays in `wholeLog` for the final check.
    std::string takeLog() {
        const std::string recent = Log::takeCaptured();
        wholeLog += recent;
        return recent;
    }

    // Starts a client and lets its start-up round finish, so each later round is the test's own.
    void startClient(const std::string& connectionString) {
        client = std::make_unique<FeedbackClient>(store, connectionString);
        settle();
    }
    void settle() { ASSERT_TRUE(client->waitUntilIdle(15s)); }

    test::TempDir dir;
    KeyValueStore store{dir.path() / "save.db"};
    int port = test::freeLoopbackPort();
    std::string uri = "mongodb://" + USER + ":" + PASSWORD + "@127.0.0.1:" + std::to_string(port) + "/orvantdb";
    std::unique_ptr<FeedbackClient> client;
    std::string wholeLog;
};

TEST(FeedbackDateTest, DatesAreLocalTimeToTheMinuteOnA24HourClock) {
    const char* oldZone = std::getenv("TZ");
    const std::string saved = oldZone != nullptr ? oldZone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(FeedbackClient::formatDate(1798044659), "2026-12-23 16:50");  // seconds dropped
    EXPECT_EQ(FeedbackClient::formatDate(1767344700), "2026-01-02 09:05");
    ::setenv("TZ", "Europe/Warsaw", 1);
    ::tzset();
    EXPECT_EQ(FeedbackClient::formatDate(1798044659), "2026-12-23 17:50");
    if (oldZone != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST_F(FeedbackClientTest, TheOpinionReachesTheCollectionAsTypedWithItsFieldsInOrder) {
    FeedbackPeer peer(port);
    ASSERT_TRUE(peer.ready());
    startClient(uri);
    const std::string MESSAGES[] = {
        "Great game!",
        "   leading blanks\nsecond line\r\n\ttabbed line\n\n",
        "Zażółć gęślą jaźń — 気球が好き 🎈\"quoted\" \\ back",
    };
    for (const std::string& message : MESSAGES) {
        SCOPED_TRACE(message);
        client->sendUserOpinion(message);
        const auto insert = peer.nextInsert();
        ASSERT_TRUE(insert.has_value());
        EXPECT_EQ((*insert)["db"], "orvantdb");
        EXPECT_EQ((*insert)["collection"], "zeplara_opinions");
        ASSERT_EQ((*insert)["documents"].size(), 1u);
        const Json& document = (*insert)["documents"][0];
        EXPECT_EQ((*insert)["keys"][0], Json({"_id", "date", "message", "source", "platform"}));
        EXPECT_EQ(document["message"].get<std::string>(), message);
        EXPECT_EQ(document["source"], "InApp");
        EXPECT_EQ(document["platform"], "Android");
        EXPECT_TRUE(test::hasShape(document["date"].get<std::string>(), "9999-99-99 99:99")) << document.dump();
        EXPECT_TRUE(test::hasShape(document["_id"].get<std::string>(), std::string(24, 'x')));
    }
    settle();
    EXPECT_EQ(client->pendingCount(), 0);
}

TEST_F(FeedbackClientTest, TwoOpinionsInOneMinuteAreTwoDocumentsWithTheSameDate) {
    FeedbackPeer peer(port);
    ASSERT_TRUE(peer.ready());
    startClient(uri);
    // Keep clear of a minute's turn, which would rightly give two dates.
    const auto now = std::time(nullptr);
    if (now % 60 >= 57) std::this_thread::sleep_for(std::chrono::seconds(61 - now % 60));
    client->sendUserOpinion("first");
    client->sendUserOpinion("first");
    const auto a = peer.nextInsert();
    const auto b = peer.nextInsert();
    ASSERT_TRUE(a && b);
    const Json& first = (*a)["documents"][0];
    const Json& second = (*b)["documents"][0];
    EXPECT_EQ(first["date"], second["date"]);
    EXPECT_NE(first["_id"], second["_id"]);
    settle();
    EXPECT_EQ(client->pendingCount(), 0);
}

TEST_F(FeedbackClientTest, WithTheServerDownTheOpinionWaitsAndGoesOutOnceItIsUp) {
    const char* const WAYS[] = {"with the next opinion", "at the next start"};
    for (const char* way : WAYS) {
        SCOPED_TRACE(way);
        startClient(uri);
        client->sendUserOpinion(std::string("sent while down, ") + way);
        settle();
        EXPECT_EQ(client->pendingCount(), 1);
        EXPECT_NE(takeLog().find("kept for a later try"), std::string::npos);

        FeedbackPeer peer(port);
        ASSERT_TRUE(peer.ready());
        const bool nextOpinion = std::string(way) == WAYS[0];
        if (nextOpinion) {
            client->sendUserOpinion("sent while up");
        } else {
            client.reset();
            startClient(uri);
        }
        const auto insert = peer.nextInsert();
        ASSERT_TRUE(insert.has_value());
        EXPECT_EQ((*insert)["documents"][0]["message"], std::string("sent while down, ") + way);
        if (nextOpinion) {
            const auto later = peer.nextInsert();
            ASSERT_TRUE(later.has_value());
            EXPECT_EQ((*later)["documents"][0]["message"], "sent while up");
        }
        settle();
        EXPECT_EQ(client->pendingCount(), 0);
        client.reset();
    }
}

TEST_F(FeedbackClientTest, ADuplicateKeyAnswerCountsAsDelivered) {
    FeedbackPeer peer(port, {"--always-duplicate"});
    ASSERT_TRUE(peer.ready());
    startClient(uri);
    client->sendUserOpinion("already there");
    ASSERT_TRUE(peer.nextInsert().has_value());
    settle();
    EXPECT_EQ(client->pendingCount(), 0);
    EXPECT_EQ(takeLog().find("kept for a later try"), std::string::npos);
}

TEST_F(FeedbackClientTest, AResendAfterALostAcknowledgementIsNotStoredTwice) {
    FeedbackPeer peer(port, {"--lose-acks", "1"});
    ASSERT_TRUE(peer.ready());
    startClient(uri);
    client->sendUserOpinion("only once");
    const auto first = peer.nextInsert();
    ASSERT_TRUE(first.has_value());
    settle();
    EXPECT_EQ(client->pendingCount(), 1);  // No answer came, so it is not known to be stored.

    client->retryPending();
    const auto second = peer.nextInsert();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ((*second)["documents"][0]["_id"], (*first)["documents"][0]["_id"]);
    settle();
    EXPECT_EQ(client->pendingCount(), 0);
}

TEST_F(FeedbackClientTest, ARefusedLoginKeepsTheOpinionAndShowsNoSecret) {
    FeedbackPeer peer(port, {}, "another password");
    ASSERT_TRUE(peer.ready());
    startClient(uri);
    client->sendUserOpinion("needs a login");
    settle();
    EXPECT_EQ(client->pendingCount(), 1);
    EXPECT_FALSE(peer.nextInsert(300ms).has_value());
    EXPECT_NE(takeLog().find("kept for a later try"), std::string::npos);
}

TEST_F(FeedbackClientTest, WithoutAUsableConnectionStringOpinionsWaitForARunWithOne) {
    const std::string UNUSABLE[] = {"", "mongodb://" + USER + ":" + PASSWORD + "@127.0.0.1:notaport/"};
    for (const std::string& connectionString : UNUSABLE) {
        startClient(connectionString);
        client->sendUserOpinion("kept for later");
        settle();
        client.reset();
    }
    FeedbackPeer peer(port);
    ASSERT_TRUE(peer.ready());
    startClient(uri);
    for (int i = 0; i < 2; ++i) {
        const auto insert = peer.nextInsert();
        ASSERT_TRUE(insert.has_value());
        EXPECT_EQ((*insert)["documents"][0]["message"], "kept for later");
    }
    settle();
    EXPECT_EQ(client->pendingCount(), 0);
    EXPECT_EQ(takeLog().find(USER + ":"), std::string::npos);
}

TEST_F(FeedbackClientTest, TheOutboxKeepsOnlyTheNewestOpinionsInALongOutage) {
    startClient("");
    for (int i = 0; i < FeedbackClient::MAX_OUTBOX_ENTRIES + 3; ++i) client->sendUserOpinion("n" + std::to_string(i));
    EXPECT_EQ(client->pendingCount(), FeedbackClient::MAX_OUTBOX_ENTRIES);
    EXPECT_NE(takeLog().find("the oldest unsent opinion was dropped"), std::string::npos);
}

TEST_F(FeedbackClientTest, InvalidUtf8IsMendedSoTheOpinionCanBeSent) {
    FeedbackPeer peer(port);
    ASSERT_TRUE(peer.ready());
    startClient(uri);
    client->sendUserOpinion("ok \xff then \xc3\xa9 and \xe2\x82");
    const auto insert = peer.nextInsert();
    ASSERT_TRUE(insert.has_value());
    EXPECT_EQ((*insert)["documents"][0]["message"], "ok \xEF\xBF\xBD then \xc3\xa9 and \xEF\xBF\xBD\xEF\xBF\xBD");
    settle();
    EXPECT_EQ(client->pendingCount(), 0);
}

// Not a benchmark: a call that waited on the database would take seconds.
TEST_F(FeedbackClientTest, ASilentServerNeverHoldsTheCallerUp) {
    test::SilentServer silent;
    startClient("mongodb://" + USER + ":" + PASSWORD + "@127.0.0.1:" + std::to_string(silent.port()) + "/");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) client->sendUserOpinion("into the void");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_EQ(client->pendingCount(), 5);
}

// A shutdown that waits out the driver's time-outs is a hang the player sees, not a speed goal:
// the bound is loose (it was 3 s), the point is that quitting does not wait for the server.
TEST_F(FeedbackClientTest, QuittingWhileASilentServerHoldsASendIsQuickAndKeepsTheOpinion) {
    test::SilentServer silent;
    startClient("mongodb://" + USER + ":" + PASSWORD + "@127.0.0.1:" + std::to_string(silent.port()) + "/");
    client->sendUserOpinion("unanswered");
    // Let the worker reach the server and wait on it.
    EXPECT_FALSE(client->waitUntilIdle(300ms));
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);

    startClient("");
    EXPECT_EQ(client->pendingCount(), 1);
}

}  // namespace
}  // namespace zeplara
