#pragma once

namespace zeplara {

class Registry;

// Makes the audio source component and the "clip" asset kind known to content files.
void registerAudio(Registry& registry);

}  // namespace zeplara
