#include "app/ReplayStorage.h"

namespace zeplara {

void keptReplayWritten() {}

}  // namespace zeplara
