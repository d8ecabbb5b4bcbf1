#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Moves the level's camera (and in some modes its background) on every physics step: following
// the player, following it vertically within bounds, scrolling after a delay, or not at all.
class CameraController final : public Component {
    ZEPLARA_COMPONENT(CameraController)
public:
    enum class CameraMovement { anyDirection = 0, vertical = 1, horizontal = 2, noMovement = 3 };

    static constexpr float VERTICAL_OFFSET = 0.2f;
    static constexpr float VERTICAL_MIN = -0.1927881f;
    static constexpr float VERTICAL_MAX = 14.69279f;
    static constexpr float BACKGROUND_SCROLL_FACTOR = 0.5f;

    CameraMovement cameraMovement = CameraMovement::noMovement;
    ObjectRef player;
    ObjectRef background;
    float cameraMoveSpeed = 0.1f;
    float backgroundMoveSpeed = 0.1f;
    int timeCounter = 150;
    float movementSpeed = 0.005f;

    void describe(Fields& fields) override;
    void onStep() override;

private:
    void followAnyDirection();
    void followVertically();
    void scrollHorizontally();
};

}  // namespace zeplara
