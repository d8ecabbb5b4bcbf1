#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// The template the watch screen is made from, laid over the level playing a kept replay.
inline constexpr const char* REPLAY_WATCH_TEMPLATE = "ReplayWatch";

// The watch screen over a level that plays a kept replay: keeps the on-screen controls out of
// sight (they still take the replay's own presses), and offers closing the replay and sharing it.
// Its full-screen backing keeps the viewer's touches off the level.
class ReplayWatchPanel final : public Component {
    ZEPLARA_COMPONENT(ReplayWatchPanel)
public:
    // The text that tells the viewer where the file lies, or why the replay stopped.
    ObjectRef note;

    void describe(Fields& fields) override;
    void onFrame() override;

    void CloseReplay();
    void ShareReplay();
    void showNote(const std::string& message);
};

}  // namespace zeplara
