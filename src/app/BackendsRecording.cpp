#include "app/BackendsOf.h"
#include "platform/services/RecordingPlatformServices.h"

namespace zeplara {

// Tests, bots and recordings: nothing leaves the process, and every request can be looked at.
const Backends& Backends::recording() {
    static const BackendsOf<RecordingPlatformServices, true> recorder;
    return recorder;
}

}  // namespace zeplara
