/*
 * Runs the tutorial as a chain of step counters: the player catches stars, watches a scripted
 * fight against one enemy, then fights a second enemy alone. Each onStep moves the counters on,
 * and a counter that runs out calls the GoTo method for the next part, which swaps the scene's
 * objects, moves the player and opens a hint. The scripted fight works by pressing and releasing
 * the player's own buttons, with the on-screen controls hidden and the shared flag raised. The
 * skip button enters the last part through the same method as the natural end.
 */
#include "tutorial/Tutorial.h"

#include <string>

#include "level/CanvasController.h"
#include "level/GameOverPlayerDead.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerController.h"
#include "state/GameController.h"
#include "state/GameStatus.h"
#include "tutorial/HintsController.h"

namespace zeplara {

namespace {

using ui::setShown;

bool isShown(const ObjectRef& object) {
    GameObject* o = object.get();
    return o && o->activeSelf();
}

}  // namespace

void Tutorial::describe(Fields& fields) {
    fields.add("tutorialProgress", tutorialProgress)
        .add("skipButton", skipButton)
        .add("videoCameraIcon", videoCameraIcon)
        .add("player", player)
        .add("starsContainerForPlayer", starsContainerForPlayer)
        .add("starsContainer", starsContainer)
        .add("enemy1", enemy1)
        .add("enemy", enemy)
        .add("startTutorialTimeCounter", startTutorialTimeCounter)
        .add("timeCounterStarsCollected", timeCounterStarsCollected)
        .add("enemyHintsTimeCounter", enemyHintsTimeCounter)
        .add("secondAnimationTimeCounter", secondAnimationTimeCounter)
        .add("showSkipButtonTimeCounter", showSkipButtonTimeCounter)
        .add("videoCameraIconPulseCounter", videoCameraIconPulseCounter);
}

// The lives component's player is preferred and the field set in the scene is the fallback. The
// result is looked up at each use and can be null, so callers test it.
PlayerController* Tutorial::currentPlayer() const {
    GameObject* figure = nullptr;
    if (const auto* lives = gameObject().getComponent<GameOverPlayerDead>()) figure = lives->player.get();
    if (!figure) figure = player.get();
    return figure ? figure->getComponent<PlayerController>() : nullptr;
}

CanvasController* Tutorial::canvas() const { return gameObject().getComponent<CanvasController>(); }

HintsController* Tutorial::hintsController() const { return gameObject().getComponent<HintsController>(); }

// The position is an index into the controller's hintsToPlay list, not a hint number, so the
// scene's list order must agree with the HINT_ constants.
void Tutorial::showHint(int position) {
    if (HintsController* hints = hintsController()) hints->ShowHintByIndex(position, true);
}

void Tutorial::hideControls() {
    if (CanvasController* hud = canvas()) hud->setButtonsActive(false);
}

bool Tutorial::demonstration() const { return secondAnimationTimeCounter < DEMONSTRATION_STEPS; }

void Tutorial::onStart() {
    UpdateTutoriaProgressText(1);
    SkipButtonSetActive(false);
}

void Tutorial::onDestroy() {
    // Leaving in the middle of the demonstration must not leave the next scene's keys dead.
    isVideoTutorialPlayedNow = false;
}

// Each call also logs an event, so part 1 is reported from onStart and again when the star part
// begins.
void Tutorial::UpdateTutoriaProgressText(int part) {
    part_ = part;
    GameController::LogAnalyticsEvent(engine(), "TutorialStartPart_" + std::to_string(part));
    ui::setText(tutorialProgress, "Tutorial  part  " + std::to_string(part) + " of  3");
}

void Tutorial::SkipButtonSetActive(bool active) { setShown(skipButton, active); }

void Tutorial::ResetPlayerPosition(Vec3 offset) {
    PlayerController* figure = currentPlayer();
    if (!figure) return;
    const Vec3 at = figure->gameObject().position();
    // x and y are set from the home point, but z is added to the figure's current depth, so an
    // offset with z = 0 leaves the depth alone.
    figure->gameObject().setPosition({PLAYER_HOME.x + offset.x, PLAYER_HOME.y + offset.y, at.z + offset.z});
    figure->isOnTheGround = true;
}

void Tutorial::VideoCameraIconPulseAnimation() {
    GameObject* icon = videoCameraIcon.get();
    if (!icon || !icon->activeSelf()) return;
    const int c = ++videoCameraIconPulseCounter;
    // The first half of a cycle grows the icon and the second shrinks it. With a cycle of 40
    // steps, counts 1 to 20 would grow and 21 to 40 shrink, bringing the scale back to where it
    // began. A hidden icon stops the count too, so scale and counter stay matched.
    const float change = c > PULSE_STEPS / 2 ? -PULSE_SCALE_STEP : PULSE_SCALE_STEP;
    const Vec3 scale = icon->localScale();
    icon->setLocalScale({scale.x + change, scale.y + change, scale.z + change});
    if (c == PULSE_STEPS) videoCameraIconPulseCounter = 0;
}

void Tutorial::GoToCatchStarsPart() {
    SkipButtonSetActive(false);
    UpdateTutoriaProgressText(1);
    ResetPlayerPosition({0.0f, 0.0f, 0.0f});
    showHint(HINT_CATCH_STARS);
    setShown(starsContainer, false);
    setShown(starsContainerForPlayer, true);
    // The star test in onStep reads this count, so it has to start from zero for the player's own
    // set.
    GameStatus::setLevelStarsCollected(0);
}

void Tutorial::GoToKillEnemyPart() {
    UpdateTutoriaProgressText(2);
    setShown(starsContainerForPlayer, false);
    setShown(enemy1, true);
    ResetPlayerPosition(ENEMY_PART_OFFSET);
    showHint(HINT_ENEMY);
    hideControls();
    // Closing a hint from here to the end of the demonstration keeps the controls away: the game
    // flies the player and the player's own presses would fight it.
    if (CanvasController* hud = canvas()) hud->controlsKeptHidden = true;
    enemyHintsTimeCounter = ENEMY_HINTS_STEPS;
}

// Called from the middle of onStep, before the demonstration block, so setting the counter to 0
// makes the first scripted press happen in that same step.
void Tutorial::GoToKillEnemyAnimationPart() {
    secondAnimationTimeCounter = 0;
    showSkipButtonTimeCounter = SKIP_BUTTON_DELAY;
    setShown(videoCameraIcon, true);
}

void Tutorial::GoToKillEnemyByPlayerPart() {
    setShown(videoCameraIcon, false);
    SkipButtonSetActive(false);
    if (CanvasController* hud = canvas()) hud->controlsKeptHidden = false;
    // A skip comes in the middle of a scripted press: part 3 starts with nothing held, also when
    // no hint panel opens to release it.
    if (PlayerController* figure = currentPlayer()) {
        figure->upButtonUp();
        figure->rightButtonUp();
        figure->leftButtonUp();
    }
    UpdateTutoriaProgressText(3);
    showHint(HINT_YOUR_TURN);
    if (GameObject* first = enemy1.get()) engine().destroy(*first);
    setShown(enemy, true);
    ResetPlayerPosition(ENEMY_PART_OFFSET);
}

void Tutorial::onStep() {
    VideoCameraIconPulseAnimation();

    // Both counters keep falling below zero, and the test for exactly 0 makes each action fire
    // once per countdown.
    if (--startTutorialTimeCounter == 0) GoToCatchStarsPart();
    if (--showSkipButtonTimeCounter == 0) SkipButtonSetActive(true);

    // -1 means the stars have not been caught yet. The countdown ends at 0, not -1, so the part
    // cannot start a second time although the count of stars may still be high.
    if (isShown(starsContainerForPlayer) && GameStatus::getLevelStarsCollected() >= STARS_TO_CATCH &&
        timeCounterStarsCollected == -1) {
        timeCounterStarsCollected = STARS_CAUGHT_WAIT;
    }
    if (timeCounterStarsCollected >= 1 && --timeCounterStarsCollected == 0) GoToKillEnemyPart();

    // Cleared first and raised again by the blocks below, so the flag drops by itself on the first
    // step in which neither runs.
    isVideoTutorialPlayedNow = false;

    if (enemyHintsTimeCounter >= 1) {
        isVideoTutorialPlayedNow = true;
        --enemyHintsTimeCounter;
        // The counter runs down, so this hint comes first, the next one 49 counts later at 2, and
        // the demonstration starts at 0.
        if (enemyHintsTimeCounter == 51) showHint(HINT_PIERCE);
        if (enemyHintsTimeCounter == 2) showHint(HINT_ELIMINATE);
        if (enemyHintsTimeCounter == 0) GoToKillEnemyAnimationPart();
        hideControls();
    }

    const int s = secondAnimationTimeCounter;
    secondAnimationTimeCounter = s + 1;
    if (s < DEMONSTRATION_STEPS) {
        isVideoTutorialPlayedNow = true;
        hideControls();
        // The script counts from 1: up is held from 1 to 100, right from 100 to 200, then left
        // until the last step.
        const int v = secondAnimationTimeCounter;
        PlayerController* figure = currentPlayer();
        if (figure) {
            if (v == 1) figure->upButtonDown();
            if (v == 100) {
                figure->upButtonUp();
                figure->rightButtonDown();
            }
            if (v == 200) {
                figure->rightButtonUp();
                figure->leftButtonDown();
            }
            if (v == DEMONSTRATION_STEPS) figure->leftButtonUp();
        }
        if (v == DEMONSTRATION_STEPS) GoToKillEnemyByPlayerPart();
    }
}

void Tutorial::SkipButtonClick() {
    // Outside the demonstration a click does nothing, which also keeps a second click from
    // starting part 3 again.
    if (secondAnimationTimeCounter >= DEMONSTRATION_STEPS) return;
    setShown(videoCameraIcon, false);
    GameController::LogAnalyticsEvent(engine(), "SecondSkipClick");
    // Moves the counter out of the demonstration range, so the next onStep neither presses more
    // buttons nor reaches the scripted end.
    secondAnimationTimeCounter = DEMONSTRATION_IDLE;
    GoToKillEnemyByPlayerPart();
}

}  // namespace zeplara
