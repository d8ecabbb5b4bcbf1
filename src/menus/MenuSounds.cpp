#include "platform/core/Actions.h"
#include "sound/AudioController.h"

namespace zeplara {

// The menu screens' buttons sound through their scene's audio controller.
ZEPLARA_ACTION(AudioController, playButtonClicked)
ZEPLARA_ACTION(AudioController, playButtonClickedSecondary)

}  // namespace zeplara
