#include "app/Backends.h"

#include "platform/audio/AudioSystem.h"
#include "platform/services/BrowserPlatformServices.h"

namespace zeplara {
namespace {

// The page's tabs and share sheet; the sound through the browser's audio by SDL_mixer.
class BrowserBackends final : public Backends {
public:
    std::unique_ptr<PlatformServices> platform(const std::string& applicationId,
                                               const std::filesystem::path& dataFolder) const override {
        return std::make_unique<BrowserPlatformServices>(applicationId, dataFolder);
    }
    std::unique_ptr<AudioSystem> audio(const std::string& contentDir) const override {
        return AudioSystem::create(contentDir, false);
    }
};

}  // namespace

const Backends& Backends::machine() {
    static const BrowserBackends browser;
    return browser;
}

}  // namespace zeplara
