#pragma once

namespace zeplara {

class Registry;

// Makes the level folder's components, and the operations of theirs that buttons bind to, known
// to content files.
void registerLevel(Registry& registry);

}  // namespace zeplara
