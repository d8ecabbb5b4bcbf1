#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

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

    // True if an endpoint is set and the machine can post to it.
    bool enabled() const { return poster_ != nullptr; }
    // Queues one JSON body for posting and returns at once; does nothing when off.
    void post(std::string jsonBody);
    // How many bodies the full queue has dropped so far.
    size_t droppedCount() const { return dropped_.load(); }

private:
    // The machine's way of posting, in its own file: a worker thread with its own queue on the
    // desktop, the page's fetch in the browser.
    struct Poster;

    std::string endpoint_;
    std::atomic<size_t> dropped_{0};
    std::unique_ptr<Poster> poster_;
};

}  // namespace zeplara
