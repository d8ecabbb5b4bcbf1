/*
 * Sends queued JSON bodies one after another on a worker thread. Callers put bodies in a queue
 * under the mutex; the worker takes one out, releases the lock and drives the transfer through
 * curl's multi interface, which, unlike a blocking call, can be woken midway. The stop flag is
 * shared by both waits, the one for work and the one for the network, so destruction has to wake
 * both.
 */
#include "platform/services/AnalyticsUploader.h"

#include <mutex>

#include "platform/base/Log.h"

namespace zeplara {
namespace {

// How long one wait for network activity may last before the stop flag is looked at again;
// the destructor also wakes the wait directly.
constexpr int POLL_SLICE_MS = 200;

// The global set-up runs once per process, however many uploaders are created and from whichever
// threads.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Claims the whole chunk as consumed, since a smaller count would make curl fail the transfer.
// Without this callback curl would write the response to standard output.
size_t discardResponse(char*, size_t size, size_t count, void*) { return size * count; }

struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

struct HeaderCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

AnalyticsUploader::AnalyticsUploader(std::string endpoint) : endpoint_(std::move(endpoint)) {
    if (endpoint_.empty()) return;
    initialiseCurlOnce();
    multi_.reset(curl_multi_init());
    if (!multi_) {
        Log::warning("analytics: cannot start the uploader; custom events are off");
        return;
    }
    // Started last, because the worker uses multi_. On the early returns above no thread exists,
    // which is what makes enabled() false and post() do nothing.
    worker_ = std::thread([this] { run(); });
}

AnalyticsUploader::~AnalyticsUploader() {
    if (!worker_.joinable()) return;
    {
        // The flag is atomic, yet it is set under the lock: otherwise the worker could test its
        // wait condition, miss the notification and then sleep for good.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The condition variable reaches an idle worker; this reaches one waiting inside
    // curl_multi_poll.
    curl_multi_wakeup(multi_.get());
    worker_.join();
}

void AnalyticsUploader::post(std::string jsonBody) {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // With 64 bodies waiting, the 65th pushes out the front one. Only the first drop is
        // logged; later ones are just counted.
        if (queue_.size() >= QUEUE_CAPACITY) {
            queue_.pop_front();
            if (dropped_++ == 0) Log::warning("analytics: the collector is behind; dropping the oldest events");
        }
        queue_.push_back(std::move(jsonBody));
    }
    wake_.notify_one();
}

void AnalyticsUploader::run() {
    std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
    if (!easy) {
        Log::warning("analytics: cannot create an HTTP handle; custom events are off");
        return;
    }
    bool lastFailed = false;
    while (true) {
        std::string body;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping comes before remaining work, so queued bodies are left unsent.
            if (stopping_) return;
            body = std::move(queue_.front());
            queue_.pop_front();
        }
        const std::string failure = send(easy.get(), body);
        // A post cut short by the destructor is not reported as an outage.
        if (stopping_) return;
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

std::string AnalyticsUploader::send(CURL* easy, const std::string& body) {
    std::unique_ptr<curl_slist, HeaderCleanup> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"));
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, endpoint_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    // curl keeps this pointer without copying, so `body` must stay unchanged until the transfer
    // ends; the same goes for the header list.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, TOTAL_TIMEOUT_MS);
    // Keeps curl from using signals for time-outs, which does not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Zeplara");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discardResponse);

    CURLM* multi = multi_.get();
    curl_multi_add_handle(multi, easy);
    int running = 1;
    while (running > 0 && !stopping_) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running > 0) curl_multi_poll(multi, nullptr, 0, POLL_SLICE_MS, nullptr);
    }
    // Stays in place if the loop ends without a completion message, on a stop or a multi error, so
    // that counts as a failure.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
    }
    // The handle must leave the multi before the headers are freed on return and before the next
    // post adds it again.
    curl_multi_remove_handle(multi, easy);
    // The endpoint is left out of the reason: it may carry a collector key in its query.
    if (result != CURLE_OK) return curl_easy_strerror(result);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // A 204 counts as delivered; a 302 is a failure, since redirects are not followed by default.
    if (status >= 200 && status < 300) return {};
    return "HTTP " + std::to_string(status);
}

}  // namespace zeplara
