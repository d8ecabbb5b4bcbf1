#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/InputScript.h"

namespace zeplara {

// What a kept replay's header says: what the run depended on, which build and content played
// it, and what the win was worth.
struct ReplayHeader {
    std::string scene;
    // The random source's state and the game time carried towards the next step as the level's
    // first frame began, and the time scale then.
    uint64_t seed = 1;
    double carried = 0.0;
    float timeScale = 1.0f;
    long long frames = 0;
    int difficulty = 1;
    float speed = 1.0f;
    std::vector<int> upgrades;
    // The tips already shown when the level began: a tip shown again would pause the game.
    std::vector<int> hints;
    std::string version;
    std::string content;
    int stars = 0;
    int money = 0;
};

// How good a won run was, for keeping the best one of a level.
struct ReplayMerit {
    int stars = 0;
    int money = 0;
    long long frames = 0;
};

// True when `run` beats `kept`: more stars, then more money, then fewer frames. A tie keeps the
// replay already kept.
bool betterRun(const ReplayMerit& run, const ReplayMerit& kept);

// The version of the game this build is, as a replay names it.
const char* gameVersion();

// A short fingerprint of the files under `contentDir` (names and bytes) that a run of the scene in
// `sceneFile` (relative to the folder) loads: every file but the other scenes. Two folders with
// the same fingerprint play that level the same. Empty when the folder cannot be read.
std::string contentFingerprint(const std::filesystem::path& contentDir, const std::string& sceneFile);

// The replay as a whole file: the header lines, then the events.
std::string replayText(const ReplayHeader& header, const std::vector<InputEvent>& events);

// Reads a kept replay: false with `error` naming the file and the line or header field when it
// is not one (unreadable, missing or bad fields, events past its frames).
bool readReplay(const std::filesystem::path& file, ReplayHeader& header, InputScript& script, std::string& error);

// Why a replay that reads well still cannot be played here: another version of the game or other
// content, or a scene other than `scene`. Empty when it plays as it was recorded.
std::string replayMismatch(const ReplayHeader& header, const std::string& scene, const std::string& content);

// Writes `text` to `file` whole or not at all: into a file beside it, then renamed over it.
bool writeWholeFile(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace zeplara
