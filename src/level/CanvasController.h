#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "state/HintPanel.h"
#include "state/LevelListener.h"

namespace zeplara {

class PlayerController;
class UIText;

// The level's on-screen interface: the money and balloon counters, the life icons and the blink
// of a lost life, the pause menu, the hint panel, the end-of-level and game-over panels, and the
// count-up of the level's earnings while the game is frozen. It also shows and hides the
// control buttons around every pause.
class CanvasController final : public Component, public LevelListener, public HintPanel {
    ZEPLARA_COMPONENT(CanvasController)
public:
    ObjectRef score;
    ObjectRef moneyAmountText;
    ObjectRef menuPanel;
    ObjectRef endGamePanel;
    ObjectRef gameOverPanel;
    ObjectRef hintForPlayer;
    ObjectRef hintForPlayerDescription;
    ObjectRef hintForPlayerImage;
    ObjectRef buttonLeft;
    ObjectRef buttonRight;
    ObjectRef buttonUp;
    ObjectRef buttonPower;
    ObjectRef buttonMenu;
    ObjectRef balloonsColected;
    ObjectRef lives;
    ObjectRef tutorialProgress;
    std::vector<ObjectRef> stars;

    int levelScoreCounter = 0;
    // Physics steps left of the money flash.
    int timeCounter = 0;
    int endGamePanelCounter = 0;
    int gameOverPanelCounter = 0;
    int livesBlinkCounter = 0;
    int liveTooSwitchOff = 0;
    // Set by the tutorial while it flies the player itself: a closed hint then leaves the
    // controls hidden instead of handing them back for the moment before the tutorial hides
    // them again.
    bool controlsKeptHidden = false;

    static constexpr int MONEY_FLASH_STEPS = 50;
    // How much of the font size the money text loses per step at the flash's end, in percent.
    static constexpr int MONEY_FLASH_SHRINK_PERCENT = 122;
    static constexpr float MONEY_FLASH_FONT_SIZE = 55.0f;
    static constexpr Color MONEY_FLASH_COLOR{1.0f, 0.8f, 0.0f, 1.0f};
    // Physics steps from a win or a loss to its panel.
    static constexpr int PANEL_DELAY = 50;
    // A lost life blinks this many steps longer than the respawn takes.
    static constexpr int LIFE_BLINK_EXTRA = 20;
    static constexpr int LIFE_BLINK_FROM = 44;
    static constexpr int LIFE_BLINK_EVERY = 5;
    // Life icons stand this far apart, in UI units.
    static constexpr float LIFE_SPACING = 60.0f;

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;
    void onFrame() override;
    // The money counter shows the new amount, flashing; a win starts the end-of-level panel's delay.
    void moneyPaid(int moneyAmount) override;
    void levelWon() override;

    // Shows `newText` in the money counter and starts its flash.
    void AddMoneyText(const std::string& newText);
    void UpdateBalloonsColectedText();
    void SwitchOffLiveOnCanvas(int playerLive, int time);
    void StartShowingEndGamePanel();
    void StartShowingGameOverPanel();
    void ShowEndGamePanel();
    void ShowGameOverPanel();
    void setEndLevelStarts(int numberOfStars);
    void MenuButtonClick();
    // The game went to the background (another app in front, the window minimised): the pause
    // menu waits for the player's return, wherever the pause button could be pressed now.
    void PauseForBackground();
    void ResumeButtonClick();
    void RestartButtonClick();
    void QuitButtonClick();
    void GoToNextLevel();
    // Opens the hint panel with `textDescription` and the picture of `gameobjectWithImage`.
    void ShowHintForPlayer(const std::string& textDescription, GameObject* gameobjectWithImage) override;
    void CloseHintForPlayer() override;
    bool IsHintForPlayerShown() const override;
    void setButtonsActive(bool isActive);
    void InicjalizeLivesOnCanvas(int playerLives);
    // Puts the four control buttons and their icons where every level has them.
    void SetButtonsPositionAndSize();

private:
    UIText* moneyText() const;
    void UpdateMoneyFlash();
    void UpdateLivesBlink();
    void countDownPanels();
    void countUpScore();
    // Escape (a phone's back button): what the way back of whatever is on top does.
    void answerBackKey();
    // A pad's Start: pauses the level in play, resumes it from the pause menu.
    void answerPauseKey();
    // Keys and pads have their own steering and pause: the focus keeps off those buttons, and the
    // steering ones hide while keys or a pad are in use.
    void markControlsForKeys();
    // The current player's controller, through the lives component beside this one.
    PlayerController* currentPlayer() const;
    void setPlayerAudio(bool enable);
    void freeze();
    void unfreeze();
    void dropAttemptEarnings();
    // The pause menu, the end-of-level or the game-over panel is open.
    bool otherPanelOpen() const;
    int moneyAtAttemptStart_ = 0;
    // What the money counter counts from: the player's money is not shown during a watch.
    int moneyShownFrom_ = 0;
};

}  // namespace zeplara
