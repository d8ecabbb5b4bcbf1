/*
 * Holds the single copy of the flag, which starts out false.
 */
#include "state/TutorialFlag.h"

namespace zeplara {

bool TutorialFlag::isVideoTutorialPlayedNow = false;

}  // namespace zeplara
