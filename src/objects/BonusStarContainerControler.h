#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// A level's bonus stars: shows them one at a time, each a while after the level starts or the
// previous one is picked, and the treasure chest once all of them are taken. Its object carries
// the sound component the stars play on.
class BonusStarContainerControler final : public Component {
    ZEPLARA_COMPONENT(BonusStarContainerControler)
public:
    // Physics steps from the start or a pick-up to the next star.
    static constexpr int NEXT_STAR_DELAY = 50;

    // The stars, children of this object, in the order they are shown.
    std::vector<ObjectRef> stars;
    // The chest; its parent carries a sound component.
    ObjectRef treasureChest;

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;

    // Called by a star when it is picked up.
    void StartActivatingNextStar();

    int stepsToNextStar() const { return timeCounter; }

private:
    void ActivateNextStar();
    void ActivateTreasureChest();

    int timeCounter = 0;
};

}  // namespace zeplara
