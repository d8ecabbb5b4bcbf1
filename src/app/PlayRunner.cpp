#include "app/PlayRunner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/GameWindow.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/SpriteRenderer.h"

namespace zeplara {

namespace {

// Everything a windowed run uses, kept off the stack: in the browser the frames run after
// playInWindow has been left (its stack is gone then), and the run lives as long as the page.
// The run (its scene, then its services) goes before the window.
struct WindowedRun {
    GameWindow window;
    std::unique_ptr<GameRun> run;
    std::ofstream frameLog;
    int code = 0;
};

// The pilot as drawn: the first sprite under the object tagged as the player.
const GameObject* drawnPilot(const Engine& engine) {
    for (const GameObject* player : engine.findObjectsWithTag("Player")) {
        if (!player->activeInTree()) continue;
        if (const auto* sprite = player->getComponentInChildren<SpriteRenderer>()) return &sprite->gameObject();
    }
    return nullptr;
}

void logFrame(WindowedRun& played, bool drawn) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::ostream& out = played.frameLog;
    char line[160];
    std::snprintf(line, sizeof line, "%.6f %.6f %.6f %d %lld", std::chrono::duration<double>(now).count(),
                  played.window.lastFrameWork(), played.window.lastFramePassed(), drawn ? 1 : 0,
                  played.window.gameFrames());
    out << line;
    if (const GameObject* pilot = drawnPilot(played.run->engine())) {
        const DrawnPose shown = played.window.drawnPose(*pilot);
        const Vec3 at = pilot->position();
        std::snprintf(line, sizeof line, " %.6f %.6f %.6f %.6f", shown.at.x, shown.at.y, at.x, at.y);
        out << line;
    }
    out << '\n';
}

// After the last frame: the run's report and summary, while the window still drives the scene.
void finishRun(WindowedRun& played) {
    played.code = played.run->finish(played.window.error());
    played.window.detach();
}

}  // namespace

int playInWindow(std::unique_ptr<GameRun> run, const WindowPlay& play) {
    const auto state = std::make_unique<WindowedRun>();
    WindowedRun* played = state.get();
    played->run = std::move(run);
    GameRun& game = *played->run;
    GameWindow& window = played->window;
    if (!play.frameLogFile.empty()) {
        played->frameLog.open(play.frameLogFile);
        if (!played->frameLog) {
            std::cerr << "zeplara: --frame-log: cannot write " << messageText(play.frameLogFile) << "\n";
            return 1;
        }
    }
    GameWindow::Options shape;
    shape.width = game.options().windowWidth;
    shape.height = game.options().windowHeight;
    shape.refreshHz = play.refreshHz;
    std::string error;
    if (!window.open(shape, error)) {
        std::cerr << "zeplara: " << messageText(error) << "\n";
        return 1;
    }
    if (!game.start()) return game.finish();
    window.attach(game.engine());
    // A phone game goes quiet while another app is in front, and a level waits paused.
    window.setMuteHook([played](bool muted) {
        if (AudioSystem* audio = played->run->audio()) audio->setMuted(muted);
        if (muted && pauseForBackground(played->run->engine(), played->run->options())) played->run->backgroundPaused();
    });
    // Scripted input and the budget count game frames, as in headless runs: the same script
    // and seed play the same game whatever the display's frame rate.
    window.setGameFrameLimit(game.options().steps);
    window.setGameFrame([played](long long gameFrames) {
        GameRun& playing = *played->run;
        if (!playing.frame()) return false;
        // Once the bot has left its won level, this frame is the run's last, as headless.
        if (playing.botFinished()) played->window.setGameFrameLimit(gameFrames + 1);
        return true;
    });
    window.setFrameLimit(play.frames);
    // X may end the process on the spot once its connection breaks: the save goes out first.
    window.setDisplayLostHook([played] {
        if (KeyValueStore* store = played->run->engine().service<KeyValueStore>()) store->flush();
    });
    window.setScreenshotFile(game.options().screenshotFile);
    if (played->frameLog.is_open()) window.setFrameShownHook([played](bool drawn) { logFrame(*played, drawn); });
    if (play.reportFirstFrame) {
        window.setFirstFrameHook([] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-frame %.6f\n", std::chrono::duration<double>(now).count());
            std::fflush(stdout);
        });
    }
    // The game's quit button asks the platform; the loop ends after that frame.
    PlatformServices* platform = game.engine().service<PlatformServices>();
    window.runLoop([platform] { return !(platform && platform->quitRequested()); },
                   [played, platform] {
                       finishRun(*played);
                       if (platform && platform->quitRequested()) platform->quitFinished();
                   });
    return played->code;
}

}  // namespace zeplara
