#pragma once

namespace zeplara {

class Registry;

// Makes the sound folder's components known to content files.
void registerSound(Registry& registry);

}  // namespace zeplara
