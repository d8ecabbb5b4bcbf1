#include "app/Backends.h"

#include "platform/audio/AudioSystem.h"
#include "platform/services/DesktopPlatformServices.h"

namespace zeplara {
namespace {

// The desktop's launcher and clipboard; the sound device through SDL_mixer.
class DesktopBackends final : public Backends {
public:
    std::unique_ptr<PlatformServices> platform(const std::string& applicationId,
                                               const std::filesystem::path& dataFolder) const override {
        return std::make_unique<DesktopPlatformServices>(applicationId, dataFolder);
    }
    std::unique_ptr<AudioSystem> audio(const std::string& contentDir) const override {
        return AudioSystem::create(contentDir, false);
    }
};

}  // namespace

const Backends& Backends::machine() {
    static const DesktopBackends desktop;
    return desktop;
}

}  // namespace zeplara
