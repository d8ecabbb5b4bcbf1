/*
 * Counts shares and accepted launches in memory; a launch without a browser fails before the
 * counter moves.
 */
#include "platform/services/RecordingPlatformServices.h"

namespace zeplara {

bool RecordingPlatformServices::launchUrl(const std::string&) {
    if (browserMissing_) return false;
    ++openedUrlCount_;
    return true;
}

void RecordingPlatformServices::deliverShare(const ShareRequest&) { ++shareCount_; }

}  // namespace zeplara
