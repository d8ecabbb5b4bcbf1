#include "tutorial/Tutorial.h"

namespace zeplara {

bool Tutorial::isVideoTutorialPlayedNow = false;

}  // namespace zeplara
