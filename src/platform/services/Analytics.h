#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace zeplara {

class AnalyticsUploader;

// The game's two analytics paths. logEvent appends the event to a JSON-lines log in the data
// folder; logCustomEvent posts the event with its parameters to the collector in the background.
// Both are fire-and-forget: nothing is reported back and the caller never waits on the network.
class Analytics final {
public:
    // The events log's name inside the data folder.
    static constexpr const char* EVENTS_FILE_NAME = "events.jsonl";
    // Past this size the log is moved to "<name>.1" (replacing an older one) and started anew.
    static constexpr std::uintmax_t MAX_EVENTS_FILE_BYTES = 1u << 20;

    // Logs into `dataFolder`; posts to `endpoint` (from the settings), or nowhere when empty.
    Analytics(std::filesystem::path dataFolder, const std::string& endpoint);
    // Stops the uploader without waiting for the network; queued posts are dropped.
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Appends {"event": name, "time": ISO-8601 UTC} as one line; a file error is logged once.
    void logEvent(const std::string& name);
    // Queues {"event", "time", "params"} for posting; returns at once; off without an endpoint.
    void logCustomEvent(const std::string& name, const std::map<std::string, std::string>& params);
    // True when custom events are posted somewhere.
    bool customEventsEnabled() const;

    // `time` as ISO-8601 UTC with milliseconds, e.g. "2026-12-23T16:50:00.123Z".
    static std::string utcTimestamp(std::chrono::system_clock::time_point time);

private:
    void openLog();

    std::filesystem::path logFile_;
    std::mutex logMutex_;
    std::ofstream log_;
    std::uintmax_t logBytes_ = 0;
    bool logFailed_ = false;
    std::unique_ptr<AnalyticsUploader> uploader_;
};

}  // namespace zeplara
