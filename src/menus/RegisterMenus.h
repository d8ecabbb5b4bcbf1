#pragma once

namespace zeplara {

class Registry;

// Makes the menus folder's components, and the operations of theirs that buttons bind to, known
// to content files.
void registerMenus(Registry& registry);

}  // namespace zeplara
