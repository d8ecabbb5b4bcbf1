#include "app/GameRun.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "app/BotRun.h"
#include "app/GameServices.h"
#include "app/GameplaySummary.h"
#include "app/ReplayKeeper.h"
#include "level/CanvasController.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/core/Engine.h"
#include "platform/render/Screenshot.h"
#include "platform/services/DataFolder.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiEventSystem.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"

namespace zeplara {

std::string messageText(const std::string& message) { return printableText(message, MAX_MESSAGE_BYTES); }

namespace {

// What a recorded run depended on (difficulty, game speed, owned upgrades) goes into the game state
// and the run's save store, which every scene reads as it loads.
void applyRecordedState(Engine& engine, const RunOptions& options) {
    if (options.carried >= 0.0) engine.time().setCarriedSeconds(options.carried);
    if (options.timeScale >= 0.0f) engine.time().setTimeScale(options.timeScale);
    if (options.setHints) {
        for (int i = 0; i < Globals::numberOfHints; ++i) GameStatus::setShownHint(i, false);
        for (const int index : options.hints) GameStatus::setShownHint(index, true);
    }
    if (options.difficulty < 0 && options.gameSpeed < 0.0f && !options.setUpgrades && !options.setHints) return;
    if (options.difficulty >= 0) GameStatus::setGameDifficulty(options.difficulty);
    if (options.gameSpeed >= 0.0f) GameStatus::setGameSpeed(options.gameSpeed);
    if (options.setUpgrades) {
        const size_t count = GameStatus::ownedUpgrades().size();
        for (size_t i = 0; i < count; ++i) GameStatus::setUnlockedUpgrade(static_cast<int>(i), false);
        for (const int index : options.upgrades) GameStatus::setUnlockedUpgrade(index, true);
    }
    // Every scene reads the game state from the store as it loads: the values go there too.
    GameSaveController::SaveGame(engine);
}

// A scene is named by the build list or by its build index in decimal; none is the first.
bool loadStartScene(Engine& engine, const std::string& scene) {
    if (scene.empty()) return engine.loadSceneNow(0);
    const bool isIndex = scene.find_first_not_of("0123456789") == std::string::npos && scene.size() < 6;
    return isIndex ? engine.loadSceneNow(std::stoi(scene)) : engine.loadSceneNow(scene);
}

// Writes `text` to `file`, closed and checked: a full disk shows only when the last bytes go out.
bool writeSummary(const std::string& text, const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return !out.fail();
}

std::string summaryText(const nlohmann::json& summary) {
    // Whatever the game's components add, bytes that are not UTF-8 are replaced, never thrown on.
    return summary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The summary of a run on `engine` (null when it never started) after `frames` game frames.
nlohmann::json runSummary(Engine* engine, const RunOptions& options, long long frames, const std::string& error) {
    nlohmann::json out;
    // Names and messages may hold any bytes (a scene name from the command line, a script line):
    // the summary stays valid UTF-8.
    out["scene"] = engine ? validUtf8(engine->activeSceneName()) : "";
    out["sceneIndex"] = engine ? engine->activeSceneIndex() : -1;
    out["frames"] = frames;
    out["steps"] = engine ? engine->time().stepCount() : 0;
    out["seed"] = options.seed;
    if (!error.empty()) out["error"] = validUtf8(error);
    nlohmann::json objects = nlohmann::json::array();
    if (engine) {
        for (GameObject* object : engine->allObjects()) {
            const Vec3 p = object->position();
            objects.push_back({{"path", validUtf8(object->path())},
                               {"tag", validUtf8(object->tag())},
                               {"active", object->activeInTree()},
                               {"position", {summaryNumber(p.x), summaryNumber(p.y), summaryNumber(p.z)}}});
        }
        addGameplaySummary(*engine, out);
    }
    out["objects"] = std::move(objects);
    return out;
}

}  // namespace

GameRun::GameRun(RunOptions options) : options_(std::move(options)) {
    if (!options_.dataDir.empty()) {
        dataFolder_ = resolveDataFolder(std::filesystem::path(options_.dataDir));
    } else if (options_.windowed) {
        dataFolder_ = resolveDataFolder();
    } else {
        scratch_ = std::make_unique<TemporaryDataFolder>();
        dataFolder_ = scratch_->path();
    }
}

GameRun::~GameRun() {
    // The scene goes before the services it may still use while being destroyed, and the log,
    // which may sit in a scratch folder, before the folder.
    replays_.reset();
    engine_.reset();
    services_.reset();
    if (logOpen_) Log::closeFile();
}

bool GameRun::fail(const std::string& message) {
    // Messages quote files and the command line; they reach the terminal and the summary as
    // one line of UTF-8 without control bytes, and never grow with the input.
    error_ = messageText(message);
    failed_ = true;
    return false;
}

bool GameRun::start() {
    if (options_.logToDataFolder) logOpen_ = Log::openFile((dataFolder_ / "zeplara.log").string());
    if (scratch_) scratch_->announce();
    engine_ = std::make_unique<Engine>(options_.contentDir);
    engine_->random().setSeed(options_.seed);
    std::string why;
    if (!options_.inputFile.empty() && !script_.load(options_.inputFile, why)) return fail(why);
    if (!engine_->loadContent()) return fail(engine_->lastError());
    services_ = std::make_unique<GameServices>(dataFolder_, options_.contentDir, !options_.windowed);
    services_->install(*engine_);
    // The stored progress is in the game state before any scene reads it or saves over it.
    GameSaveController::LoadGame(*engine_);
    applyRecordedState(*engine_, options_);
    replays_ = std::make_unique<ReplayKeeper>(*engine_, dataFolder_);
    replays_->install();
    if (options_.bot) bot_ = std::make_unique<BotRun>(options_);
    if (!loadStartScene(*engine_, options_.scene)) return fail(engine_->lastError());
    return true;
}

bool pauseForBackground(Engine& engine, const RunOptions& options) {
    if (!options.inputFile.empty() || options.bot) return false;
    return openPauseMenu(engine);
}

bool openPauseMenu(Engine& engine) {
    for (GameObject* object : engine.allObjects()) {
        auto* hud = object->getComponent<CanvasController>();
        if (!hud || !object->activeInTree()) continue;
        const bool wasOpen = hud->menuPanel && hud->menuPanel->activeInTree();
        hud->PauseForBackground();
        return !wasOpen && hud->menuPanel && hud->menuPanel->activeInTree();
    }
    return false;
}

bool clickScripted(Engine& engine, const std::string& path, std::string& error) {
    GameObject* object = engine.findObject(path);
    if (!object) {
        error = "no object '" + printableText(path, 80) + "' in the scene";
        return false;
    }
    return UiEventSystem::click(*object, error);
}

bool applyInputEvent(Engine& engine, const InputEvent& event, std::string& error) {
    const std::string where = "step " + std::to_string(event.step) + ": ";
    switch (event.kind) {
    case InputEvent::Kind::Click: {
        std::string why;
        if (!clickScripted(engine, event.path, why)) {
            error = where + "click '" + printableText(event.path, 80) + "': " + why;
            return false;
        }
        return true;
    }
    case InputEvent::Kind::Down:
    case InputEvent::Kind::Up:
    case InputEvent::Kind::UpClick: {
        // A held button's halves reach it as the pointer's did, hidden or not: the watch screen
        // hides the on-screen controls that the recorded player held.
        GameObject* object = engine.findObject(event.path);
        UIButton* button = object ? object->getComponent<UIButton>() : nullptr;
        if (!button) {
            error = where + InputScript::eventText(event).substr(0, 10) + ": no button '" + printableText(event.path, 80) + "' in the scene";
            return false;
        }
        const Handle<UIButton> alive = button->handle<UIButton>();
        if (event.kind == InputEvent::Kind::Down) {
            button->firePress();
            return true;
        }
        button->fireRelease();
        if (event.kind == InputEvent::Kind::UpClick && alive && alive->isActiveAndEnabled() && alive->interactable) alive->fireClick();
        return true;
    }
    case InputEvent::Kind::Pause:
        openPauseMenu(engine);
        return true;
    case InputEvent::Kind::Press:
    case InputEvent::Kind::Release: break;
    }
    Key key;
    Input::keyFromName(event.control, key);
    if (event.kind == InputEvent::Kind::Press)
        engine.input().keyDown(key);
    else
        engine.input().keyUp(key);
    return true;
}

bool ScriptedInput::applyDue(Engine& engine, long long step, std::string& error) {
    const auto& events = script_.events();
    while (next_ < events.size() && events[next_].step <= step) {
        if (!applyInputEvent(engine, events[next_++], error)) return false;
    }
    return true;
}

bool GameRun::frame() {
    std::string why;
    if (bot_ && !bot_->apply(*engine_, frame_, why)) return fail(why);
    if (!script_.applyDue(*engine_, frame_, why)) return fail(why);
    replays_->beforeFrame(frame_);
    engine_->runOneFrame(Time::STEP_SECONDS);
    replays_->afterFrame();
    ++frame_;
    return true;
}

bool GameRun::play() {
    if (!engine_ && !start()) return false;
    while (frame_ < options_.steps) {
        if (!frame()) return false;
        if (botFinished()) break;
    }
    return true;
}

void GameRun::backgroundPaused() {
    if (replays_) replays_->backgroundPaused();
}

bool GameRun::botFinished() const { return bot_ && bot_->finished(); }

AudioSystem* GameRun::audio() const { return services_ ? services_->audio.get() : nullptr; }

nlohmann::json GameRun::summary() const { return summary(error_); }

nlohmann::json GameRun::summary(const std::string& error) const {
    return runSummary(engine_.get(), options_, frame_, error);
}

std::string GameRun::summaryText() const { return zeplara::summaryText(summary()); }

int GameRun::finish(const std::string& displayError) {
    int code = failed_ ? 1 : 0;
    const auto report = [&code](const std::string& message) {
        std::cerr << "zeplara: " << message << "\n";
        code = 1;
    };
    if (failed_) report(error_);
    if (!displayError.empty()) report(messageText(displayError));
    // A window saves its own last frame; a headless run renders one without any display.
    if (!options_.windowed && !failed_ && !options_.screenshotFile.empty()) {
        std::string why;
        if (!saveScreenshot(*engine_, options_.screenshotFile, options_.windowWidth, options_.windowHeight, why)) {
            report("screenshot: " + messageText(why));
        }
    }
    std::string why;
    if (bot_ && !options_.recordFile.empty() && !bot_->write(options_.recordFile, frame_, why))
        report(messageText(why));
    const std::string text = zeplara::summaryText(summary(failed_ ? error_ : messageText(displayError)));
    if (!options_.summaryFile.empty()) {
        if (!writeSummary(text, options_.summaryFile)) {
            report("cannot write '" + printableText(options_.summaryFile, 200) + "'");
        }
    } else if (!options_.windowed) {
        // A full disk or a closed pipe behind stdout loses the summary: that is a failed run.
        std::cout << text << std::flush;
        if (!std::cout) report("cannot write the summary to stdout");
    }
    return code;
}

}  // namespace zeplara
