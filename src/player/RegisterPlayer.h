#pragma once

namespace zeplara {

class Registry;

// Makes the player folder's components known to content files.
void registerPlayer(Registry& registry);

}  // namespace zeplara
