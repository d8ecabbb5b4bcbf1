#pragma once

namespace zeplara {

class Registry;

// Makes the characters folder's components known to content files.
void registerCharacters(Registry& registry);

}  // namespace zeplara
