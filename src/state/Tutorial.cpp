/*
 * Gives the flag its storage; it is false at process start.
 */
#include "state/Tutorial.h"

namespace zeplara {

bool Tutorial::isVideoTutorialPlayedNow = false;

}  // namespace zeplara
