#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace zeplara {

class AudioSystem;
class PlatformServices;

// Makes what a run takes from the machine it runs on: the platform's services (the browser, the
// share sheet, quitting) and the sound output. One file per kind of run makes them:
// BackendsDesktop.cpp and BackendsWeb.cpp for the machine the game was built for (the build
// takes one of the two), BackendsRecording.cpp for headless runs on any of them.
class Backends {
public:
    virtual ~Backends() = default;

    // The platform's services for the application `applicationId` keeping its files in `dataFolder`.
    virtual std::unique_ptr<PlatformServices> platform(const std::string& applicationId,
                                                       const std::filesystem::path& dataFolder) const = 0;
    // The sound output, with the clips of `contentDir`.
    virtual std::unique_ptr<AudioSystem> audio(const std::string& contentDir) const = 0;

    // The desktop's or the browser's backends, whichever this program was built for.
    static const Backends& machine();
    // A headless run's: the platform only records what was asked, the sound is recorded silence.
    static const Backends& recording();
};

}  // namespace zeplara
