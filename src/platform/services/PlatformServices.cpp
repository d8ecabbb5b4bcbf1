/*
 * Checks an address before the backend's launchUrl may see it, and remembers what was asked,
 * refused or not. Both open calls end in record(), which counts the request once and passes the
 * outcome back, while shares are stored first and then handed to the backend. The store link is
 * checked when it is opened, not when it is configured.
 */
#include "platform/services/PlatformServices.h"

#include "platform/base/Log.h"
#include "platform/services/WebAddress.h"

namespace zeplara {

PlatformServices::PlatformServices(std::string applicationId, std::filesystem::path dataFolder)
    : applicationId_(std::move(applicationId)), dataFolder_(std::move(dataFolder)) {}

bool PlatformServices::record(const std::string& address, bool opened) {
    ++openRequests_;
    lastOpenRequest_ = OpenRequest{address, opened};
    return opened;
}

bool PlatformServices::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        // Only the scheme's worth of it: the rest may be anything.
        Log::warning("open URL: refused an address that is not http or https (" +
                     std::to_string(url.size()) + " characters)");
        return record(url, false);
    }
    // Set before launching, so it names an address that passed the check even if the browser then
    // fails.
    lastOpenedUrl_ = url;
    return record(url, launchUrl(url));
}


void PlatformServices::configureStorePage(std::string link, std::string storeScheme) {
    storeLink_ = std::move(link);
    storeScheme_ = std::move(storeScheme);
}

bool PlatformServices::openStorePage() {
    // openUrl records this request itself, so returning here keeps it from being counted twice.
    if (isWebAddress(storeLink_)) return openUrl(storeLink_);
    if (!isStoreAddress(storeLink_, storeScheme_)) {
        Log::warning("open store page: refused a link that is neither http(s) nor of the store's scheme (" +
                     std::to_string(storeLink_.size()) + " characters)");
        return record(storeLink_, false);
    }
    // This link goes to launchUrl directly, since openUrl would refuse its scheme.
    lastOpenedUrl_ = storeLink_;
    return record(storeLink_, launchUrl(storeLink_));
}

bool PlatformServices::shareFile(const std::string& path, const std::string& title) {
    lastSharedFile_ = path;
    return deliverFile(path, title);
}

void PlatformServices::share(const std::string& text, const std::string& title, const std::string& imagePath) {
    lastShare_ = ShareRequest{text, title, imagePath};
    deliverShare(*lastShare_);
}

}  // namespace zeplara
