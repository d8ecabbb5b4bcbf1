#include "level/CanvasController.h"

#include <algorithm>
#include <array>
#include <string>

#include "level/ControlsPlacing.h"
#include "level/GameOverPlayerDead.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerController.h"
#include "sound/AudioController.h"
#include "state/Function.h"
#include "state/GameController.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"
#include "state/ReplayShelf.h"

namespace zeplara {

namespace {

using ui::isShown;
using ui::setShown;
using ui::setText;

// The path of `object` below `ancestor`, as find() takes it; empty when it is not below it.
std::string pathBelow(const GameObject& object, const GameObject& ancestor) {
    std::string path;
    for (const GameObject* at = &object; at != &ancestor; at = at->parent()) {
        if (!at) return {};
        path = path.empty() ? at->name() : at->name() + "/" + path;
    }
    return path;
}

// `to` takes the placing of `from` whole, anchors included, so that it sits where `from` does.
void copyPlacing(GameObject& to, const GameObject& from) {
    auto* rect = to.getComponent<RectTransform>();
    const auto* source = from.getComponent<RectTransform>();
    if (!rect || !source) return;
    rect->anchorMin = source->anchorMin;
    rect->anchorMax = source->anchorMax;
    rect->pivot = source->pivot;
    rect->setAnchoredPosition(source->anchoredPosition);
    rect->setSizeDelta(source->sizeDelta);
}

}  // namespace

void CanvasController::describe(Fields& fields) {
    fields.add("score", score)
        .add("moneyAmountText", moneyAmountText)
        .add("menuPanel", menuPanel)
        .add("endGamePanel", endGamePanel)
        .add("gameOverPanel", gameOverPanel)
        .add("hintForPlayer", hintForPlayer)
        .add("hintForPlayerDescription", hintForPlayerDescription)
        .add("hintForPlayerImage", hintForPlayerImage)
        .add("buttonLeft", buttonLeft)
        .add("buttonRight", buttonRight)
        .add("buttonUp", buttonUp)
        .add("buttonPower", buttonPower)
        .add("buttonMenu", buttonMenu)
        .add("balloonsColected", balloonsColected)
        .add("lives", lives)
        .add("tutorialProgress", tutorialProgress)
        .add("stars", stars)
        .add("levelScoreCounter", levelScoreCounter)
        .add("timeCounter", timeCounter)
        .add("endGamePanelCounter", endGamePanelCounter)
        .add("gameOverPanelCounter", gameOverPanelCounter)
        .add("livesBlinkCounter", livesBlinkCounter)
        .add("liveTooSwitchOff", liveTooSwitchOff)
        .add("controlsKeptHidden", controlsKeptHidden);
}

void CanvasController::onStart() {
    if (const auto* livesComponent = gameObject().getComponent<GameOverPlayerDead>()) {
        InicjalizeLivesOnCanvas(livesComponent->playerLives);
    }
    moneyAtAttemptStart_ = GameStatus::getMoneyAmount();
    // A watched replay pays the viewer nothing: its counter shows what the run earns, from 0.
    const ReplayShelf* shelf = engine().service<ReplayShelf>();
    moneyShownFrom_ = shelf && shelf->watching() ? moneyAtAttemptStart_ : 0;
    if (UIText* text = moneyText()) text->setText("$" + std::to_string(moneyAtAttemptStart_ - moneyShownFrom_));
    SetButtonsPositionAndSize();
    markControlsForKeys();
    // The HUD carries the optional displays hidden; a scene shows the ones it references.
    for (GameObject* shown = balloonsColected.get(); shown && shown != &gameObject(); shown = shown->parent()) {
        shown->setActive(true);
    }
    setShown(tutorialProgress, true);
}

void CanvasController::dropAttemptEarnings() {
    // An attempt given up keeps none of its earnings, as leaving for the menus (which reload the
    // stored progress) already does: the next attempt starts from, and shows, what the player had.
    GameStatus::setMoneyAmount(moneyAtAttemptStart_);
}

void CanvasController::onStep() {
    UpdateLivesBlink();
    UpdateMoneyFlash();
    countDownPanels();
    if (balloonsColected) UpdateBalloonsColectedText();
}

void CanvasController::onFrame() {
    if (engine().input().takePress(Key::Escape)) answerBackKey();
    if (engine().input().takePress(Key::Pause)) answerPauseKey();
    if (engine().time().timeScale() > 0.0f) return;
    countUpScore();
}

namespace {

// Presses the panel's button `name` as a click would, sound and all; false when it cannot be
// pressed now.
bool pressButton(const ObjectRef& panel, const char* name) {
    GameObject* owner = panel.get();
    GameObject* object = owner ? owner->find(name) : nullptr;
    const auto* button = object ? object->getComponent<UIButton>() : nullptr;
    if (!button || !button->isActiveAndEnabled() || !button->interactable) return false;
    std::string error;
    return UiEventSystem::click(*object, error);
}

}  // namespace

// One press answers the panel on top: a tip can open over another panel and goes first; the
// pause button's own way in and out comes last, never under a panel.
void CanvasController::answerBackKey() {
    if (isShown(hintForPlayer)) {
        if (!pressButton(hintForPlayer, "OkButton")) CloseHintForPlayer();
    } else if (isShown(menuPanel)) {
        if (!pressButton(menuPanel, "ResumeButton")) ResumeButtonClick();
    } else if (isShown(endGamePanel)) {
        if (!pressButton(endGamePanel, "NextButton")) GoToNextLevel();
    } else if (isShown(gameOverPanel)) {
        if (!pressButton(gameOverPanel, "QuitButton")) QuitButtonClick();
    } else if (isShown(buttonMenu)) {
        MenuButtonClick();
    }
}

void CanvasController::answerPauseKey() {
    // A tip or an end panel answers only its own buttons.
    if (isShown(hintForPlayer) || isShown(endGamePanel) || isShown(gameOverPanel)) return;
    if (isShown(menuPanel)) {
        if (!pressButton(menuPanel, "ResumeButton")) ResumeButtonClick();
    } else if (isShown(buttonMenu)) {
        MenuButtonClick();
    }
}

void CanvasController::markControlsForKeys() {
    for (const ObjectRef* control : {&buttonLeft, &buttonRight, &buttonUp, &buttonPower}) {
        GameObject* object = control->get();
        if (UIButton* button = object ? object->getComponent<UIButton>() : nullptr) button->touchControl = true;
    }
    GameObject* pause = buttonMenu.get();
    if (UIButton* button = pause ? pause->getComponent<UIButton>() : nullptr) button->focusable = false;
}

UIText* CanvasController::moneyText() const { return ui::textOf(moneyAmountText.get()); }

PlayerController* CanvasController::currentPlayer() const {
    // The player is reached through the GameOverPlayerDead component on this same object. Without
    // that component or its player the result is null, which every caller checks.
    const auto* livesComponent = gameObject().getComponent<GameOverPlayerDead>();
    GameObject* player = livesComponent ? livesComponent->player.get() : nullptr;
    return player ? player->getComponent<PlayerController>() : nullptr;
}

void CanvasController::setPlayerAudio(bool enable) {
    if (PlayerController* player = currentPlayer()) player->EnableAudioSources(enable);
}

void CanvasController::freeze() { engine().time().setTimeScale(0.0f); }

// Goes back to the speed held in GameStatus rather than to 1, so a changed game speed survives a
// pause.
void CanvasController::unfreeze() { engine().time().setTimeScale(GameStatus::getGameSpeed()); }

void CanvasController::moneyPaid(int moneyAmount) { AddMoneyText("$" + std::to_string(moneyAmount - moneyShownFrom_)); }

void CanvasController::levelWon() { StartShowingEndGamePanel(); }

void CanvasController::AddMoneyText(const std::string& newText) {
    // The new text replaces the old one and the flash starts again from its full length, even if
    // an earlier one was still running.
    timeCounter = MONEY_FLASH_STEPS;
    UIText* text = moneyText();
    if (!text) return;
    text->setText(newText);
    text->setColor(MONEY_FLASH_COLOR);
    text->fontSize = MONEY_FLASH_FONT_SIZE;
}

void CanvasController::UpdateMoneyFlash() {
    // The old value is tested, so the step that takes the counter from 1 to 0 still belongs to the
    // flash. Afterwards the counter goes on below 0 and stays idle until it is set again.
    const int before = timeCounter--;
    if (before <= 0) return;
    UIText* text = moneyText();
    if (!text) return;
    // Towards white; a channel never goes past full.
    Color color = text->color;
    color.g = std::min(1.0f, color.g + 0.01f);
    color.b = std::min(1.0f, color.b + 0.02f);
    text->setColor(color);
    // The whole part of the shrink step times the flash's progress, in integers so that a
    // progress that should give exactly one does.
    text->fontSize -= static_cast<float>((MONEY_FLASH_STEPS - timeCounter) * MONEY_FLASH_SHRINK_PERCENT /
                                         (MONEY_FLASH_STEPS * 100));
}

void CanvasController::UpdateBalloonsColectedText() { setText(balloonsColected, std::to_string(GameStatus::GetBalloonsCollected())); }

void CanvasController::SwitchOffLiveOnCanvas(int playerLive, int time) {
    livesBlinkCounter = time + LIFE_BLINK_EXTRA;
    liveTooSwitchOff = GameController::IsTutorialScene(engine()) ? 0 : playerLive;
}

void CanvasController::UpdateLivesBlink() {
    const int before = livesBlinkCounter--;
    if (before <= 0) return;
    GameObject* icons = lives.get();
    GameObject* icon = icons ? icons->child(static_cast<size_t>(2 * std::max(0, liveTooSwitchOff))) : nullptr;
    UIImage* image = icon ? icon->getComponent<UIImage>() : nullptr;
    if (!image) return;
    if (livesBlinkCounter <= LIFE_BLINK_FROM && livesBlinkCounter % LIFE_BLINK_EVERY == 0) {
        image->setEnabled(!image->enabled());
    }
    // The tutorial's lives never run out, so its icon always ends up showing.
    if (GameController::IsTutorialScene(engine()) && livesBlinkCounter == 0) image->setEnabled(true);
}

void CanvasController::countDownPanels() {
    // A counter at 0 is idle and is not decremented, so each request shows its panel once. If both
    // run out in the same step, the end panel is handled first and the game over panel after it.
    if (endGamePanelCounter > 0 && --endGamePanelCounter == 0) ShowEndGamePanel();
    if (gameOverPanelCounter > 0 && --gameOverPanelCounter == 0) ShowGameOverPanel();
}

void CanvasController::countUpScore() {
    const int target = GameStatus::getLevelScore();
    if (levelScoreCounter == target) return;
    // Each frame covers a quarter of what is left, rounded towards 0, but at least 1 so that the
    // target is reached. From 0 to 10 the display shows 2, 4, 5, 6, 7, 8, 9, 10. A target below
    // the counter is approached the same way downwards.
    const int difference = target - levelScoreCounter;
    int step = difference / 4;
    if (step == 0) step = difference > 0 ? 1 : -1;
    levelScoreCounter += step;
    setText(score, "$" + std::to_string(levelScoreCounter));
}

// Only starts the wait; countDownPanels opens the panel. A second call before then starts the wait
// over.
void CanvasController::StartShowingEndGamePanel() { endGamePanelCounter = PANEL_DELAY; }

void CanvasController::StartShowingGameOverPanel() { gameOverPanelCounter = PANEL_DELAY; }

void CanvasController::ShowEndGamePanel() {
    setShown(tutorialProgress, false);
    setPlayerAudio(false);
    const int starsCollected = GameStatus::getLevelStarsCollected();
    setEndLevelStarts(starsCollected);
    const int level = GameController::LevelIndexOf(engine());
    GameController::LogAnalyticsEvent(engine(), "LevelCompleted_" + std::to_string(level));
    // The Demo and the labs come after the levels in the build list: they have no entry to record.
    if (GameController::HasLevelEntry(level)) {
        GameStatus::SetCompletedLevel(level, true);
        if (GameStatus::getStarPerLevel(level) < starsCollected) GameStatus::setStarPerLevel(level, starsCollected);
    }
    if (GameObject* panel = endGamePanel.get()) {
        if (GameObject* restart = panel->child(3)) restart->setActive(false);
        panel->setActive(true);
    }
    setButtonsActive(false);
    freeze();
    // The player's sources were just switched off and would swallow the fanfare; the level's own
    // audio component plays it instead.
    AudioController* fanfare = gameObject().getComponent<AudioController>();
    if (!fanfare) {
        PlayerController* player = currentPlayer();
        fanfare = player ? player->gameObject().getComponent<AudioController>() : nullptr;
    }
    if (fanfare) fanfare->playLevelCompleted();
}

void CanvasController::ShowGameOverPanel() {
    const int level = GameController::LevelIndexOf(engine());
    GameController::LogAnalyticsEvent(engine(), "GameOverLevel_" + std::to_string(level));
    setPlayerAudio(false);
    setShown(gameOverPanel, true);
    setButtonsActive(false);
    freeze();
}

void CanvasController::setEndLevelStarts(int numberOfStars) {
    // Shows the single object whose index equals the star count and hides the others: 2 stars show
    // stars[2], not two separate pictures. A count outside the array hides them all.
    for (size_t i = 0; i < stars.size(); ++i) setShown(stars[i], static_cast<int>(i) == numberOfStars);
}

void CanvasController::MenuButtonClick() {
    setPlayerAudio(false);
    // The player's button states are reset before the controls are hidden, so a control held at
    // this moment is not left to a release on a hidden button.
    if (PlayerController* player = currentPlayer()) player->ResetButtonsStates();
    setButtonsActive(false);
    setShown(menuPanel, true);
    freeze();
}

void CanvasController::PauseForBackground() {
    if (menuPanel && menuPanel->activeInTree()) return;
    if (buttonMenu && buttonMenu->activeInTree()) MenuButtonClick();
}

void CanvasController::ResumeButtonClick() {
    setPlayerAudio(true);
    setButtonsActive(true);
    setShown(menuPanel, false);
    unfreeze();
}

void CanvasController::RestartButtonClick() {
    unfreeze();
    dropAttemptEarnings();
    GameController::restartLevel(engine());
}

void CanvasController::QuitButtonClick() {
    unfreeze();
    dropAttemptEarnings();
    // Leaving a level keeps nothing of it: no save here.
    if (auto* controller = gameObject().getComponent<GameController>()) controller->GoToSelectLevelScene();
}

void CanvasController::GoToNextLevel() {
    if (!GameController::HasLevelEntry(GameController::LevelIndexOf(engine()))) {
        // A scene outside the level table keeps nothing of its run, as a given-up attempt does.
        dropAttemptEarnings();
    } else if (!GameController::IsTutorialScene(engine())) {
        GameSaveController::SaveGame(engine());
    }
    if (auto* controller = gameObject().getComponent<GameController>()) controller->GoToSelectLevelScene();
}

void CanvasController::ShowHintForPlayer(const std::string& textDescription, GameObject* gameobjectWithImage) {
    setPlayerAudio(false);
    if (PlayerController* player = currentPlayer()) player->ResetButtonsStates();
    setShown(hintForPlayer, true);
    setText(hintForPlayerDescription, textDescription);
    ui::ChangeImage(hintForPlayerImage.get(), gameobjectWithImage);
    setButtonsActive(false);
    setShown(tutorialProgress, false);
    freeze();
}

void CanvasController::CloseHintForPlayer() {
    setShown(hintForPlayer, false);
    // A hint that opened over another panel (in the step a level ended) closes to that panel:
    // the game stays frozen under it and its buttons alone are offered.
    if (otherPanelOpen()) return;
    setPlayerAudio(true);
    // With controlsKeptHidden set, closing a hint resumes the game but leaves the control buttons
    // hidden.
    if (!controlsKeptHidden) setButtonsActive(true);
    setShown(tutorialProgress, true);
    unfreeze();
}

bool CanvasController::IsHintForPlayerShown() const { return hintForPlayer && hintForPlayer->activeInTree(); }

bool CanvasController::otherPanelOpen() const {
    // The hint itself is left out of the list, because the question is what else is open beneath
    // it.
    for (const ObjectRef* panel : {&menuPanel, &endGamePanel, &gameOverPanel}) {
        if (*panel && (*panel)->activeInTree()) return true;
    }
    return false;
}

void CanvasController::setButtonsActive(bool isActive) {
    setShown(buttonLeft, isActive);
    setShown(buttonRight, isActive);
    setShown(buttonUp, isActive);
    // Without a weapon the power button has no use and stays as it is.
    if (!Function::ShouldBePowerButtonDisabled()) setShown(buttonPower, isActive);
    setShown(buttonMenu, isActive);
}

void CanvasController::InicjalizeLivesOnCanvas(int playerLives) {
    GameObject* row = lives.get();
    if (!row || GameController::IsTutorialScene(engine())) return;
    GameObject* icon = row->child(0);
    GameObject* companion = row->child(1);
    if (!icon || !companion) return;
    for (int k = 1; k < playerLives; ++k) {
        for (GameObject* source : {icon, companion}) {
            GameObject* copy = engine().instantiate(*source, source->position());
            if (!copy) continue;
            copy->setParent(row);
            copy->setLocalScale({1.0f, 1.0f, 1.0f});
            const auto* from = source->getComponent<RectTransform>();
            if (auto* rect = copy->getComponent<RectTransform>(); rect && from) {
                rect->setAnchoredPosition({from->anchoredPosition.x + LIFE_SPACING * static_cast<float>(k),
                                           from->anchoredPosition.y});
            }
        }
    }
}

void CanvasController::SetButtonsPositionAndSize() {
    // Every level places its controls as the HUD's template does, whatever a scene says, unless
    // the player has placed them; a HUD made without the template keeps its own.
    const ObjectTemplate* hud = engine().findTemplate(HUD_TEMPLATE);
    const GameObject* layout = hud ? hud->prototype.get() : nullptr;
    if (!layout) return;
    const ControlsLayout standard = standardControlsLayout(engine());
    const ControlsLayout placed = ControlsLayoutSave::load(engine(), standard);
    const std::array<GameObject*, ControlsLayout::BUTTONS> buttons{buttonLeft.get(), buttonRight.get(), buttonUp.get(),
                                                                    buttonPower.get()};
    for (size_t i = 0; i < buttons.size(); ++i) {
        GameObject* button = buttons[i];
        const std::string path = button ? pathBelow(*button, gameObject()) : std::string();
        const GameObject* standardButton = path.empty() ? nullptr : layout->find(path);
        if (!standardButton) continue;
        if (placed.samePlaces(standard)) {
            copyPlacing(*button, *standardButton);
            GameObject* icon = button->child(0);
            const GameObject* placedIcon = standardButton->child(0);
            if (icon && placedIcon) copyPlacing(*icon, *placedIcon);
        } else {
            placeControlButton(*button, placed.places[i], *standardButton);
        }
        if (auto* control = button->getComponent<UIButton>()) control->touchAreaScale = CONTROL_TOUCH_AREA_SCALE;
    }
}

}  // namespace zeplara
