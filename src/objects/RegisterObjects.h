#pragma once

namespace zeplara {

class Registry;

// Makes the objects folder's components known to content files.
void registerObjects(Registry& registry);

}  // namespace zeplara
