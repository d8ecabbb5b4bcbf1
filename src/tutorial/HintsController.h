#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "tutorial/Hint.h"

namespace zeplara {

class HintPanel;

// Plays a scene's tips: each hint of `hintsToPlay` shows at its own step within the scene's
// first 301 steps, once per player unless it is marked to show every time, on the hint panel of
// the screen it sits on (the level select, the shop or the level canvas beside it).
class HintsController final : public Component {
    ZEPLARA_COMPONENT(HintsController)
public:
    // Physics steps since the scene started.
    int timeCounter = 0;
    std::vector<int> hintsToPlay;
    // One per entry of `hintsToPlay`: its sprite is that entry's picture.
    std::vector<ObjectRef> gameObjectsWithImages;
    std::vector<Hint> hints;

    // Timed hints are tested while the counter, before its step, is at most this.
    static constexpr int LAST_TESTED_STEP = 300;

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;

    // Shows the entry at `index` of `hintsToPlay` if its rules allow; `playNow` skips the step test.
    void ShowHintByIndex(int index, bool playNow);
    // Shows hint `hintNumber` with the given picture, whatever its rules, and records it.
    void ShowHint(int hintNumber, GameObject* gameObjectWithImage);
    // The number of the hint on the panel of this screen now, or -1 when none is open.
    int shownHintNumber() const;

private:
    HintPanel* panel() const;
    bool conditionMet(const Hint& hint) const;
    int onPanel_ = -1;
};

}  // namespace zeplara
