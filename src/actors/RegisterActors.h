#pragma once

namespace zeplara {

class Registry;

// Makes the actors folder's components known to content files.
void registerActors(Registry& registry);

}  // namespace zeplara
