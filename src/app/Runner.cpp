/*
 * Runs a scene without a window and reports how it ended. start() builds the engine, seeds it,
 * loads content, starts the services, puts recorded state in place and loads the scene last.
 * advance() then gives the bot and the script their turn before each frame, and frame_ ties script
 * steps to frames. The free functions take the engine as a parameter, so they also serve runs that
 * are not a HeadlessRunner. Failures come back as false with a text, which runSummary() puts
 * beside the scene's final state.
 */
#include "app/Runner.h"

#include <cmath>
#include <fstream>

#include "app/BotRun.h"
#include "app/GameServices.h"
#include "app/GameplaySummary.h"
#include "level/CanvasController.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiEventSystem.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"

namespace zeplara {

std::string messageText(const std::string& message) { return printableText(message, MAX_MESSAGE_BYTES); }

HeadlessRunner::HeadlessRunner(RunOptions options) : options_(std::move(options)) {}

HeadlessRunner::~HeadlessRunner() {
    if (!engine_) return;
    // The scene goes before the services it may still use while being destroyed.
    engine_.reset();
    services_.reset();
}

bool HeadlessRunner::start() {
    engine_ = std::make_unique<Engine>(options_.contentDir);
    // Seeded before content, services and scene load, so a draw from this generator during loading
    // already follows the run's seed.
    engine_->random().setSeed(options_.seed);
    // Messages quote files and the command line; they reach the terminal and the summary as
    // one line of UTF-8 without control bytes, and never grow with the input.
    if (!options_.inputFile.empty() && !script_.load(options_.inputFile, error_)) {
        error_ = messageText(error_);
        return false;
    }
    if (!engine_->loadContent()) {
        error_ = messageText(engine_->lastError());
        return false;
    }
    services_ = GameServices::startRun(*engine_, options_);
    applyRecordedState(*engine_, options_);
    if (options_.bot) bot_ = std::make_unique<BotRun>(options_);
    const std::string& scene = options_.scene;
    // The length limit keeps std::stoi in range. "12" loads build index 12 and "007" index 7,
    // while "123456" is looked up as a name.
    const bool isIndex = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos && scene.size() < 6;
    const bool loaded = isIndex ? engine_->loadSceneNow(std::stoi(scene)) : engine_->loadSceneNow(scene);
    if (!loaded) {
        error_ = messageText(engine_->lastError());
        return false;
    }
    return true;
}

bool pauseForBackground(Engine& engine, const RunOptions& options) {
    if (!options.inputFile.empty() || options.bot) return false;
    for (GameObject* object : engine.allObjects()) {
        auto* hud = object->getComponent<CanvasController>();
        if (!hud || !object->activeInTree()) continue;
        // Noted before the call, so a menu that was open already gives false and only one opened
        // here gives true. The first active HUD found decides, and later ones are not tried.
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
    if (event.kind == InputEvent::Kind::Click) {
        std::string why;
        if (!clickScripted(engine, event.path, why)) {
            // A click on a missing object at step 120 reads: step 120: click 'A/B': no object
            // 'A/B' in the scene.
            error = "step " + std::to_string(event.step) + ": click '" + printableText(event.path, 80) + "': " + why;
            return false;
        }
        return true;
    }
    Key key;
    Input::keyFromName(event.control, key);
    if (event.kind == InputEvent::Kind::Press) engine.input().keyDown(key);
    else engine.input().keyUp(key);
    return true;
}

void applyRecordedState(const Engine& engine, const RunOptions& options) {
    // With nothing recorded it leaves before SaveGame, so the stored state is not rewritten.
    if (options.difficulty < 0 && options.gameSpeed < 0.0f && !options.setUpgrades) return;
    if (options.difficulty >= 0) GameStatus::setGameDifficulty(options.difficulty);
    if (options.gameSpeed >= 0.0f) GameStatus::setGameSpeed(options.gameSpeed);
    if (options.setUpgrades) {
        const size_t count = GameStatus::ownedUpgrades().size();
        // Cleared first, so the owned set becomes exactly the recorded one: with four upgrades and
        // a list of just 2, upgrades 0, 1 and 3 end up locked. An empty list with setUpgrades
        // locks them all.
        for (size_t i = 0; i < count; ++i) GameStatus::setUnlockedUpgrade(static_cast<int>(i), false);
        for (const int index : options.upgrades) GameStatus::setUnlockedUpgrade(index, true);
    }
    // Every scene reads the game state from the store as it loads: the values go there too.
    GameSaveController::SaveGame(engine);
}

// Relies on events being ordered by step, since it stops at the first one still to come. With
// events at 3, 3 and 7, step 3 applies two and step 7 the last. next_ moves on before the result
// is known, so a failed event is not tried again.
bool ScriptedInput::applyDue(Engine& engine, long long step, std::string& error) {
    const auto& events = script_.events();
    while (next_ < events.size() && events[next_].step <= step) {
        if (!applyInputEvent(engine, events[next_++], error)) return false;
    }
    return true;
}

bool HeadlessRunner::advance() {
    if (bot_ && !bot_->apply(*engine_, frame_, error_)) {
        error_ = messageText(error_);
        return false;
    }
    if (!script_.applyDue(*engine_, frame_, error_)) {
        error_ = messageText(error_);
        return false;
    }
    engine_->runOneFrame(Time::STEP_SECONDS);
    // Counted only after the frame has run, so after an input error frame_ still holds the number
    // of finished frames.
    ++frame_;
    return true;
}

bool HeadlessRunner::run() {
    if (!engine_ && !start()) return false;
    while (frame_ < options_.steps) {
        if (!advance()) return false;
        // Asked after the frame, so the frame that took the bot's last input is run and counted
        // too.
        if (bot_ && bot_->finished()) break;
    }
    return true;
}

bool HeadlessRunner::writeRecord(std::string& error) const {
    if (!bot_ || options_.recordFile.empty()) return true;
    return bot_->write(options_.recordFile, frame_, error);
}

bool writeSummary(const std::string& text, const std::string& file) {
    if (file.empty()) return true;
    // A file that cannot be opened leaves the stream failed, and that state lasts until the check
    // at the end.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return !out.fail();
}

nlohmann::json HeadlessRunner::summary() const { return runSummary(engine_.get(), options_, frame_, error_); }

// Works without an engine too: the scene name is then empty, the index -1, the steps 0 and the
// object list empty, so the same keys are present.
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
        // Inactive objects are listed as well, told apart by their "active" flag.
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

std::string HeadlessRunner::summaryText() const {
    // Whatever the game's components add, bytes that are not UTF-8 are replaced, never thrown on.
    return summary().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace zeplara
