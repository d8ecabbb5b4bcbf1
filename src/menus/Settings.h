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

    // The volume a mute button gives back.
    static constexpr float UNMUTED_VOLUME = 0.5f;
    static constexpr int ADDED_MONEY = 10000;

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

    void ChangeImage(GameObject* reciewer, const ObjectRef& giver);

private:
    // Shows the stored values: labels, sliders and mute pictures.
    void showState();
    void showMutePicture(const ObjectRef& button, float volume);
    void setMusicVolume(float volume);
    UISlider* slider(const ObjectRef& object) const;
    void setLabel(const ObjectRef& button, const std::string& text);
};

}  // namespace zeplara
