#pragma once

namespace zeplara {

class Registry;

// Makes the drawing and UI components and the "animator" and "sprite" asset kinds known to
// content files.
void registerRender(Registry& registry);

}  // namespace zeplara
