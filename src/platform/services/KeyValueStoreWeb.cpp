#include "platform/services/KeyValueStore.h"

#include "platform/services/BrowserStorage.h"

namespace zeplara {

// A tab is closed without the game's exit, which commits on the desktop: here the writes of a
// frame are committed right after it.
void KeyValueStore::mediumWritePending() {
    commitSoon(this, [this] { flush(); });
}

// Committed to the page's memory only: IndexedDB gets it now, so a reload keeps it.
void KeyValueStore::mediumCommitted() { persistBrowserFiles(); }

void KeyValueStore::mediumGoing() { forgetCommit(this); }

}  // namespace zeplara
