#pragma once

namespace zeplara {

class Registry;

// Makes the presentation folder's components known to content files.
void registerPresentation(Registry& registry);

}  // namespace zeplara
