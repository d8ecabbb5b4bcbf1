/*
 * Passes a freshly written replay on to the browser's persistent storage.
 */
#include "app/ReplayStorage.h"

#include "platform/services/BrowserStorage.h"

namespace zeplara {

void keptReplayWritten() { persistBrowserFiles(); }

}  // namespace zeplara
