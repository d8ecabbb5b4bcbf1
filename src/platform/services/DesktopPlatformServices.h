#pragma once

#include "platform/services/PlatformServices.h"

namespace zeplara {

// The desktop backend: the browser through SDL_OpenURL (never a shell), sharing through the
// clipboard (title, then the text); without SDL video the share is only recorded and logged.
class DesktopPlatformServices final : public PlatformServices {
public:
    using PlatformServices::PlatformServices;

protected:
    bool launchUrl(const std::string& url) override;
    void deliverShare(const ShareRequest& request) override;
};

}  // namespace zeplara
