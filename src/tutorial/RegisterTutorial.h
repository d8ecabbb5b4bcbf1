#pragma once

namespace zeplara {

class Registry;

// Makes the tutorial folder's components, and the operations of theirs that buttons bind to, known
// to content files.
void registerTutorial(Registry& registry);

}  // namespace zeplara
