#include "app/PlayRunner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/GameServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/GameWindow.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/PlatformServices.h"

namespace zeplara {

namespace {

// A window has no stdout to speak of: its summary is written only where asked.
bool writeSummary(const std::string& text, const std::string& file) {
    if (file.empty()) return true;
    std::ofstream out(file);
    out << text;
    return static_cast<bool>(out);
}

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
    // Declared before the engine: the scene goes first, then the services it may still use.
    std::unique_ptr<GameServices> services;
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
    services = GameServices::startRun(engine, options);
    window.attach(engine);
    // A phone game goes quiet while another app is in front.
    AudioSystem* audio = services->audio.get();
    window.setMuteHook([audio](bool muted) {
        if (audio) audio->setMuted(muted);
    });
    // Scripted input and the budget count game frames, as in headless runs: the same script
    // and seed play the same game whatever the display's frame rate.
    window.setGameFrameLimit(options.steps);
    window.setGameFrameHook([&](long long gameFrames) { return script.applyDue(engine, gameFrames, error); });
    window.setFrameLimit(frames);
    // X may end the process on the spot once its connection breaks: the save goes out first.
    window.setDisplayLostHook([&engine] {
        if (KeyValueStore* store = engine.service<KeyValueStore>()) store->flush();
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
    int code = 0;
    if (!loaded) {
        std::cerr << "zeplara: " << engine.lastError() << "\n";
        code = 1;
    } else {
        // The game's quit button asks the platform; the loop ends after that frame.
        const PlatformServices* platform = engine.service<PlatformServices>();
        while (window.runFrame()) {
            if (platform && platform->quitRequested()) break;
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
    const std::string summary =
        runSummary(&engine, options, window.gameFrames(), error.empty() ? window.error() : error)
            .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
        "\n";
    window.detach();
    if (!writeSummary(summary, options.summaryFile)) {
        std::cerr << "zeplara: cannot write '" << options.summaryFile << "'\n";
        code = 1;
    }
    return code;
}

}  // namespace zeplara
