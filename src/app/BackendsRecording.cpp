#include "app/Backends.h"

#include "platform/audio/AudioSystem.h"
#include "platform/services/RecordingPlatformServices.h"

namespace zeplara {
namespace {

// Tests, bots and recordings: nothing leaves the process, and every request can be looked at.
class RecordingBackends final : public Backends {
public:
    std::unique_ptr<PlatformServices> platform(const std::string& applicationId,
                                               const std::filesystem::path& dataFolder) const override {
        return std::make_unique<RecordingPlatformServices>(applicationId, dataFolder);
    }
    std::unique_ptr<AudioSystem> audio(const std::string& contentDir) const override {
        return AudioSystem::create(contentDir, true);
    }
};

}  // namespace

const Backends& Backends::recording() {
    static const RecordingBackends recorder;
    return recorder;
}

}  // namespace zeplara
