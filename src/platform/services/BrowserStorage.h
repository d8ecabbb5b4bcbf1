#pragma once

namespace zeplara {

// In the browser the data folder is a copy in memory of the page's IndexedDB, filled before the
// game starts. This writes it back; a copy already on its way is followed by one more, so the
// last write always lands. Returns at once.
void persistBrowserFiles();

}  // namespace zeplara
