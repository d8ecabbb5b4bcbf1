#pragma once

#include <string>

struct sqlite3;

namespace zeplara {

// The outbox table both feedback senders keep their unsent opinions in (the desktop's in the
// save file, the browser's in a file of its own).

// Stores one opinion under `id`, dropping the oldest when the outbox is full; false (logged)
// when there is no outbox or the row cannot be written.
bool storeOpinion(sqlite3* db, const std::string& id, const std::string& message);
// Opinions waiting to be sent; 0 without an outbox.
int countPendingOpinions(sqlite3* db);

}  // namespace zeplara
