#include "platform/services/KeyValueStore.h"

namespace zeplara {

// On the desktop the game's exit commits the waiting writes, and a commit is on the disk as soon
// as SQLite has made it: the medium needs nothing more.
void KeyValueStore::mediumWritePending() {}

void KeyValueStore::mediumCommitted() {}

void KeyValueStore::mediumGoing() {}

}  // namespace zeplara
