#pragma once

#include <memory>
#include <string>

#include "app/Backends.h"
#include "platform/audio/AudioSystem.h"

namespace zeplara {

// The backends of a kind of run: its platform services `Services` (made from the application id and
// the data folder) and a sound device, or recorded silence when `SILENT`.
template <class Services, bool SILENT>
class BackendsOf final : public Backends {
public:
    std::unique_ptr<PlatformServices> platform(const std::string& applicationId,
                                               const std::filesystem::path& dataFolder) const override {
        return std::make_unique<Services>(applicationId, dataFolder);
    }
    std::unique_ptr<AudioSystem> audio(const std::string& contentDir) const override {
        return AudioSystem::create(contentDir, SILENT);
    }
};

}  // namespace zeplara
