#pragma once

#include "platform/services/PlatformServices.h"

namespace zeplara {

// The browser backend: addresses open in a new tab; sharing goes to the browser's share sheet
// (with the picture where it takes files), or onto the clipboard where there is no share sheet.
class BrowserPlatformServices final : public PlatformServices {
public:
    using PlatformServices::PlatformServices;
    // Tells the page (its Module.onQuit), which offers to play again.
    void quitFinished() override;

protected:
    bool launchUrl(const std::string& url) override;
    void deliverShare(const ShareRequest& request) override;
    bool deliverFile(const std::string& path, const std::string& title) override;
};

}  // namespace zeplara
