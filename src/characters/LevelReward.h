#pragma once

#include "platform/base/Math.h"
#include "platform/core/Fields.h"

namespace zeplara {

class Engine;
class GameController;

// The way every in-level reward is paid: a floating "+$" text at the place of the reward,
// then the money award and the level score, with the same amount.
class LevelReward final {
public:
    // `combo` above 0 colours the text by the balloon combo. A missing text template shows
    // nothing; the money is paid all the same.
    static void pay(Engine& engine, const TemplateRef& collectedMoney, Vec3 at, const ObjectRef& gameController,
                    int amount, int combo = 0);
    // The GameController of `gameController`, or, when the reference is empty (an object made
    // from a template, which cannot point into a scene), the level's own one.
    static GameController* gameControllerOf(Engine& engine, const ObjectRef& gameController);
};

}  // namespace zeplara
