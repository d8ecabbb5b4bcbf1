#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "state/Globals.h"

namespace zeplara {

class UISlider;

// The settings screen: game speed, difficulty, the sound and music volumes with their mute
// buttons, the feedback button and, once the cheats reveal them, reset and add-money. Every
// change goes into the game state and is saved at once.
class Settings final : public Component {
    ZEPLARA_COMPONENT(Settings)
public:
    std::array<std::string, 3> gameSpeeds{"slow", "normal", "fast"};
    std::array<float, 3> gameSpeedMap = Globals::gameSpeedTable;
    int gameSpeed = 1;
    std::array<std::string, 2> difficultyLevels{"easy", "normal"};
    int gameDifficulty = 0;
    ObjectRef gameSpeedButton;
    ObjectRef gameDifficultyButton;
    ObjectRef volumeSlider;
    ObjectRef volumeMusicSlider;
    ObjectRef volumeButton;
    ObjectRef volumeMusicButton;
    ObjectRef settingsVolumeOn;
    ObjectRef settingsVolumeOff;
    // The screen's title: five quick taps on it open the touch check screen.
    ObjectRef title;

    // The volume a mute button gives back.
    static constexpr float UNMUTED_VOLUME = 0.5f;
    static constexpr int ADDED_MONEY = 10000;
    static constexpr int TITLE_TAPS = 5;
    // Taps further apart than this start the count again.
    static constexpr double TITLE_TAP_GAP_SECONDS = 0.8;
    static constexpr const char* CONTROLS_LAYOUT_SCENE = "ControlsLayout";
    static constexpr const char* TOUCH_CHECK_SCENE = "TouchCheck";

    void describe(Fields& fields) override;
    void onCreate() override;
    void onStart() override;

    void GameSpeedClick();
    void GameDifficultyClick();
    void SliderValueChanged();
    void MusicSliderValueChanged();
    void VolumeButtonClick();
    void MusicVolumeButtonClick();
    void GiveUsFeedbackClick();
    void ResetClick();
    void AddMoneyClick();
    // Opens the screen where the player places the on-screen control buttons.
    void ControlsLayoutClick();

    void ChangeImage(GameObject* reciewer, const ObjectRef& giver);

private:
    // Shows the stored values: labels, sliders and mute pictures.
    void showState();
    void showMutePicture(const ObjectRef& button, float volume);
    void setMusicVolume(float volume);
    UISlider* slider(const ObjectRef& object) const;
    void setLabel(const ObjectRef& button, const std::string& text);
    void titleTapped(double seconds);
    int titleTaps_ = 0;
    double lastTitleTap_ = -1e9;
};

}  // namespace zeplara
