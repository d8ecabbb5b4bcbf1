#include "HudFixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/ClassWideState.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/base/Log.h"
#include "state/Globals.h"
#include "tutorial/Tutorial.h"

namespace zeplara::testing {

void HudFixture::SetUp() {
    static int counter = 0;
    Log::setThreshold(LogLevel::Error);
    data = std::filesystem::temp_directory_path() /
           ("zeplara-hud-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(data);
    resetClassWideState();
}

void HudFixture::TearDown() {
    runner.reset();
    std::filesystem::remove_all(data);
    resetClassWideState();
}

void HudFixture::open(const std::string& scene) {
    runner.reset();
    RunOptions options;
    options.contentDir = ZEPLARA_CONTENT_DIR;
    options.dataDir = data.string();
    options.scene = scene;
    runner = std::make_unique<HeadlessRunner>(options);
    ASSERT_TRUE(runner->start()) << runner->error();
    for (GameObject* object : engine().roots()) {
        if (object->getComponent<CanvasController>()) return;
    }
    GameObject* made = engine().instantiate(engine().findTemplate("LevelController"), {0.0f, 0.0f, 0.0f});
    ASSERT_NE(made, nullptr);
    GameObject* figure = engine().instantiate(engine().findTemplate("Player"), {0.0f, 0.0f, 0.0f});
    ASSERT_NE(figure, nullptr);
    figure->getComponent<PlayerController>()->gameController = made->handle();
    figure->getComponent<PlayerController>()->powerButton = made->find("HUD/ButtonPower")->handle();
    made->getComponent<GameOverPlayerDead>()->player = figure->handle();
}

void HudFixture::withoutTipsOrLesson() {
    for (int hint = 0; hint < Globals::numberOfHints; ++hint) GameStatus::setShownHint(hint, true);
    for (GameObject* object : engine().roots()) {
        if (auto* lesson = object->getComponent<Tutorial>()) lesson->setEnabled(false);
    }
}

void HudFixture::frames(int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(runner->advance()) << runner->error();
}

GameObject& HudFixture::controller() {
    for (GameObject* object : engine().roots()) {
        if (object->getComponent<CanvasController>()) return *object;
    }
    ADD_FAILURE() << "no level controller in " << engine().activeSceneName();
    throw std::runtime_error("no level controller");
}

GameOverPlayerDead& HudFixture::lives() { return *controller().getComponent<GameOverPlayerDead>(); }

CanvasController& HudFixture::hud() { return *controller().getComponent<CanvasController>(); }

PlayerController& HudFixture::player() {
    GameObject* current = lives().player.get();
    if (!current) throw std::runtime_error("no current player");
    return *current->getComponent<PlayerController>();
}

GameObject& HudFixture::hudObject(const std::string& pathUnderHud) {
    GameObject* found = controller().find("HUD/" + pathUnderHud);
    if (!found) throw std::runtime_error("no HUD/" + pathUnderHud);
    return *found;
}

void HudFixture::killPlayer() { player().isPlayerDead = true; }

std::vector<std::string> HudFixture::events() const {
    std::vector<std::string> names;
    std::ifstream in(data / "events.jsonl");
    std::string line;
    while (std::getline(in, line)) names.push_back(nlohmann::json::parse(line)["event"]);
    return names;
}

int HudFixture::played(const std::string& clip) {
    auto& backend = static_cast<RecordingAudioBackend&>(engine().service<AudioSystem>()->backend());
    return static_cast<int>(backend.playCount(clip));
}

}  // namespace zeplara::testing
