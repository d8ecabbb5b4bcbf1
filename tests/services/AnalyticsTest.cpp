/*
 * Checks event logging at both of its outlets, a local file of JSON lines and HTTP posts to a
 * collector, and the uploader's queue when nobody answers. File tests read back what landed in the
 * test's own folder; posts are checked through a child process that prints what it received. The
 * outage tests use a closed port or a silent server and look at elapsed time, drop counts and
 * captured log text. That log is shared by the whole process, so the fixture empties it before
 * each test.
 */
#include "platform/services/Analytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <thread>

#include "platform/base/Log.h"
#include "platform/services/AnalyticsUploader.h"
#include "services/ServicesTestSupport.h"

namespace zeplara {
namespace {

using namespace std::chrono_literals;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setStderrEnabled(false);
        // Text left over from an earlier test would upset the checks that compare the captured log
        // with an empty string or count its messages.
        Log::takeCaptured();
    }
    void TearDown() override { Log::setStderrEnabled(true); }

    // Reads the file line by line; parse() throws on a blank or cut-off line, so a raw newline
    // inside an event name would fail the test here.
    std::vector<nlohmann::json> loggedEvents() const {
        std::vector<nlohmann::json> events;
        std::istringstream lines(test::readFile(dir.path() / Analytics::EVENTS_FILE_NAME));
        for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
        return events;
    }

    test::TempDir dir;
};

// The local stand-in collector, started on a free loopback port.
class Collector final {
public:
    Collector()
        : process_({"/usr/bin/python3", (test::scriptFolder() / "analytics_collector.py").string()}) {
        // The script's first line must be its port: "PORT 8123" gives 8123. Anything else, or 10 s
        // of silence, leaves port_ at 0 and running() false. Taking this line here keeps it out of
        // nextPost(), which reads the same stream.
        const auto first = process_.readLine(10s);
        if (first && first->rfind("PORT ", 0) == 0) port_ = std::stoi(first->substr(5));
    }
    std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
    bool running() const { return port_ > 0; }
    std::optional<nlohmann::json> nextPost() {
        const auto line = process_.readLine(10s);
        if (!line) return std::nullopt;
        return nlohmann::json::parse(*line);
    }

private:
    test::ChildProcess process_;
    int port_ = 0;
};

TEST(AnalyticsTimeTest, TimesAreIso8601UtcWithMilliseconds) {
    // 1798044600123 ms is 20810 whole days, 60600 s and 123 ms; 60600 s is 16 h 50 min, hence
    // 16:50:00.123.
    const std::chrono::system_clock::time_point time{std::chrono::milliseconds(1798044600123)};
    EXPECT_EQ(Analytics::utcTimestamp(time), "2026-12-23T16:50:00.123Z");
    EXPECT_EQ(Analytics::utcTimestamp(std::chrono::system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
}

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithItsNameAndTime) {
    const std::string awkward = "Restart\"Level\"\n_3";
    {
        Analytics analytics(dir.path(), "");
        analytics.logEvent("GameLoaded");
        analytics.logEvent(awkward);
        // 0xff and 0xfe never occur in UTF-8, and nlohmann's dump() throws on such bytes unless it
        // is given another error handler.
        analytics.logEvent(std::string("bad\xff\xfe utf-8"));  // must not throw
    }
    {
        Analytics again(dir.path(), "");  // A new run appends.
        again.logEvent("PlayButtonClick");
    }
    const auto events = loggedEvents();
    // Three events from the first run and one from the second. events[2] is the one with the bad
    // bytes: its line must parse and carry a time, but its name is not compared.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["event"], "GameLoaded");
    EXPECT_EQ(events[1]["event"], awkward);
    EXPECT_EQ(events[3]["event"], "PlayButtonClick");
    for (const auto& event : events) {
        EXPECT_EQ(event.size(), 2u);
        EXPECT_TRUE(test::hasShape(event["time"].get<std::string>(), "9999-99-99T99:99:99.999Z")) << event.dump();
    }
}

TEST_F(AnalyticsTest, TheEventsLogIsRotatedInsteadOfGrowingWithoutEnd) {
    Analytics analytics(dir.path(), "");
    const std::string longName(100 * 1024, 'e');
    for (int i = 0; i < 12; ++i) analytics.logEvent(longName);
    const auto current = std::filesystem::file_size(dir.path() / Analytics::EVENTS_FILE_NAME);
    // file_size() throws when the file is missing, so this line also proves that a rotation took
    // place.
    const auto previous = std::filesystem::file_size(dir.path() / "events.jsonl.1");
    EXPECT_LE(current, Analytics::MAX_EVENTS_FILE_BYTES);
    EXPECT_LE(previous, Analytics::MAX_EVENTS_FILE_BYTES);
    // At most one of the 12 events may be lost. The bound is 11 * 102400 = 1126400 bytes, and a
    // line is a little longer than its name, so 11 remaining lines pass and 10 do not.
    EXPECT_GT(current + previous, 11u * longName.size());
}

TEST_F(AnalyticsTest, CustomEventsReachTheCollectorWithTheirParameters) {
    Collector collector;
    ASSERT_TRUE(collector.running());
    Analytics analytics(dir.path(), collector.endpoint());
    ASSERT_TRUE(analytics.customEventsEnabled());
    analytics.logCustomEvent("GameLoaded", {{"platform", "mobile"}});
    analytics.logCustomEvent("RestartLevel_15", {{"platform", "mobile"}});

    const auto first = collector.nextPost();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ((*first)["path"], "/events");
    EXPECT_EQ((*first)["contentType"], "application/json");
    EXPECT_EQ((*first)["body"]["event"], "GameLoaded");
    EXPECT_EQ((*first)["body"]["params"], nlohmann::json({{"platform", "mobile"}}));
    EXPECT_TRUE((*first)["body"]["time"].is_string());
    const auto second = collector.nextPost();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ((*second)["body"]["event"], "RestartLevel_15");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / Analytics::EVENTS_FILE_NAME));  // Paths are separate.
}

TEST_F(AnalyticsTest, WithoutAnEndpointCustomEventsAreOff) {
    Analytics analytics(dir.path(), "");
    EXPECT_FALSE(analytics.customEventsEnabled());
    analytics.logCustomEvent("GameLoaded", {{"platform", "mobile"}});
    // Being switched off is a normal state, so the call must not even log a warning.
    EXPECT_EQ(Log::takeCaptured(), "");
}

// Not a benchmark: a call that waited on the network would take seconds, not milliseconds.
TEST_F(AnalyticsTest, ADeadEndpointNeverHoldsTheCallerUp) {
    test::SilentServer silent;
    const struct {
        const char* name;
        // Two kinds of failure: a closed port refuses the connection at once, while the silent
        // server keeps a post waiting until it times out.
        int port;
    } DEAD[] = {{"closed port", test::freeLoopbackPort()}, {"accepts but never answers", silent.port()}};
    for (const auto& dead : DEAD) {
        SCOPED_TRACE(dead.name);
        auto analytics = std::make_unique<Analytics>(dir.path(), "http://127.0.0.1:" + std::to_string(dead.port) + "/e");
        // Not a speed goal: a caller that waited on the network would wait out a whole post's
        // timeout against the silent server, so half of it tells waiting from not waiting on
        // any machine, however busy.
        const auto postTimeout = std::chrono::milliseconds(AnalyticsUploader::TOTAL_TIMEOUT_MS);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; ++i) analytics->logCustomEvent("LevelPlayed_" + std::to_string(i), {{"platform", "mobile"}});
        EXPECT_LT(std::chrono::steady_clock::now() - start, postTimeout / 2);

        std::this_thread::sleep_for(100ms);  // Let the worker get stuck in a post.
        const auto closing = std::chrono::steady_clock::now();
        // Destroying the object has to cut a running post short; joining a worker that waits out
        // its timeout would exceed the limit below.
        analytics.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - closing, postTimeout / 2);
    }
}

TEST_F(AnalyticsTest, AFullQueueDropsTheOldestBodies) {
    test::SilentServer silent;
    AnalyticsUploader uploader("http://127.0.0.1:" + std::to_string(silent.port()) + "/e");
    // The silent server holds the worker on its first body. If the worker took one before the
    // queue filled, 19 bodies are dropped; if it had not started yet, 20 are.
    const size_t posts = AnalyticsUploader::QUEUE_CAPACITY + 20;
    for (size_t i = 0; i < posts; ++i) uploader.post("{}");
    // At most one body is in the worker's hands; the rest beyond the capacity are gone.
    EXPECT_GE(uploader.droppedCount(), posts - AnalyticsUploader::QUEUE_CAPACITY - 1);
    EXPECT_LE(uploader.droppedCount(), posts - AnalyticsUploader::QUEUE_CAPACITY);
    EXPECT_NE(Log::takeCaptured().find("dropping the oldest"), std::string::npos);
}

TEST_F(AnalyticsTest, AnOutageIsReportedOnceNotPerEvent) {
    AnalyticsUploader uploader("http://127.0.0.1:" + std::to_string(test::freeLoopbackPort()) + "/e");
    for (int i = 0; i < 3; ++i) uploader.post("{}");
    std::string log;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    // Posts fail on the worker's thread, so the test polls the log until three failures show up or
    // 5 s have passed.
    while (count("post failed") < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        log += Log::takeCaptured();
    }
    // Of three failures the first is a warning and the next two are debug lines, so a long outage
    // does not flood the log.
    EXPECT_EQ(count("[warning] analytics: post failed"), 1u) << log;
    EXPECT_EQ(count("[debug] analytics: post failed"), 2u) << log;
    EXPECT_EQ(log.find("127.0.0.1"), std::string::npos) << log;
}

}  // namespace
}  // namespace zeplara
