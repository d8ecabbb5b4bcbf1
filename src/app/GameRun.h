#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "platform/ui/UiLayout.h"

namespace zeplara {

class AudioSystem;
class Engine;
class GameServices;
class ReplayKeeper;
class TemporaryDataFolder;

struct RunOptions {
    std::string scene;  // a build-list name, or a build index in decimal; empty: the first scene
    long long steps = 0;
    uint64_t seed = 1;
    std::string inputFile;
    std::string summaryFile;  // empty: the summary goes to stdout
    std::string contentDir;
    // Empty: the player's own folder for the windowed game, a scratch folder for any other run.
    std::string dataDir;
    std::string screenshotFile;
    // The window's size, which headless screenshots are taken at too.
    int windowWidth = DEFAULT_SCREEN_WIDTH;
    int windowHeight = DEFAULT_SCREEN_HEIGHT;
    // A real window (with sound and the desktop's browser and clipboard) rather than headless.
    bool windowed = false;
    // The run's log goes to zeplara.log in its data folder (the game's own runs; tests and tools
    // keep it to the terminal).
    bool logToDataFolder = false;
    // The bot plays instead of a script; its input is written to `recordFile` when one is named.
    bool bot = false;
    std::string recordFile;
    // What a recorded run depended on, set into the game state before the scene loads (from an
    // input script's header): -1 or unset leaves the stored value.
    int difficulty = -1;
    float gameSpeed = -1.0f;
    bool setUpgrades = false;
    std::vector<int> upgrades;
    // The tips already shown, the game time carried towards the next step and the time scale
    // as a kept replay's level began; unset (false, negative) leaves them as they are.
    bool setHints = false;
    std::vector<int> hints;
    double carried = -1.0;
    float timeScale = -1.0f;
};

class BotRun;

// Applies one scripted event: a key to the keyboard state, a click to the UI.
bool applyInputEvent(Engine& engine, const InputEvent& event, std::string& error);

// What a scripted "<step> click PATH" does: clicks the UI element at that object path as a
// pointer would; false with `error` set when there is no such object or it cannot be clicked.
bool clickScripted(Engine& engine, const std::string& path, std::string& error);

// The game went to the background: a level being played opens its pause menu, which waits for
// the player's return, as a phone game does. A run that follows an input script plays on, so a
// script replays the same game whatever happens to its window. True when a menu was opened.
bool pauseForBackground(Engine& engine, const RunOptions& options);
// Opens a level's pause menu as going to the background does; true when one opened.
bool openPauseMenu(Engine& engine);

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

// One run of the game, whoever plays it: the program headless or in a window (the browser's page
// too), a test or a tool. Frames are game frames of one physics step; the same scene, seed and
// input give the same summary byte for byte, headless or in a window.
class GameRun final {
public:
    // Settles the run's data folder; nothing else happens before start().
    explicit GameRun(RunOptions options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The folder the run keeps its save, settings and log in: the one it was given; without one,
    // the player's own for the windowed game, and for any other run (a tool's, a test's) a
    // scratch folder that goes with the run, so none of them ever touches the player's save.
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    // Makes the engine, seeds it, loads the content and the input script, installs the run's
    // services with the stored progress loaded, sets what a recording depended on and loads the
    // scene. False with error() set when any of it fails.
    bool start();
    // One game frame: the bot's or the script's input due, then the engine's frame. False (with
    // error() set) when the input fails.
    bool frame();
    // start() unless done, then frames until the step budget is spent or the bot has left its level.
    bool play();
    // The game went to the background and a level's pause menu opened: the player's doing, as a
    // kept replay must show it.
    void backgroundPaused();
    // The bot has left its won level: the run has nothing more to play.
    bool botFinished() const;
    // After the last frame: reports every failure on stderr, saves the headless screenshot,
    // writes the bot's input as a script and the summary where asked (a headless run given no
    // file prints it). `displayError` is the window's own failure, if any. Returns the exit code.
    int finish(const std::string& displayError = "");

    long long framesRun() const { return frame_; }
    nlohmann::json summary() const;
    std::string summaryText() const;
    const std::string& error() const { return error_; }
    const RunOptions& options() const { return options_; }
    Engine& engine() { return *engine_; }
    // The run's sound, which a window silences while it is in the background.
    AudioSystem* audio() const;

private:
    nlohmann::json summary(const std::string& error) const;
    bool fail(const std::string& message);

    RunOptions options_;
    // Declared before what keeps files in it, so it goes after them.
    std::unique_ptr<TemporaryDataFolder> scratch_;
    std::filesystem::path dataFolder_;
    bool logOpen_ = false;
    // Declared before the engine: the scene goes first, then the services it may still use.
    std::unique_ptr<GameServices> services_;
    std::unique_ptr<Engine> engine_;
    // Goes before the engine, handing the player's own store back to it if a replay is playing.
    std::unique_ptr<ReplayKeeper> replays_;
    ScriptedInput script_;
    std::unique_ptr<BotRun> bot_;
    long long frame_ = 0;
    bool failed_ = false;
    std::string error_;
};

}  // namespace zeplara
