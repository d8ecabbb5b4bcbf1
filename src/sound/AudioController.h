#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

class AudioSourceComponent;
class CurrentPlayer;
class SoundsList;

// The sound operations of one sounding object: one-shots on its first source and, for the
// player, the propeller and running sounds on a second. Silent for its first `timeCounter` steps.
class AudioController final : public Component {
    ZEPLARA_COMPONENT(AudioController)
public:
    ObjectRef SoundsList;
    bool isPlayer = false;
    float soundVolume = 1.0f;
    int timeCounter = 10;
    static float playerPositionY;
    bool updatePlayerPositionY = false;
    bool playCloseSounds = false;

    void describe(Fields& fields) override;
    void onCreate() override;
    void onStep() override;

    void playStartGame();
    void playButtonClicked();
    void playButtonClickedSecondary();
    void playButtonFailed();
    void playItemPurchased();
    void playBalloonExplosion();
    void playBallonColision();
    void playCharacterCollision();
    void playJump();
    void playEnemyDeath();
    void playGameOver();
    void playLevelCompleted();
    void playGemPicking();
    void playStarPicking();
    void playNewStarSpawned();
    void playBubblePicking();
    void playHitGround();
    void playHitGroundAndDestroy();
    void playChestnutThrow();
    void playChestnutHit();
    void playRocketLaunch();
    void playRocketHit();
    void playRocketExplosion();
    void playRocketSound();
    void startPropeller();
    void startPlayerRun();
    void stopPropeller();
    void stopPlayerRun();
    void EnableAudioSources(bool enable);

    AudioSourceComponent* firstSource() const;
    AudioSourceComponent* secondSource() const;

private:
    // The component of this object that knows the level's player, found once: a cross-cast
    // through every component each step costs more than the rest of the step's sound work.
    CurrentPlayer* currentPlayer();
    Handle<Component> playerKnower_;
    CurrentPlayer* playerKnowerAs_ = nullptr;
    class SoundsList* list() const;
    // The object's first or second live audio source (index 0 or 1), or null.
    AudioSourceComponent* nthSource(size_t index) const;
    mutable Handle<AudioSourceComponent> sources_[2];
    void playOnce(const AssetRef zeplara::SoundsList::*clip);
    void startRepeated(const AssetRef zeplara::SoundsList::*clip);
};

}  // namespace zeplara
