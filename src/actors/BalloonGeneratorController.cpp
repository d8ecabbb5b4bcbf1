#include "actors/BalloonGeneratorController.h"

#include "actors/BalloonController.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/Engine.h"

namespace zeplara {

// Each one makes objects every few steps: a file with hundreds of them would stall the game.

void BalloonGeneratorController::describe(Fields& fields) {
    fields.add("balloon", balloon)
        .add("fastGenerator", fastGenerator)
        .add("staticGenerator", staticGenerator)
        .add("randomSpawnTime", randomSpawnTime)
        .add("spawnTime", spawnTime)
        .add("randomSpawnTimeFloor", randomSpawnTimeFloor)
        .add("randomSpawnTimeCeiliing", randomSpawnTimeCeiliing);
}

int BalloonGeneratorController::RandomNumber() {
    return engine().random().range(randomSpawnTimeFloor, randomSpawnTimeCeiliing);
}

void BalloonGeneratorController::onStart() {
    if (randomSpawnTime) counter = RandomNumber();
}

void BalloonGeneratorController::onStep() {
    if (counter == 0) {
        if (GameObject* made = engine().instantiate(balloon, gameObject().position() + SPAWN_OFFSET)) {
            made->setParent(&gameObject());
            if (auto* controller = made->getComponent<BalloonController>()) controller->staticBalloon = staticGenerator;
        }
    }
    // Falling from 0 to -1 here keeps the same countdown from spawning twice.
    if (counter >= 0) --counter;
    // Its own permanent child is always there: one child means no balloon of its own is left.
    if (gameObject().children().size() == 1 && counter < 0) counter = randomSpawnTime ? RandomNumber() : PLAIN_DELAY;
    // Does not wait for earlier balloons to go. A spawnTime of 50 is counted from 50 down to 0, so
    // balloons come 51 steps apart.
    if (fastGenerator && counter < 0) counter = randomSpawnTime ? RandomNumber() : spawnTime;
}

}  // namespace zeplara
