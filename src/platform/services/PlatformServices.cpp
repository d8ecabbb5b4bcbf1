#include "platform/services/PlatformServices.h"

#include "platform/base/Log.h"
#include "platform/services/WebAddress.h"

namespace zeplara {

PlatformServices::PlatformServices(std::string applicationId, std::filesystem::path dataFolder)
    : applicationId_(std::move(applicationId)), dataFolder_(std::move(dataFolder)) {}

bool PlatformServices::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        // Only the scheme's worth of it: the rest may be anything.
        Log::warning("open URL: refused an address that is not http or https (" +
                     std::to_string(url.size()) + " characters)");
        return false;
    }
    lastOpenedUrl_ = url;
    return launchUrl(url);
}

void PlatformServices::share(const std::string& text, const std::string& title, const std::string& imagePath) {
    lastShare_ = ShareRequest{text, title, imagePath};
    deliverShare(*lastShare_);
}

}  // namespace zeplara
