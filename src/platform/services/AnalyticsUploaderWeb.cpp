#include "platform/services/AnalyticsUploader.h"

#include <emscripten.h>

#include "platform/base/Log.h"
#include "platform/services/WebAddress.h"

namespace zeplara {
namespace {

// Posts one body with the page's fetch; false when `capacity` posts are still on their way.
EM_JS(int, zeplaraPostAnalytics, (const char* endpoint, const char* body, int capacity), {
    const url = UTF8ToString(endpoint);
    Module.zeplaraAnalyticsInFlight = Module.zeplaraAnalyticsInFlight || 0;
    if (Module.zeplaraAnalyticsInFlight >= capacity) return 0;
    Module.zeplaraAnalyticsInFlight++;
    const done = () => { Module.zeplaraAnalyticsInFlight--; };
    try {
        fetch(url, {method: "POST", headers: {"Content-Type": "application/json"}, body: UTF8ToString(body),
                    keepalive: true})
            .then((response) => {
                if (!response.ok) console.warn("analytics: the collector answered " + response.status);
            })
            .catch(() => console.warn("analytics: a post did not reach the collector"))
            .finally(done);
    } catch (error) {
        done();
        console.warn("analytics: the browser refused the post");
    }
    return 1;
});

}  // namespace

// The page keeps the posts on their way: nothing of them is kept here.
struct AnalyticsUploader::Poster {};

AnalyticsUploader::AnalyticsUploader(std::string endpoint) : endpoint_(std::move(endpoint)) {
    if (endpoint_.empty()) return;
    if (!isWebAddress(endpoint_)) {
        Log::warning("analytics: the endpoint is not an http(s) address; custom events are off");
        endpoint_.clear();
        return;
    }
    poster_ = std::make_unique<Poster>();
}

AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::post(std::string jsonBody) {
    if (!poster_) return;
    // The browser keeps the queue: past its capacity the newest post is the one left out.
    if (!zeplaraPostAnalytics(endpoint_.c_str(), jsonBody.c_str(), static_cast<int>(QUEUE_CAPACITY))) ++dropped_;
}

}  // namespace zeplara
