#pragma once

namespace zeplara {

class Registry;

// Makes the demo folder's components known to content files.
void registerDemo(Registry& registry);

}  // namespace zeplara
