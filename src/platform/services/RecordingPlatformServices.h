#pragma once

#include "platform/services/PlatformServices.h"

namespace zeplara {

// The headless backend for tests and bots: it only records what was asked (see lastOpenedUrl
// and lastShare) and counts the requests.
class RecordingPlatformServices final : public PlatformServices {
public:
    using PlatformServices::PlatformServices;

    // Addresses accepted so far.
    int openedUrlCount() const { return openedUrlCount_; }
    // Makes the browser refuse from now on (true) or take every page again, as a machine without
    // a browser does.
    void setBrowserMissing(bool missing) { browserMissing_ = missing; }
    // Share requests so far.
    int shareCount() const { return shareCount_; }
    // Makes the share sheet take files (true), as a phone's does, or none (the default).
    void setSharesFiles(bool takes) { sharesFiles_ = takes; }

protected:
    bool launchUrl(const std::string& url) override;
    void deliverShare(const ShareRequest& request) override;
    bool deliverFile(const std::string&, const std::string&) override { return sharesFiles_; }

private:
    int openedUrlCount_ = 0;
    int shareCount_ = 0;
    bool browserMissing_ = false;
    bool sharesFiles_ = false;
};

}  // namespace zeplara
