/*
 * Sends analytics bodies to the collector from a single worker thread. The caller's thread only
 * appends to a bounded queue under a mutex and signals; the worker takes one body at a time and
 * drives a curl transfer with the lock released, so a slow network does not hold up the caller.
 * Shutdown sets a flag, wakes the worker from either place it can be waiting, and joins it.
 */
#include "platform/services/AnalyticsUploader.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/base/Log.h"

namespace zeplara {
namespace {

// How long one wait for network activity may last before the stop flag is looked at again;
// the destructor also wakes the wait directly.
constexpr int POLL_SLICE_MS = 200;

// Global curl setup is not thread-safe in every libcurl build, so it runs once, before a worker
// exists, rather than implicitly in the first curl_easy_init.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Reporting the full size tells curl the data was consumed; a smaller number would fail the
// transfer. Without a callback curl would print the response to stdout.
size_t discardResponse(char*, size_t size, size_t count, void*) { return size * count; }

struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

struct HeaderCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

// One worker thread posts the queued bodies one after another through curl.
struct AnalyticsUploader::Poster {
    explicit Poster(std::string address) : endpoint(std::move(address)) {}
    ~Poster() {
        // A poster whose curl setup failed never got a thread, and joining it would throw.
        if (!worker.joinable()) return;
        {
            std::lock_guard lock(mutex);
            // Set under the mutex although it is atomic: otherwise the worker could test the flag,
            // miss the notification and then sleep for good.
            stopping = true;
        }
        wake.notify_all();
        // The condition variable does not reach a worker waiting inside curl_multi_poll. This curl
        // call may be made from another thread, and one made just before a poll ends that poll at
        // once.
        curl_multi_wakeup(multi.get());
        worker.join();
    }
    void run();
    // Posts one body; returns why it failed, or "" when the collector took it.
    std::string send(CURL* easy, const std::string& body);

    struct MultiCleanup {
        void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
    };

    const std::string endpoint;
    // Woken from the destructor to cut a post in progress short.
    std::unique_ptr<CURLM, MultiCleanup> multi;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> queue;
    std::atomic<bool> stopping{false};
    std::thread worker;
};

AnalyticsUploader::AnalyticsUploader(std::string endpoint) : endpoint_(std::move(endpoint)) {
    if (endpoint_.empty()) return;
    initialiseCurlOnce();
    auto poster = std::make_unique<Poster>(endpoint_);
    poster->multi.reset(curl_multi_init());
    if (!poster->multi) {
        Log::warning("analytics: cannot start the uploader; custom events are off");
        return;
    }
    // The multi handle must exist before the thread starts, since both the worker and the
    // destructor use it. The raw pointer stays valid when the unique_ptr is moved, because the
    // poster itself does not move.
    poster->worker = std::thread([raw = poster.get()] { raw->run(); });
    poster_ = std::move(poster);
}

// The poster's destructor stops its worker at once.
AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::post(std::string jsonBody) {
    if (!poster_) return;
    {
        std::lock_guard lock(poster_->mutex);
        // With 64 bodies waiting, the 65th pushes out the first and the size stays 64. The body
        // being sent has already left the queue and is not counted. Only the first drop is logged;
        // the rest just raise the counter.
        if (poster_->queue.size() >= QUEUE_CAPACITY) {
            poster_->queue.pop_front();
            if (dropped_++ == 0) Log::warning("analytics: the collector is behind; dropping the oldest events");
        }
        poster_->queue.push_back(std::move(jsonBody));
    }
    poster_->wake.notify_one();
}

void AnalyticsUploader::Poster::run() {
    std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
    if (!easy) {
        Log::warning("analytics: cannot create an HTTP handle; custom events are off");
        return;
    }
    bool lastFailed = false;
    while (true) {
        std::string body;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            body = std::move(queue.front());
            queue.pop_front();
        }
        const std::string failure = send(easy.get(), body);
        // A post cut short by shutdown also returns a failure, which must not be logged as an
        // outage.
        if (stopping) return;
        // One warning per outage, not one per event.
        if (failure.empty()) {
            if (lastFailed) Log::info("analytics: the collector answers again");
        } else {
            Log::write(lastFailed ? LogLevel::Debug : LogLevel::Warning,
                       "analytics: post failed (" + failure + "); events are dropped until it answers");
        }
        lastFailed = !failure.empty();
    }
}

std::string AnalyticsUploader::Poster::send(CURL* easy, const std::string& body) {
    std::unique_ptr<curl_slist, HeaderCleanup> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"));
    // Clears the previous post's options, so each post sets all of its own again.
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, endpoint.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    // curl keeps this pointer without copying, so the body must live until the handle is removed;
    // the worker's local string does.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, AnalyticsUploader::CONNECT_TIMEOUT_MS);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, AnalyticsUploader::TOTAL_TIMEOUT_MS);
    // Keeps curl from using signals for time-outs, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Zeplara");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discardResponse);

    CURLM* handle = multi.get();
    curl_multi_add_handle(handle, easy);
    int running = 1;
    while (running > 0 && !stopping) {
        if (curl_multi_perform(handle, &running) != CURLM_OK) break;
        if (running > 0) curl_multi_poll(handle, nullptr, 0, POLL_SLICE_MS, nullptr);
    }
    // Stands as the result when the loop was left before the transfer finished, so an abandoned
    // post is not taken for a success.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(handle, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
    }
    // Comes after the messages are read, since removal invalidates them, and before the header
    // list is freed on return. The next post adds the same handle again.
    curl_multi_remove_handle(handle, easy);
    // The endpoint is left out of the reason: it may carry a collector key in its query.
    if (result != CURLE_OK) return curl_easy_strerror(result);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Redirects are not followed, so a 301 is reported as "HTTP 301", while a 204 counts as
    // delivered.
    if (status >= 200 && status < 300) return {};
    return "HTTP " + std::to_string(status);
}

}  // namespace zeplara
