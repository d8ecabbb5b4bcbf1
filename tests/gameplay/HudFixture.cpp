/*
 * Opens shipped scenes for tests of the in-level display and finds the objects they work on. Each
 * accessor searches the current scene anew, so it stays right after a scene is reopened; open()
 * must come first.
 */
#include "HudFixture.h"

#include "state/Globals.h"
#include "tutorial/Tutorial.h"

namespace zeplara::testing {

void HudFixture::open(const std::string& scene) {
    ShippedRun::open(scene);
    // A fatal assertion leaves only the function it is in, so the failure has to be checked here.
    if (HasFatalFailure()) return;
    for (GameObject* object : engine().roots()) {
        if (object->getComponent<CanvasController>()) return;
    }
    // For a scene without a level controller, makes one and a player, then links them both ways.
    GameObject* made = engine().instantiate(engine().findTemplate("LevelController"), {0.0f, 0.0f, 0.0f});
    ASSERT_NE(made, nullptr);
    GameObject* figure = engine().instantiate(engine().findTemplate("Player"), {0.0f, 0.0f, 0.0f});
    ASSERT_NE(figure, nullptr);
    figure->getComponent<PlayerController>()->gameController = made->handle();
    figure->getComponent<PlayerController>()->powerButton = made->find("HUD/ButtonPower")->handle();
    made->getComponent<GameOverPlayerDead>()->player = figure->handle();
}

void HudFixture::withoutTipsOrLesson() {
    // Must follow open(), since the lesson is switched off in the objects of the current scene.
    for (int hint = 0; hint < Globals::numberOfHints; ++hint) GameStatus::setShownHint(hint, true);
    for (GameObject* object : engine().roots()) {
        if (auto* lesson = object->getComponent<Tutorial>()) lesson->setEnabled(false);
    }
}

GameObject& HudFixture::controller() {
    for (GameObject* object : engine().roots()) {
        if (object->getComponent<CanvasController>()) return *object;
    }
    ADD_FAILURE() << "no level controller in " << engine().activeSceneName();
    // A reference has to be returned, so with nothing found the way out is to throw.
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

// Sets the flag alone; its consequences need further frames.
void HudFixture::killPlayer() { player().isPlayerDead = true; }

}  // namespace zeplara::testing
