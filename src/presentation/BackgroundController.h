#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// The menus' shared backdrop: full-screen pictures that take turns, each held for a while and
// then cross-faded into the next, in an endless cycle. One instance lives across the menu scenes
// so the cycle carries on between them; loading a level or the tutorial removes it.
class BackgroundController final : public Component {
    ZEPLARA_COMPONENT(BackgroundController)
public:
    static constexpr int CYCLE_STEPS = 250;
    static constexpr int FADE_STEPS = 50;
    static constexpr float FADE_PER_STEP = 0.02f;
    // Scenes past this build index are the levels and the tutorial.
    static constexpr int LAST_MENU_SCENE = 3;

    int timeCounter = CYCLE_STEPS;
    int activeBackgroundNumber = 1;
    // Children of this object, so they go along with it; each one's direct children are sprites.
    std::vector<ObjectRef> backgrounds;

    // The live instance, or null.
    static BackgroundController* Instance();

    void describe(Fields& fields) override;
    void onCreate() override;
    void onStep() override;
    void onSceneLoaded(int buildIndex) override;
    void onDestroy() override;

private:
    void ChangeColorForChilds(GameObject* background, Color colour);
    static Handle<BackgroundController> instance;
};

}  // namespace zeplara
