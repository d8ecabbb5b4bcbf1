/*
 * Keeps one pending commit per owner in a shared map, runs the whole map from a zero-delay browser
 * callback, and hands the write-back to a function on the page.
 */
#include "platform/services/BrowserStorage.h"

#include <emscripten.h>

#include <map>

namespace zeplara {
namespace {

std::map<const void*, std::function<void()>>& pendingCommits() {
    static std::map<const void*, std::function<void()>> pending;
    return pending;
}

void runCommits(void*) {
    // Emptying the shared map before the loop lets a commit call commitSoon again, which then
    // schedules a fresh callback.
    auto pending = std::move(pendingCommits());
    pendingCommits().clear();
    for (auto& [owner, commit] : pending) commit();
}

}  // namespace

void persistBrowserFiles() {
    // The page's start-up script mounts the data folder and defines the writer (web/pre.js).
    EM_ASM({
        if (Module.zeplaraPersist) Module.zeplaraPersist();
    });
}

void commitSoon(const void* owner, std::function<void()> commit) {
    auto& pending = pendingCommits();
    if (pending.empty()) emscripten_async_call(&runCommits, nullptr, 0);
    pending[owner] = std::move(commit);
}

void forgetCommit(const void* owner) { pendingCommits().erase(owner); }

}  // namespace zeplara
