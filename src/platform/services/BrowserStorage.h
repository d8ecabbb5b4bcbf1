#pragma once

#include <functional>

namespace zeplara {

// In the browser the data folder is a copy in memory of the page's IndexedDB, filled before the
// game starts. This writes it back; a copy already on its way is followed by one more, so the
// last write always lands. Returns at once.
void persistBrowserFiles();

// Runs `commit` once the browser's current task (a frame) is over, however often it was asked
// for meanwhile; forgetCommit drops what `owner` asked for (it is going away).
void commitSoon(const void* owner, std::function<void()> commit);
void forgetCommit(const void* owner);

}  // namespace zeplara
