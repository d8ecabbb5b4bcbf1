/*
 * Records events by two separate routes. Plain events are written on the calling thread to a
 * size-limited log file, under a mutex that guards the stream, its byte count and the failure
 * flag. Custom events skip the file and go as JSON to the uploader, which does the sending.
 */
#include "platform/services/Analytics.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>

#include "platform/base/Log.h"
#include "platform/services/AnalyticsUploader.h"

namespace zeplara {
namespace {

// A player's typed text never reaches these, but a bad byte must not throw out of a button press.
std::string toJsonLine(const nlohmann::json& value) {
    // The -1 indent keeps the JSON on one line, and newlines inside strings are escaped, so one
    // event is one log line. Invalid UTF-8 is replaced instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Analytics::Analytics(std::filesystem::path dataFolder, const std::string& endpoint)
    : logFile_(std::move(dataFolder) / EVENTS_FILE_NAME),
      uploader_(std::make_unique<AnalyticsUploader>(endpoint)) {}

Analytics::~Analytics() = default;

std::string Analytics::utcTimestamp(std::chrono::system_clock::time_point time) {
    const auto sinceEpoch = time.time_since_epoch();
    // Rounding down keeps the milliseconds in 0 to 999 even before 1970: -1 ms becomes second -1
    // plus 999 ms.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds);
    const std::time_t whole = static_cast<std::time_t>(seconds.count());
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char text[40];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis.count()));
    return text;
}

// Must be called with logMutex_ held. Append mode continues an earlier run's log, so its existing
// size counts towards the limit.
void Analytics::openLog() {
    std::error_code error;
    std::filesystem::create_directories(logFile_.parent_path(), error);
    log_.open(logFile_, std::ios::binary | std::ios::app);
    logBytes_ = log_ ? std::filesystem::file_size(logFile_, error) : 0;
    // On failure file_size returns the largest possible value, which would spoil the sum in the
    // size check.
    if (error) logBytes_ = 0;
}

void Analytics::logEvent(const std::string& name) {
    const std::string line =
        toJsonLine({{"event", name}, {"time", utcTimestamp(std::chrono::system_clock::now())}}) + "\n";
    std::lock_guard lock(logMutex_);
    if (!log_.is_open()) openLog();
    // Checked before writing: at 1048500 bytes, a line of 80 would pass 1048576, so the log is
    // moved aside first and the line starts the new one.
    if (log_ && logBytes_ + line.size() > MAX_EVENTS_FILE_BYTES) {
        log_.close();
        std::error_code error;
        std::filesystem::rename(logFile_, logFile_.string() + ".1", error);
        openLog();
    }
    log_ << line << std::flush;
    if (!log_) {
        // The flag is not reset after a later success, so there is one warning per Analytics
        // object.
        if (!logFailed_) Log::warning("analytics: cannot write " + logFile_.string() + "; events are not logged");
        logFailed_ = true;
        log_.close();  // Try afresh with the next event.
        return;
    }
    logBytes_ += line.size();
}

void Analytics::logCustomEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    if (!uploader_->enabled()) return;
    nlohmann::json body = {{"event", name},
                           {"time", utcTimestamp(std::chrono::system_clock::now())},
                           {"params", nlohmann::json::object()}};
    for (const auto& [key, value] : params) body["params"][key] = value;
    uploader_->post(toJsonLine(body));
}

bool Analytics::customEventsEnabled() const { return uploader_->enabled(); }

}  // namespace zeplara
