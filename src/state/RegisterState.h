#pragma once

namespace zeplara {

class Registry;

// Makes the state folder's components, and the operations of theirs that buttons bind to, known
// to content files.
void registerState(Registry& registry);

}  // namespace zeplara
