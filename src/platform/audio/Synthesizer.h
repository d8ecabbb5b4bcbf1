#pragma once

#include "platform/audio/PcmClip.h"
#include "platform/audio/SoundDefinition.h"

namespace zeplara {

// Renders a parsed definition into a clip at PcmClip::SAMPLE_RATE, scaled to the definition's peak.
// A looping definition yields exactly its loop length, with every tail wrapped round to the start.
PcmClip synthesize(const SoundDefinition& definition);

}  // namespace zeplara
