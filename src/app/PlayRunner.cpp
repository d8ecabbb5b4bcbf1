#include "app/PlayRunner.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "platform/core/Engine.h"
#include "platform/render/GameWindow.h"
#include "platform/services/PlatformServices.h"

namespace zeplara {

PlayHooks& PlayHooks::instance() {
    static PlayHooks hooks;
    return hooks;
}

namespace {

// Scripted input and the step budget count physics steps. While the game is frozen (a pause, a
// panel) no steps run, so frozen time counts in step lengths: otherwise a script could never
// press the resume button and a budget would never run out.
class ScriptClock final {
public:
    explicit ScriptClock(const Engine& engine)
        : engine_(engine), steps_(engine.time().stepCount()), last_(std::chrono::steady_clock::now()) {}

    long long ticks() const { return ticks_ + static_cast<long long>(frozenSeconds_ / Time::STEP_SECONDS); }

    void afterFrame() {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        const auto steps = engine_.time().stepCount();
        if (steps != steps_) {
            ticks_ += static_cast<long long>(steps - steps_);
            steps_ = steps;
        } else if (engine_.time().timeScale() <= 0.0f) {
            frozenSeconds_ += seconds;
        }
    }

private:
    const Engine& engine_;
    unsigned long long steps_;
    long long ticks_ = 0;
    double frozenSeconds_ = 0.0;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace

int playInWindow(const RunOptions& requested, long long frames, bool reportFirstFrame) {
    RunOptions options = requested;
    options.windowed = true;
    // The window first: without a display the player hears so at once, before any loading.
    GameWindow window;
    std::string error;
    GameWindow::Options shape;
    shape.width = options.windowWidth;
    shape.height = options.windowHeight;
    if (!window.open(shape, error)) {
        std::cerr << "zeplara: " << error << "\n";
        return 1;
    }
    Engine engine(options.contentDir);
    Engine::setCurrent(&engine);
    engine.random().setSeed(options.seed);
    if (!engine.loadContent()) {
        std::cerr << "zeplara: " << engine.lastError() << "\n";
        return 1;
    }
    ScriptedInput script;
    if (!options.inputFile.empty() && !script.load(options.inputFile, error)) {
        std::cerr << "zeplara: " << error << "\n";
        return 1;
    }
    for (auto& hook : RunnerHooks::instance().setup) hook(engine, options);
    window.attach(engine);
    window.setMuteHook([&engine](bool muted) {
        for (auto& hook : PlayHooks::instance().mute) hook(engine, muted);
    });
    window.setStepLimit(options.steps);
    window.setFrameLimit(frames);
    window.setScreenshotFile(options.screenshotFile);
    if (reportFirstFrame) {
        window.setFirstFrameHook([] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-frame %.6f\n", std::chrono::duration<double>(now).count());
            std::fflush(stdout);
        });
    }
    const std::string& scene = options.scene;
    const bool isIndex = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos && scene.size() < 6;
    const bool loaded = isIndex ? engine.loadSceneNow(std::stoi(scene)) : engine.loadSceneNow(scene);
    int code = 0;
    if (!loaded) {
        std::cerr << "zeplara: " << engine.lastError() << "\n";
        code = 1;
    } else {
        // The game's quit button asks the platform; the loop ends after that frame.
        const PlatformServices* platform = engine.service<PlatformServices>();
        ScriptClock clock(engine);
        // A scripted input plays by the clock's ticks, as in headless runs.
        while (script.applyDue(engine, clock.ticks(), error) && window.runFrame()) {
            if (platform && platform->quitRequested()) break;
            clock.afterFrame();
            // A budget spent while frozen ends the run with the next frame.
            if (options.steps > 0 && clock.ticks() >= options.steps) window.setFrameLimit(window.framesPresented() + 1);
        }
        if (!error.empty()) {
            std::cerr << "zeplara: " << error << "\n";
            code = 1;
        }
        if (!window.error().empty()) {
            std::cerr << "zeplara: " << window.error() << "\n";
            code = 1;
        }
    }
    window.detach();
    for (auto& hook : RunnerHooks::instance().teardown) hook(&engine);
    return code;
}

}  // namespace zeplara
