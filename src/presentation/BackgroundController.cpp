/*
 * Holds one backdrop, then cross-fades it into the next as a step counter runs down. While one
 * instance lives, later ones destroy themselves, so the counter and picture number carry on across
 * scene loads. Fades reach the screen through the colours of each backdrop's direct children.
 */
#include "presentation/BackgroundController.h"

#include "platform/core/Engine.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIImage.h"

namespace zeplara {

Handle<BackgroundController> BackgroundController::instance;

BackgroundController* BackgroundController::Instance() { return instance.get(); }

void BackgroundController::describe(Fields& fields) {
    fields.add("timeCounter", timeCounter).add("activeBackgroundNumber", activeBackgroundNumber).add("backgrounds", backgrounds);
}

void BackgroundController::onCreate() {
    if (instance) {
        engine().destroy(gameObject());
        return;
    }
    instance = handle<BackgroundController>();
    engine().keepAcrossLoads(gameObject());
}

void BackgroundController::onStep() {
    if (instance.get() != this || backgrounds.empty()) return;
    const int t = --timeCounter;
    if (t > FADE_STEPS - 1) return;
    const size_t count = backgrounds.size();
    const size_t current = static_cast<size_t>(activeBackgroundNumber - 1) % count;
    // The number counts from 1, so it is also the next picture's index: with three pictures,
    // number 3 fades index 2 into index 0, then wraps to 1.
    const size_t next = static_cast<size_t>(activeBackgroundNumber) >= count ? 0 : static_cast<size_t>(activeBackgroundNumber);
    // The two alphas add up to 1: 0.98 and 0.02 at t = 49, 0 and 1 at t = 0.
    ChangeColorForChilds(backgrounds[current].get(), Color{1.0f, 1.0f, 1.0f, static_cast<float>(t) * FADE_PER_STEP});
    ChangeColorForChilds(backgrounds[next].get(), Color{1.0f, 1.0f, 1.0f, static_cast<float>(FADE_STEPS - t) * FADE_PER_STEP});
    if (t > 0) return;
    timeCounter = CYCLE_STEPS;
    if (++activeBackgroundNumber > static_cast<int>(count)) activeBackgroundNumber = 1;
}

void BackgroundController::onSceneLoaded(int buildIndex) {
    if (buildIndex > LAST_MENU_SCENE) engine().destroy(gameObject());
}

void BackgroundController::onDestroy() {
    // A duplicate destroyed by onCreate must leave the surviving instance's handle alone.
    if (instance.get() == this) instance.reset();
}

void BackgroundController::ChangeColorForChilds(GameObject* background, Color colour) {
    if (!background) return;
    for (const auto& child : background->children()) {
        if (auto* sprite = child->getComponent<SpriteRenderer>()) sprite->color = colour;
        if (auto* image = child->getComponent<UIImage>()) image->setColor(colour);
    }
}

}  // namespace zeplara
