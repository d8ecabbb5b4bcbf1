#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "presentation/CameraController.h"
#include "support/ShippedRun.h"

namespace zeplara {
namespace {

// The arenas wider than one view, whose view follows the pilot by a factor of their own.
struct WideArena {
    const char* scene;
    const char* leftWall;
    const char* rightWall;
};

void PrintTo(const WideArena& row, std::ostream* out) { *out << row.scene; }

const std::vector<WideArena> WIDE = {
    {"Level_9", "WallLeft", "WallRight"},
    {"Level_12", "WallLeft", "WallRight"},
    {"Level_15", "WallLeft", "WallRight"},
};

// Half the width of a 16:9 view, less the pilot's own half width: a pilot farther from the
// view's centre than this is partly off the screen. A 20:9 view is wider still.
constexpr float IN_SIGHT = 4.0f * 16.0f / 9.0f / 2.0f - 0.2f;

class WideArenas : public ::testing::TestWithParam<WideArena>, public testing::ShippedRun {
protected:
    WideArenas() : ShippedRun("wide") {}
};

TEST_P(WideArenas, TheViewKeepsThePilotInSightFromWallToWall) {
    open(GetParam().scene);
    frames(1);
    Engine& engine = this->engine();
    CameraController* camera = nullptr;
    for (GameObject* object : engine.allObjects()) {
        if (auto* found = object->getComponent<CameraController>()) camera = found;
    }
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->cameraMovement, CameraController::CameraMovement::anyDirection);
    for (const char* wall : {GetParam().leftWall, GetParam().rightWall}) {
        GameObject* object = engine.findObject(wall);
        ASSERT_NE(object, nullptr) << wall;
        // A pilot against the wall's inner face, 0.25 in from its centre line.
        const float pilot = std::fabs(object->position().x) - 0.25f;
        const float fromViewCentre = pilot - pilot * camera->cameraMoveSpeed;
        EXPECT_LT(fromViewCentre, IN_SIGHT) << wall << ": the view's follow factor is too small for this arena";
        EXPECT_GT(fromViewCentre, 0.0f);
        // The backdrop moves with the view, a little slower for depth, never ahead of it.
        EXPECT_LE(camera->backgroundMoveSpeed, camera->cameraMoveSpeed);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, WideArenas, ::testing::ValuesIn(WIDE),
                         [](const ::testing::TestParamInfo<WideArena>& param) { return std::string(param.param.scene); });

}  // namespace
}  // namespace zeplara
