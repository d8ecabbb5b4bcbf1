#pragma once

#include "platform/services/PlatformServices.h"

namespace zeplara {

// The desktop backend: the browser through the desktop's launcher (xdg-open on Linux, SDL's
// opener elsewhere; never a shell), sharing through the clipboard (title, then the text);
// without SDL video the share is only recorded and logged.
class DesktopPlatformServices final : public PlatformServices {
public:
    using PlatformServices::PlatformServices;

    // The program that opens an address in the desktop's browser.
    static constexpr const char* LAUNCHER = "xdg-open";

protected:
    bool launchUrl(const std::string& url) override;
    void deliverShare(const ShareRequest& request) override;
};

}  // namespace zeplara
