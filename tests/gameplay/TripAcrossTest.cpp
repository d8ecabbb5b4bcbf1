#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HudFixture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/UIButton.h"
#include "presentation/CameraController.h"

namespace zeplara::testing {
namespace {

// The journey across the night sky scrolls at its own pace: whatever the player does, the pilot
// stays inside the 16:9 playfield the view frames, the slow one carried by the view's left edge,
// the fast one held at its right edge, a fresh one after a death placed where the view is.
enum class Play { idle, holdRight, dieMidway };

struct TripCase {
    const char* name;
    Play play;
};

void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }

class TripAcross : public HudFixture, public ::testing::WithParamInterface<TripCase> {
protected:
    GameObject& view() { return *engine().findObject("Main Camera"); }
    float halfWidth() { return view().getComponent<Camera>()->visibleHeight * 0.5f * Camera::PLAYFIELD_ASPECT; }
};

TEST_P(TripAcross, ThePilotNeverLeavesTheView) {
    open("Level_8");
    withoutTipsOrLesson();
    const Play play = GetParam().play;
    const float reach = halfWidth();
    const float startX = view().position().x;
    int deaths = 0;
    float furthestAhead = -100.0f;
    for (int step = 1; step <= 6000; ++step) {
        frames(1);
        // Pressed once the level has bound its buttons to the pilot, then held to the end.
        if (play == Play::holdRight && step == 1) hud().buttonRight->getComponent<UIButton>()->firePress();
        if (play == Play::dieMidway && step == 2500) {
            killPlayer();
            ++deaths;
        }
        GameObject* pilot = lives().player.get();
        ASSERT_NE(pilot, nullptr);
        if (player().isPlayerDead) continue;
        const float offset = pilot->position().x - view().position().x;
        furthestAhead = std::max(furthestAhead, offset);
        ASSERT_GT(offset, -reach) << "left behind at step " << step;
        ASSERT_LT(offset, reach) << "ahead of the view at step " << step;
        const float height = pilot->position().y - view().position().y;
        ASSERT_LT(std::fabs(height), 2.0f) << "out of the view's height at step " << step;
    }
    // Two lives lost end the level early (the stars drift low over the roofs); otherwise the view went on by itself.
    if (lives().playerLives > 0) {
        EXPECT_GT(view().position().x - startX, 25.0f) << "the view went on by itself";
    }
    if (play == Play::holdRight) {
        EXPECT_GT(furthestAhead, reach - 0.4f) << "the fast pilot was held at the right edge";
    }
    if (play == Play::dieMidway) {
        EXPECT_LE(lives().playerLives, 2 - deaths) << "a life lost, and the pilot back in view";
    }
}

INSTANTIATE_TEST_SUITE_P(Players, TripAcross,
                         ::testing::Values(TripCase{"idle", Play::idle}, TripCase{"holdRight", Play::holdRight},
                                           TripCase{"dieMidway", Play::dieMidway}),
                         [](const ::testing::TestParamInfo<TripCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zeplara::testing
