#include "app/PlayRunner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/BotRun.h"
#include "app/GameServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Text.h"
#include "platform/core/Engine.h"
#include "platform/render/GameWindow.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/PlatformServices.h"

namespace zeplara {

namespace {

// A window has no stdout to speak of: its summary is written only where asked.

// Everything a windowed run uses, kept off the stack: in the browser the frames run after
// playInWindow has been left (its stack is gone then), and the run lives as long as the page.
// In the order of the original locals: the scene goes first, then its services, the window last.
struct WindowedRun {
    RunOptions options;
    GameWindow window;
    std::unique_ptr<GameServices> services;
    std::unique_ptr<Engine> engine;
    ScriptedInput script;
    std::unique_ptr<BotRun> bot;
    std::string error;
    int code = 0;
};

// After the last frame: what went wrong, and the summary where asked.
void finishRun(WindowedRun& run) {
    GameWindow& window = run.window;
    const std::string& error = run.error;
    if (!error.empty()) {
        std::cerr << "zeplara: " << messageText(error) << "\n";
        run.code = 1;
    }
    if (!window.error().empty()) {
        std::cerr << "zeplara: " << messageText(window.error()) << "\n";
        run.code = 1;
    }
    const std::string summary =
        runSummary(run.engine.get(), run.options, window.gameFrames(), error.empty() ? window.error() : error)
            .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
        "\n";
    window.detach();
    std::string recordError;
    if (run.bot && !run.options.recordFile.empty() && !run.bot->write(run.options.recordFile, window.gameFrames(), recordError)) {
        std::cerr << "zeplara: " << messageText(recordError) << "\n";
        run.code = 1;
    }
    if (!writeSummary(summary, run.options.summaryFile)) {
        std::cerr << "zeplara: cannot write '" << printableText(run.options.summaryFile, 200) << "'\n";
        run.code = 1;
    }
}

}  // namespace

int playInWindow(const RunOptions& requested, long long frames, bool reportFirstFrame) {
    const auto state = std::make_unique<WindowedRun>();
    WindowedRun* run = state.get();
    RunOptions& options = run->options;
    options = requested;
    options.windowed = true;
    // The window first: without a display the player hears so at once, before any loading.
    GameWindow& window = run->window;
    std::string& error = run->error;
    GameWindow::Options shape;
    shape.width = options.windowWidth;
    shape.height = options.windowHeight;
    if (!window.open(shape, error)) {
        std::cerr << "zeplara: " << messageText(error) << "\n";
        return 1;
    }
    run->engine = std::make_unique<Engine>(options.contentDir);
    Engine& engine = *run->engine;
    engine.random().setSeed(options.seed);
    if (!engine.loadContent()) {
        std::cerr << "zeplara: " << messageText(engine.lastError()) << "\n";
        return 1;
    }
    if (!options.inputFile.empty() && !run->script.load(options.inputFile, error)) {
        std::cerr << "zeplara: " << messageText(error) << "\n";
        return 1;
    }
    run->services = GameServices::startRun(engine, options);
    applyRecordedState(engine, options);
    if (options.bot) run->bot = std::make_unique<BotRun>(options);
    window.attach(engine);
    // A phone game goes quiet while another app is in front, and a level waits paused.
    AudioSystem* audio = run->services->audio.get();
    window.setMuteHook([audio, run](bool muted) {
        if (audio) audio->setMuted(muted);
        if (muted) pauseForBackground(*run->engine, run->options);
    });
    // Scripted input and the budget count game frames, as in headless runs: the same script
    // and seed play the same game whatever the display's frame rate.
    window.setGameFrameLimit(options.steps);
    window.setGameFrameHook([run](long long gameFrames) {
        if (run->bot) {
            if (!run->bot->apply(*run->engine, gameFrames, run->error)) return false;
            // Once the bot has left its won level, this frame is the run's last, as headless.
            if (run->bot->finished()) run->window.setGameFrameLimit(gameFrames + 1);
        }
        return run->script.applyDue(*run->engine, gameFrames, run->error);
    });
    window.setFrameLimit(frames);
    // X may end the process on the spot once its connection breaks: the save goes out first.
    window.setDisplayLostHook([run] {
        if (KeyValueStore* store = run->engine->service<KeyValueStore>()) store->flush();
    });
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
    if (!loaded) {
        std::cerr << "zeplara: " << messageText(engine.lastError()) << "\n";
        run->code = 1;
        finishRun(*run);
    } else {
        // The game's quit button asks the platform; the loop ends after that frame.
        PlatformServices* platform = engine.service<PlatformServices>();
        window.runLoop([platform] { return !(platform && platform->quitRequested()); },
                       [run, platform] {
                           finishRun(*run);
                           if (platform && platform->quitRequested()) platform->quitFinished();
                       });
    }
    return run->code;
}

}  // namespace zeplara
