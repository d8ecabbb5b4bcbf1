#pragma once

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace zeplara {

// Posts JSON bodies to the analytics collector from one background thread, so the game never
// waits on the network. The queue is bounded; when it is full the oldest body is dropped (the
// newest events tell most about the session in progress). Delivery is best effort: a failed post
// is logged and dropped, never retried. In the browser the page's fetch posts them instead, in
// the background of its own.
class AnalyticsUploader final {
public:
    // Bodies waiting beyond this many are dropped, oldest first.
    static constexpr size_t QUEUE_CAPACITY = 64;
    // Time-outs of one post, in milliseconds.
    static constexpr long CONNECT_TIMEOUT_MS = 2000;
    static constexpr long TOTAL_TIMEOUT_MS = 3000;

    // Starts the worker for `endpoint` (an http/https address); an empty endpoint is off.
    explicit AnalyticsUploader(std::string endpoint);
    // Stops the worker at once, abandoning a post in progress and the queued bodies.
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // True if an endpoint is set and the worker runs.
#ifdef __EMSCRIPTEN__
    bool enabled() const { return !endpoint_.empty(); }
#else
    bool enabled() const { return worker_.joinable(); }
#endif
    // Queues one JSON body for posting and returns at once; does nothing when off.
    void post(std::string jsonBody);
    // How many bodies the full queue has dropped so far.
    size_t droppedCount() const { return dropped_.load(); }

private:
#ifdef __EMSCRIPTEN__
    std::string endpoint_;
    std::atomic<size_t> dropped_{0};
#else
    void run();
    // Posts one body; returns why it failed, or "" when the collector took it.
    std::string send(CURL* easy, const std::string& body);

    struct MultiCleanup {
        void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
    };

    std::string endpoint_;
    // Woken from the destructor to cut a post in progress short.
    std::unique_ptr<CURLM, MultiCleanup> multi_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> dropped_{0};
    std::thread worker_;
#endif
};

}  // namespace zeplara
