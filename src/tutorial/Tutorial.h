#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "state/TutorialFlag.h"

namespace zeplara {

class CanvasController;
class HintsController;
class PlayerController;

// The tutorial scene's lesson in three parts: the player catches stars; an enemy is introduced
// and the game flies the player itself (up, right, left) under a pulsing camera icon; then the
// player beats an enemy alone. Everything runs from step counters; the hints come from the hint
// controller and the controls are hidden by the canvas beside it.
class Tutorial final : public Component {
    ZEPLARA_COMPONENT(Tutorial)
public:
    ObjectRef tutorialProgress;
    ObjectRef skipButton;
    ObjectRef videoCameraIcon;
    ObjectRef player;
    ObjectRef starsContainerForPlayer;
    ObjectRef starsContainer;
    ObjectRef enemy1;
    ObjectRef enemy;

    int startTutorialTimeCounter = 50;
    // -1: not armed yet.
    int timeCounterStarsCollected = -1;
    int enemyHintsTimeCounter = 0;
    int secondAnimationTimeCounter = 1000;
    int showSkipButtonTimeCounter = 0;
    int videoCameraIconPulseCounter = 0;

    // The design's name for the flag; it lives in the state so the player can read it.
    static inline bool& isVideoTutorialPlayedNow = TutorialFlag::isVideoTutorialPlayedNow;

    static constexpr int STARS_TO_CATCH = 3;
    static constexpr int STARS_CAUGHT_WAIT = 200;
    static constexpr int ENEMY_HINTS_STEPS = 100;
    static constexpr int DEMONSTRATION_STEPS = 300;
    static constexpr int DEMONSTRATION_IDLE = 1000;
    static constexpr int SKIP_BUTTON_DELAY = 100;
    static constexpr int PULSE_STEPS = 40;
    static constexpr float PULSE_SCALE_STEP = 0.01f;
    // The player's place at each part's start; the parts add their own offset.
    static constexpr Vec3 PLAYER_HOME{0.0f, 0.38f, 0.0f};
    static constexpr Vec3 ENEMY_PART_OFFSET{-0.5f, 0.0f, 0.0f};
    // The entries of the scene's hint list the tutorial asks for.
    static constexpr int HINT_CATCH_STARS = 2;
    static constexpr int HINT_ENEMY = 3;
    static constexpr int HINT_ELIMINATE = 4;
    static constexpr int HINT_PIERCE = 5;
    static constexpr int HINT_YOUR_TURN = 6;

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;
    void onDestroy() override;

    void SkipButtonClick();

    void UpdateTutoriaProgressText(int part);
    void SkipButtonSetActive(bool active);
    void ResetPlayerPosition(Vec3 offset);
    void VideoCameraIconPulseAnimation();
    void GoToCatchStarsPart();
    void GoToKillEnemyPart();
    void GoToKillEnemyAnimationPart();
    void GoToKillEnemyByPlayerPart();

    // The part running (1-3, the wait before part 1 counting as part 1), and whether the game is
    // flying the player itself now.
    int part() const { return part_; }
    bool demonstration() const;

private:
    // The player of the moment: the lives' current one, so a respawned player is the one driven.
    PlayerController* currentPlayer() const;
    CanvasController* canvas() const;
    HintsController* hintsController() const;
    void showHint(int position);
    void hideControls();
    int part_ = 1;
};

}  // namespace zeplara
