#include "app/Runner.h"

#include <cmath>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/core/Engine.h"

namespace zeplara {

RunnerHooks& RunnerHooks::instance() {
    static RunnerHooks hooks;
    return hooks;
}

HeadlessRunner::HeadlessRunner(RunOptions options) : options_(std::move(options)) {}

HeadlessRunner::~HeadlessRunner() {
    if (!engine_) return;
    // The scene goes before the services it may still use while being destroyed.
    const Engine* gone = engine_.get();
    if (Engine::current() == gone) Engine::setCurrent(nullptr);
    engine_.reset();
    for (auto& hook : RunnerHooks::instance().teardown) hook(gone);
}

bool HeadlessRunner::start() {
    engine_ = std::make_unique<Engine>(options_.contentDir);
    Engine::setCurrent(engine_.get());
    engine_->random().setSeed(options_.seed);
    // Messages quote files and the command line; they reach stderr and the summary as UTF-8.
    if (!options_.inputFile.empty() && !script_.load(options_.inputFile, error_)) {
        error_ = validUtf8(error_);
        return false;
    }
    if (!engine_->loadContent()) {
        error_ = validUtf8(engine_->lastError());
        return false;
    }
    for (auto& hook : RunnerHooks::instance().setup) hook(*engine_, options_);
    const std::string& scene = options_.scene;
    const bool isIndex = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos && scene.size() < 6;
    const bool loaded = isIndex ? engine_->loadSceneNow(std::stoi(scene)) : engine_->loadSceneNow(scene);
    if (!loaded) {
        error_ = validUtf8(engine_->lastError());
        return false;
    }
    return true;
}

bool ScriptedInput::applyDue(Engine& engine, long long step, std::string& error) {
    const auto& events = script_.events();
    while (next_ < events.size() && events[next_].step <= step) {
        const InputEvent& event = events[next_++];
        if (event.kind == InputEvent::Kind::Click) {
            auto& click = RunnerHooks::instance().click;
            std::string why = "no user interface to click in";
            if (!click || !click(engine, event.path, why)) {
                error = "step " + std::to_string(event.step) + ": click '" + event.path + "': " + why;
                return false;
            }
            continue;
        }
        Key key;
        Input::keyFromName(event.control, key);
        if (event.kind == InputEvent::Kind::Press) engine.input().keyDown(key);
        else engine.input().keyUp(key);
    }
    return true;
}

bool HeadlessRunner::advance() {
    if (!script_.applyDue(*engine_, frame_, error_)) {
        error_ = validUtf8(error_);
        return false;
    }
    engine_->runOneFrame(Time::STEP_SECONDS);
    ++frame_;
    return true;
}

bool HeadlessRunner::run() {
    if (!engine_ && !start()) return false;
    while (frame_ < options_.steps) {
        if (!advance()) return false;
    }
    return true;
}

namespace {

// Rounded so that summaries stay readable; the run itself is exact and repeatable anyway.
double tidy(float value) {
    const double rounded = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

}  // namespace

nlohmann::json HeadlessRunner::summary() const {
    nlohmann::json out;
    // Names and messages may hold any bytes (a scene name from the command line, a script line):
    // the summary stays valid UTF-8.
    out["scene"] = engine_ ? validUtf8(engine_->activeSceneName()) : "";
    out["sceneIndex"] = engine_ ? engine_->activeSceneIndex() : -1;
    out["frames"] = frame_;
    out["steps"] = engine_ ? engine_->time().stepCount() : 0;
    out["seed"] = options_.seed;
    if (!error_.empty()) out["error"] = validUtf8(error_);
    nlohmann::json objects = nlohmann::json::array();
    if (engine_) {
        for (GameObject* object : engine_->allObjects()) {
            const Vec3 p = object->position();
            objects.push_back({{"path", validUtf8(object->path())},
                               {"tag", validUtf8(object->tag())},
                               {"active", object->activeInTree()},
                               {"position", {tidy(p.x), tidy(p.y), tidy(p.z)}}});
        }
        for (auto& hook : RunnerHooks::instance().summary) hook(*engine_, out);
    }
    out["objects"] = std::move(objects);
    return out;
}

std::string HeadlessRunner::summaryText() const {
    // Whatever a summary hook adds, bytes that are not UTF-8 are replaced, never thrown on.
    return summary().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace zeplara
