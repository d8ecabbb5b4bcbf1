/*
 * Backs the settings screen: each control changes GameStatus, updates its own label or picture and
 * saves the game. Sound changes are also passed to the live audio objects, which keep volumes of
 * their own. onCreate connects the sliders once, while onStart reads the stored state into the
 * controls and is run again after a reset. Code that moves a slider itself does so without
 * notifying, so that it does not set off another save.
 */
#include "menus/Settings.h"

#include <cmath>

#include "platform/ui/Widgets.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/Engine.h"
#include "platform/ui/UIPointerArea.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "sound/AudioController.h"
#include "sound/Music.h"
#include "state/GameController.h"
#include "state/GameSaveController.h"
#include "state/GameStatus.h"

namespace zeplara {

void Settings::describe(Fields& fields) {
    fields.add("gameSpeedButton", gameSpeedButton)
        .add("gameDifficultyButton", gameDifficultyButton)
        .add("volumeSlider", volumeSlider)
        .add("volumeMusicSlider", volumeMusicSlider)
        .add("volumeButton", volumeButton)
        .add("volumeMusicButton", volumeMusicButton)
        .add("settingsVolumeOn", settingsVolumeOn)
        .add("settingsVolumeOff", settingsVolumeOff)
        .add("title", title);
}

void Settings::ControlsLayoutClick() { GameController::goToScene(engine(), CONTROLS_LAYOUT_SCENE); }

void Settings::titleTapped(double seconds) {
    // A tap soon enough after the last one extends the run; a later one starts a new run at 1.
    titleTaps_ = seconds - lastTitleTap_ <= TITLE_TAP_GAP_SECONDS ? titleTaps_ + 1 : 1;
    lastTitleTap_ = seconds;
    if (titleTaps_ < TITLE_TAPS) return;
    // Starts the count afresh, so another visit needs the full run of taps again.
    titleTaps_ = 0;
    GameController::goToScene(engine(), TOUCH_CHECK_SCENE);
}

UISlider* Settings::slider(const ObjectRef& object) const {
    GameObject* o = object.get();
    return o ? o->getComponent<UISlider>() : nullptr;
}

// Connects the sliders here rather than in onStart, because ResetClick calls onStart again and
// would add a second callback each time. The callbacks hold a handle instead of a bare pointer, so
// one that fires after this component is gone finds null and does nothing.
void Settings::onCreate() {
    Handle<Settings> self = handle<Settings>();
    if (UISlider* sound = slider(volumeSlider)) {
        sound->addOnValueChanged([self](float) {
            if (Settings* settings = self.get()) settings->SliderValueChanged();
        });
    }
    if (UISlider* music = slider(volumeMusicSlider)) {
        music->addOnValueChanged([self](float) {
            if (Settings* settings = self.get()) settings->MusicSliderValueChanged();
        });
    }
}

void Settings::onStart() {
    if (GameObject* caption = title.get()) {
        if (auto* taps = caption->getComponent<UIPointerArea>()) {
            // Assigned rather than added, so a repeated onStart replaces the handler instead of
            // doubling it.
            taps->onPointer = [this](const PointerEvent& event) {
                if (event.phase == PointerEvent::Phase::Down) titleTapped(event.seconds);
            };
        }
    }
    // The label of the nearest table entry, so a stored speed between two entries still names one.
    const float stored = GameStatus::getGameSpeed();
    gameSpeed = 0;
    for (size_t i = 1; i < gameSpeedMap.size(); ++i) {
        // The strict comparison keeps the earlier entry when two are equally near.
        if (std::fabs(gameSpeedMap[i] - stored) < std::fabs(gameSpeedMap[static_cast<size_t>(gameSpeed)] - stored)) {
            gameSpeed = static_cast<int>(i);
        }
    }
    showState();
}

// Copies the stored state to the controls, except the speed, whose table index onStart must have
// worked out first.
void Settings::showState() {
    gameDifficulty = GameStatus::getGameDifficulty();
    setLabel(gameSpeedButton, gameSpeeds[static_cast<size_t>(gameSpeed)]);
    // A stored difficulty beyond the two labels reads as the hardest one rather than past the table.
    setLabel(gameDifficultyButton, difficultyLevels[gameDifficulty >= 1 ? 1 : 0]);
    // Showing the stored volumes is not a change: nothing is saved for it.
    if (UISlider* sound = slider(volumeSlider)) sound->setValueWithoutNotify(GameStatus::getGameVolume());
    if (UISlider* music = slider(volumeMusicSlider)) music->setValueWithoutNotify(GameStatus::getGameMusicVolume());
    showMutePicture(volumeButton, GameStatus::getGameVolume());
    showMutePicture(volumeMusicButton, GameStatus::getGameMusicVolume());
}

void Settings::setLabel(const ObjectRef& button, const std::string& text) {
    if (UIText* label = ui::labelOf(button)) label->setText(text);
}

void Settings::ChangeImage(GameObject* reciewer, const ObjectRef& giver) { ui::ChangeImage(reciewer, giver); }

// A volume of zero or less counts as muted, the same test the mute buttons use.
void Settings::showMutePicture(const ObjectRef& button, float volume) {
    ChangeImage(button.get(), volume <= 0.0f ? settingsVolumeOff : settingsVolumeOn);
}

// Stores the volume and also applies it to the music source, if there is one. Without one, only
// the stored value changes.
void Settings::setMusicVolume(float volume) {
    GameStatus::setGameMusicVolume(volume);
    if (Music* music = Music::Instance()) {
        if (AudioSourceComponent* source = music->source()) source->setVolume(volume);
    }
}

void Settings::GameSpeedClick() {
    // Steps through entries 0, 1, 2 and back to 0, so the label and speed tables both need these
    // three.
    gameSpeed = gameSpeed >= 2 ? 0 : gameSpeed + 1;
    setLabel(gameSpeedButton, gameSpeeds[static_cast<size_t>(gameSpeed)]);
    // GameStatus holds the speed itself, not its place in the table, which is why onStart has to
    // search for it.
    GameStatus::setGameSpeed(gameSpeedMap[static_cast<size_t>(gameSpeed)]);
    GameSaveController::SaveGame(engine());
}

void Settings::GameDifficultyClick() {
    // A stored value above normal also goes to easy, which brings it back within the two labels
    // used as a table below.
    gameDifficulty = gameDifficulty >= GameStatus::NORMAL_DIFFICULTY ? GameStatus::EASY_DIFFICULTY
                                                                     : GameStatus::NORMAL_DIFFICULTY;
    setLabel(gameDifficultyButton, difficultyLevels[static_cast<size_t>(gameDifficulty)]);
    GameStatus::setGameDifficulty(gameDifficulty);
    GameSaveController::SaveGame(engine());
}

// Runs for each change the slider reports, and each one is saved.
void Settings::SliderValueChanged() {
    const UISlider* sound = slider(volumeSlider);
    if (!sound) return;
    GameStatus::setGameVolume(sound->value);
    // The screen's own clicks follow the new loudness at once.
    if (AudioController* audio = gameObject().getComponent<AudioController>()) audio->soundVolume = sound->value;
    showMutePicture(volumeButton, sound->value);
    GameSaveController::SaveGame(engine());
}

void Settings::MusicSliderValueChanged() {
    const UISlider* music = slider(volumeMusicSlider);
    if (!music) return;
    setMusicVolume(music->value);
    showMutePicture(volumeMusicButton, music->value);
    GameSaveController::SaveGame(engine());
}

void Settings::VolumeButtonClick() {
    // Unmuting goes to a fixed volume; the one from before muting is not remembered.
    const float volume = GameStatus::getGameVolume() <= 0.0f ? UNMUTED_VOLUME : 0.0f;
    GameStatus::setGameVolume(volume);
    if (AudioController* audio = gameObject().getComponent<AudioController>()) audio->soundVolume = volume;
    showMutePicture(volumeButton, volume);
    // Moving the slider without notifying keeps SliderValueChanged from running and saving a
    // second time.
    if (UISlider* sound = slider(volumeSlider)) sound->setValueWithoutNotify(volume);
    GameSaveController::SaveGame(engine());
}

void Settings::MusicVolumeButtonClick() {
    const float volume = GameStatus::getGameMusicVolume() <= 0.0f ? UNMUTED_VOLUME : 0.0f;
    GameStatus::setGameMusicVolume(volume);
    showMutePicture(volumeMusicButton, volume);
    if (UISlider* music = slider(volumeMusicSlider)) music->setValueWithoutNotify(volume);
    // Reaches the music source directly, since the silent slider move above does not call
    // MusicSliderValueChanged.
    setMusicVolume(volume);
    GameSaveController::SaveGame(engine());
}

void Settings::GiveUsFeedbackClick() {
    // The level-select screen reads this flag when it starts, clears it and opens its first rating
    // popup.
    GameStatus::SetGiveUsFeedbackClick(true);
    GameController::goToScene(engine(), GameController::SELECT_LEVEL_SCENE);
}

void Settings::ResetClick() {
    GameSaveController::InitFirstGameState(engine());
    // The state in memory becomes the first-run state too, so a later change on this screen
    // saves it rather than the old values over the reset.
    GameSaveController::LoadGame(engine());
    // The live sounds must be set by hand, because onStart moves the sliders without notifying.
    setMusicVolume(GameStatus::getGameMusicVolume());
    if (AudioController* audio = gameObject().getComponent<AudioController>()) audio->soundVolume = GameStatus::getGameVolume();
    // Finds the speed entry again and redraws each control from the reset state.
    onStart();
}

void Settings::AddMoneyClick() {
    GameStatus::addMoneyAmount(ADDED_MONEY);
    GameSaveController::SaveGame(engine());
}

}  // namespace zeplara
