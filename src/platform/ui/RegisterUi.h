#pragma once

namespace zeplara {

class Registry;

// Makes the components of what the screen shows (UI, sprites, animators, camera, world texts)
// and the "animator" and "sprite" asset kinds known to content files.
void registerUi(Registry& registry);

}  // namespace zeplara
