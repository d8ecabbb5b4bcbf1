#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "platform/ui/UiLayout.h"

namespace zeplara {

class Engine;
class GameServices;

struct RunOptions {
    std::string scene;  // a build-list name, or a build index in decimal
    long long steps = 0;
    uint64_t seed = 1;
    std::string inputFile;
    std::string summaryFile;  // empty: the summary goes to stdout
    std::string contentDir;
    std::string dataDir;
    std::string screenshotFile;
    // The window's size, which headless screenshots are taken at too.
    int windowWidth = DEFAULT_SCREEN_WIDTH;
    int windowHeight = DEFAULT_SCREEN_HEIGHT;
    // A real window (with sound and the desktop's browser and clipboard) rather than headless.
    bool windowed = false;
    // The bot plays instead of a script; its input is written to `recordFile` when one is named.
    bool bot = false;
    std::string recordFile;
    // What a recorded run depended on, set into the game state before the scene loads (from an
    // input script's header): -1 or unset leaves the stored value.
    int difficulty = -1;
    float gameSpeed = -1.0f;
    bool setUpgrades = false;
    std::vector<int> upgrades;
};

class BotRun;

// Applies one scripted event: a key to the keyboard state, a click to the UI.
bool applyInputEvent(Engine& engine, const InputEvent& event, std::string& error);

// Sets what a recorded run depended on (difficulty, game speed, owned upgrades) into the game state
// and the run's save store, which every scene reads as it loads.
void applyRecordedState(const Engine& engine, const RunOptions& options);

// What a scripted "<step> click PATH" does: clicks the UI element at that object path as a
// pointer would; false with `error` set when there is no such object or it cannot be clicked.
bool clickScripted(Engine& engine, const std::string& path, std::string& error);

// The game went to the background: a level being played opens its pause menu, which waits for
// the player's return, as a phone game does. A run that follows an input script plays on, so a
// script replays the same game whatever happens to its window. True when a menu was opened.
bool pauseForBackground(Engine& engine, const RunOptions& options);

// Feeds a scripted input into a running engine: keys to the keyboard state, clicks to the UI.
class ScriptedInput final {
public:
    bool load(const std::string& file, std::string& error) { return script_.load(file, error); }
    // Applies every event due at or before `step`; false with `error` set when a click fails.
    bool applyDue(Engine& engine, long long step, std::string& error);

private:
    InputScript script_;
    size_t next_ = 0;
};

// The longest a run's error may be; every quoted part of it is shorter still.
constexpr std::size_t MAX_MESSAGE_BYTES = 2000;
// A message as a run reports it: valid UTF-8, control bytes written out, at most MAX_MESSAGE_BYTES.
std::string messageText(const std::string& message);

// Writes `text` to `file` (nothing when `file` is empty), closed and checked: a full disk
// shows only when the last bytes go out.
bool writeSummary(const std::string& text, const std::string& file);

// The JSON summary of a run on `engine` (null when it never started) after `frames` frames of
// Time::STEP_SECONDS, with `error` when the run failed. Headless and windowed runs share it.
nlohmann::json runSummary(Engine* engine, const RunOptions& options, long long frames, const std::string& error);

// Runs a scene without window or sound, frame by frame at one physics step per frame, and
// makes the JSON summary. The same scene, seed and input give the same summary byte for byte.
class HeadlessRunner final {
public:
    explicit HeadlessRunner(RunOptions options);
    ~HeadlessRunner();

    // Loads the content and the scene; false with error() set when either fails.
    bool start();
    // Runs one frame (applying the script's events of this frame first); false on a script error.
    bool advance();
    // start(), then advance() until the step budget is spent (or the bot has left its level).
    bool run();
    // Writes the bot's input as a script, when the run was asked to record it.
    bool writeRecord(std::string& error) const;
    long long framesRun() const { return frame_; }
    nlohmann::json summary() const;
    std::string summaryText() const;
    const std::string& error() const { return error_; }
    Engine& engine() { return *engine_; }

private:
    RunOptions options_;
    // Declared before the engine: the scene goes first, then the services it may still use.
    std::unique_ptr<GameServices> services_;
    std::unique_ptr<Engine> engine_;
    ScriptedInput script_;
    std::unique_ptr<BotRun> bot_;
    long long frame_ = 0;
    std::string error_;
};

}  // namespace zeplara
