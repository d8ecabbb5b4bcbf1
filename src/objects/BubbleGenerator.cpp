#include "objects/BubbleGenerator.h"

#include "platform/core/ContentLoader.h"
#include "platform/core/Engine.h"
#include "sound/AudioController.h"

namespace zeplara {

// Each one makes objects every few steps: a file with hundreds of them would stall the game.

void BubbleGenerator::describe(Fields& fields) {
    fields.add("bubblePrefab", bubblePrefab).add("fastGenerator", fastGenerator);
}

int BubbleGenerator::liveChildren() const {
    int count = 0;
    // A destroyed bubble can still be listed among the children, so it is left out of the count.
    for (const auto& child : gameObject().children()) count += child->destroyed() ? 0 : 1;
    return count;
}

void BubbleGenerator::onStep() {
    if (counter == 0) {
        if (GameObject* bubble = engine().instantiate(bubblePrefab, gameObject().position())) {
            bubble->setParent(&gameObject());
            // A template cannot point into the scene: the bubble borrows the generator's clips.
            const auto* own = gameObject().getComponent<AudioController>();
            auto* its = bubble->getComponent<AudioController>();
            // A bubble that has its own list keeps it.
            if (own && its && !its->SoundsList) its->SoundsList = own->SoundsList;
        }
    }
    if (counter >= 0) --counter;
    // Once set to 60, the counter reaches 0 after 60 steps and the next one spawns. A failed spawn
    // adds no child, so the wait simply starts over.
    if (counter < 0 && (fastGenerator || liveChildren() == 0)) counter = SPAWN_DELAY;
}

}  // namespace zeplara
