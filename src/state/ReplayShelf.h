#pragma once

#include <string>

namespace zeplara {

// The kept replays as the level popup and the watch screen reach them, through the engine's
// services; the app fills it in. A level is named by its level index.
class ReplayShelf {
public:
    virtual ~ReplayShelf() = default;
    // A won run of the level is kept.
    virtual bool hasReplay(int levelIndex) const = 0;
    // Starts watching the level's kept replay: its scene loads at the end of the frame. Returns
    // "" then, or what to tell the player when it cannot be played (another version of the game,
    // other content, a damaged file).
    virtual std::string watch(int levelIndex) = 0;
    // A kept replay is playing now.
    virtual bool watching() const = 0;
    // Leaves the replay for the level select, which opens the watched level's popup again.
    virtual void closeWatch() = 0;
    // Once after a replay was closed, the level index whose popup the level select opens again
    // (the viewer pressed Watch there); -1 otherwise.
    virtual int takeLevelToReopen() = 0;
    // Hands the replay being watched to the share sheet: "" when it took it, or what to tell the
    // player instead (where the file lies).
    virtual std::string shareWatched() = 0;
};

}  // namespace zeplara
