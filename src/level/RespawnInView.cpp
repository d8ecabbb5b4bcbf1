#include "level/RespawnInView.h"

#include "level/GameOverPlayerDead.h"
#include "platform/core/GameObject.h"

namespace zeplara {

void RespawnInView::describe(Fields& fields) { fields.add("offsetX", offsetX); }

void RespawnInView::onStep() {
    // The height stays the level's own starting height; only the way along follows the view.
    GameOverPlayerDead::initialPosition.x = gameObject().position().x + offsetX;
}

}  // namespace zeplara
