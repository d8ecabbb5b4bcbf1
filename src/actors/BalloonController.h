#pragma once

#include "characters/FirstComponent.h"
#include "platform/core/Body.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "state/Function.h"

namespace zeplara {

class GameObject;

// A free balloon: grows, rises and pops when the player, one of its balloons or its missiles
// touch it. A rewarded one pays money that grows with the combo of quick pops.
class BalloonController final : public Component {
    ZEPLARA_COMPONENT(BalloonController)
public:
    static constexpr int GROWTH_STEPS = 60;
    static constexpr int COMBO_TIME = 85;

    float explosionRadius = Function::BLAST_REACH;
    TemplateRef balloonExplosion;
    bool staticBalloon = false;
    bool rewardedBalloon = false;
    TemplateRef collectedMoney;
    ObjectRef gameController;
    bool decreaseBonusCounter = false;

    // The combo of all balloons: the current multiplier and the steps before it lapses.
    static int comboCounter;
    static int bonusTimeCounter;

    void describe(Fields& fields) override;
    void onCreate() override;
    void onStep() override;
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;

    int growthStepsLeft() const { return resizeCounter; }

private:
    int GetBalloonValue() const;
    void AddCombo();
    void RewardBalloon();
    void pushPlayer(GameObject& playerRoot);
    void burst();
    void destroySelf();

    int resizeCounter = GROWTH_STEPS;
    FirstComponent<Body> body_;
    bool popped_ = false;
};

}  // namespace zeplara
