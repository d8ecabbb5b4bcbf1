/*
 * Each step turns the followed player's position into a percentage of the way left and writes it
 * to the UIText on the same object, switching to the replacement player after a respawn.
 */
#include "level/DistanceLeft.h"

#include <cmath>
#include <string>

#include "level/GameOverPlayerDead.h"
#include "platform/core/Engine.h"
#include "platform/ui/UIText.h"

namespace zeplara {

void DistanceLeft::describe(Fields& fields) { fields.add("player", player).add("horizontal", horizontal); }

std::string DistanceLeft::distanceText(float x, float y, bool horizontal) {
    // Across, x = 14.35 leaves 17.15 of 34.3, so 50%. Nothing is clamped: past the end the value
    // turns negative, and before the start it exceeds 100.
    const double value = horizontal ? (HORIZONTAL_END - static_cast<double>(x)) * 100.0 / HORIZONTAL_LENGTH
                                    : (VERTICAL_END - static_cast<double>(y)) * 100.0 / VERTICAL_LENGTH;
    // Halves go to the even neighbour, the default rounding mode.
    const long rounded = std::lrint(value);
    return "Distance: " + std::to_string(rounded) + "%";
}

void DistanceLeft::onStart() {
    // The first lives component found is kept; without one, a lost player is never replaced here
    // and the text stays as last written.
    for (GameObject* object : engine().allObjects()) {
        if (auto* lives = object->getComponent<GameOverPlayerDead>()) {
            lives_ = lives->handle<GameOverPlayerDead>();
            return;
        }
    }
}

GameObject* DistanceLeft::followedPlayer() {
    if (GameObject* current = player.get()) return current;
    // The first player is gone after a death: follow the one that replaced it.
    if (const GameOverPlayerDead* lives = lives_.get()) player = lives->player;
    return player.get();
}

void DistanceLeft::onStep() {
    GameObject* followed = followedPlayer();
    if (!followed) return;
    auto* text = gameObject().getComponent<UIText>();
    if (!text) return;
    const Vec3 p = followed->position();
    text->setText(distanceText(p.x, p.y, horizontal));
}

}  // namespace zeplara
