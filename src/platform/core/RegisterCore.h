#pragma once

namespace zeplara {

class Registry;

// Makes the engine's own components (bodies, colliders, forces, joints) and the "action" asset
// kind known to content files.
void registerCore(Registry& registry);

}  // namespace zeplara
