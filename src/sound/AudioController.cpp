/*
 * Gives an object its sound effects: onCreate makes the audio sources and leaves them disabled,
 * onStep counts down and enables them, and the play methods go through playOnce or startRepeated.
 * Both look up the clip in the SoundsList object through a pointer to member, and do nothing when
 * the list or the source is missing. playerPositionY is shared by all instances: those with
 * updatePlayerPositionY write it, and those with playCloseSounds read it to fade with vertical
 * distance.
 */
#include "sound/AudioController.h"

#include <cmath>

#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "sound/CurrentPlayer.h"
#include "sound/SoundsList.h"
#include "state/GameStatus.h"

namespace zeplara {

// One value for all instances. It stays 0 until an updating instance first finds a player, and
// keeps the last height whenever there is none.
float AudioController::playerPositionY = 0.0f;

namespace {

// Beyond this height difference from the player a fading component is silent.
constexpr float FADE_DISTANCE = 4.0f;
// Tied to FADE_DISTANCE: 4 units times 0.25 is 1, so the volume reaches 0 just at the cut-off.
// Changing one alone makes a jump in volume or a negative result.
constexpr float FADE_PER_UNIT = 0.25f;

}  // namespace

void AudioController::describe(Fields& fields) {
    fields.add("SoundsList", SoundsList)
        .add("isPlayer", isPlayer)
        .add("soundVolume", soundVolume)
        .add("timeCounter", timeCounter)
        .add("updatePlayerPositionY", updatePlayerPositionY)
        .add("playCloseSounds", playCloseSounds);
}

void AudioController::onCreate() {
    // Replaces whatever value the field held. It is read once here, so one-shots keep this volume,
    // while the fade in onStep asks GameStatus again each time.
    soundVolume = GameStatus::getGameVolume();
    // A copy of a live object (a respawned player) already carries the sources its original made.
    const size_t wanted = isPlayer ? 2 : 1;
    size_t have = gameObject().getComponents<AudioSourceComponent>().size();
    for (; have < wanted; ++have) gameObject().addComponent<AudioSourceComponent>();
    // startRepeated sets no volume of its own, so the second source is given its level here.
    if (isPlayer) secondSource()->setVolume(soundVolume);
    EnableAudioSources(false);
}

void AudioController::onStep() {
    // The value before the decrement is tested, so the sources are enabled on one step only. From
    // 10, the first step sees 10 and the tenth sees 1; a count that starts at 0 or below does not
    // meet the test.
    const int before = timeCounter--;
    if (before == 1) EnableAudioSources(true);
    if (updatePlayerPositionY) {
        // With no player at the moment, the shared height is left as it was rather than reset, so
        // fading sounds keep their last reference point.
        const CurrentPlayer* lives = currentPlayer();
        const GameObject* player = lives ? lives->currentPlayerObject() : nullptr;
        if (player) playerPositionY = player->position().y;
    }
    if (!playCloseSounds) {
        // Once its silent start is over, a sound that follows nobody has nothing to do in a step.
        if (timeCounter < 1 && !updatePlayerPositionY) stopStepping();
        return;
    }
    // Only the first source fades; the volume of the second is not touched here.
    AudioSourceComponent* source = firstSource();
    if (!source) return;
    const float distance = std::fabs(playerPositionY - gameObject().position().y);
    // At distance 1 the factor is 0.75, at 3 it is 0.25 and at 4 it is 0, so the far branch joins
    // on smoothly and keeps the factor from going negative.
    source->setVolume(distance > FADE_DISTANCE ? 0.0f : (1.0f - FADE_PER_UNIT * distance) * GameStatus::getGameVolume());
}

// The cast pointer alone cannot tell whether its component still exists, so it is handed out only
// while the handle beside it resolves to a component that is not destroyed. Otherwise the search
// runs again, on every call until one is found.
CurrentPlayer* AudioController::currentPlayer() {
    Component* known = playerKnower_.get();
    if (known && !known->destroyed()) return playerKnowerAs_;
    // Both are cleared before the search, so that finding nothing returns null and not the old
    // pointer.
    playerKnower_ = {};
    playerKnowerAs_ = nullptr;
    for (const auto& component : gameObject().components()) {
        if (component->destroyed()) continue;
        if (auto* found = dynamic_cast<CurrentPlayer*>(component.get())) {
            playerKnower_ = component->handle<Component>();
            playerKnowerAs_ = found;
            break;
        }
    }
    return playerKnowerAs_;
}

AudioSourceComponent* AudioController::nthSource(size_t index) const {
    // Components are only ever added after the others, so the first two sources stay the
    // first two while both live: the player asks for its second one every step.
    bool kept = true;
    // Every slot up to the index must still be live, not just the one asked for: if the first
    // source goes, the second one becomes the first and both slots have to be filled again.
    for (size_t i = 0; i <= index && kept; ++i) {
        const AudioSourceComponent* source = sources_[i].get();
        kept = source && !source->destroyed();
    }
    if (kept) return sources_[index].get();
    size_t found = 0;
    // Refills both slots in component order, whichever index was asked for, skipping destroyed
    // components.
    for (const auto& component : gameObject().components()) {
        if (found == 2) break;
        if (component->destroyed()) continue;
        if (auto* source = detail::asType<AudioSourceComponent>(component.get())) {
            sources_[found++] = source->handle<AudioSourceComponent>();
        }
    }
    // Slots with no source left are emptied, so asking for a second source on an object with one
    // gives null.
    for (; found < 2; ++found) sources_[found].reset();
    return sources_[index].get();
}

AudioSourceComponent* AudioController::firstSource() const { return nthSource(0); }

AudioSourceComponent* AudioController::secondSource() const { return nthSource(1); }

SoundsList* AudioController::list() const {
    GameObject* object = SoundsList.get();
    // The field SoundsList hides the type of the same name inside this class, so the type has to
    // be written with "class" or its namespace.
    return object ? object->getComponent<class SoundsList>() : nullptr;
}

// A disabled source drops the sound instead of delaying it, which is what keeps the object quiet
// during its first steps.
void AudioController::playOnce(const AssetRef zeplara::SoundsList::*clip) {
    class SoundsList* sounds = list();
    AudioSourceComponent* source = firstSource();
    if (!sounds || !source || !source->enabled()) return;
    source->playOneShot((sounds->*clip).name, soundVolume);
}

// Can be called on every step: a source that is already playing is left alone, so the sound does
// not restart. The propeller and the run share this source, so one has to be stopped before the
// other can begin.
void AudioController::startRepeated(const AssetRef zeplara::SoundsList::*clip) {
    class SoundsList* sounds = list();
    AudioSourceComponent* source = secondSource();
    if (!sounds || !source || source->isPlaying()) return;
    source->setClip((sounds->*clip).name);
    source->play();
}

void AudioController::playStartGame() { playOnce(&SoundsList::startGame); }
void AudioController::playButtonClicked() { playOnce(&SoundsList::buttonClicked); }
void AudioController::playButtonClickedSecondary() { playOnce(&SoundsList::buttonClickedSecondary); }
void AudioController::playButtonFailed() { playOnce(&SoundsList::buttonFailed); }
void AudioController::playItemPurchased() { playOnce(&SoundsList::itemPurchased); }
void AudioController::playBalloonExplosion() { playOnce(&SoundsList::ballonExplosion); }
void AudioController::playBallonColision() { playOnce(&SoundsList::balloonColision); }
void AudioController::playCharacterCollision() { playOnce(&SoundsList::characterColision); }
void AudioController::playJump() { playOnce(&SoundsList::jump); }
void AudioController::playEnemyDeath() { playOnce(&SoundsList::enemyDeath); }
void AudioController::playGameOver() { playOnce(&SoundsList::gameOver); }
void AudioController::playLevelCompleted() { playOnce(&SoundsList::levelCompleted); }
void AudioController::playGemPicking() { playOnce(&SoundsList::gemPicking); }
void AudioController::playStarPicking() { playOnce(&SoundsList::starPicking); }
void AudioController::playNewStarSpawned() { playOnce(&SoundsList::newStarSpawned); }
void AudioController::playBubblePicking() { playOnce(&SoundsList::bubblePicking); }

void AudioController::playHitGround() {
    // Objects that fade with distance make no sound on a plain ground hit; playHitGroundAndDestroy
    // has no such check.
    if (playCloseSounds) return;
    playOnce(&SoundsList::hitGround);
}

void AudioController::playHitGroundAndDestroy() { playOnce(&SoundsList::hitGroundAndDestroy); }
void AudioController::playChestnutThrow() { playOnce(&SoundsList::chestnutThrow); }
void AudioController::playChestnutHit() { playOnce(&SoundsList::chestnutHit); }
void AudioController::playRocketLaunch() { playOnce(&SoundsList::rocketLaunch); }
void AudioController::playRocketHit() { playOnce(&SoundsList::rocketHit); }
void AudioController::playRocketExplosion() { playOnce(&SoundsList::rocketExplosion); }
void AudioController::playRocketSound() { playOnce(&SoundsList::rocketSound); }
void AudioController::startPropeller() { startRepeated(&SoundsList::propeller); }
void AudioController::startPlayerRun() { startRepeated(&SoundsList::playerRun); }

// Stops whatever the second source is playing, propeller or run, which is why stopPlayerRun can
// simply call it.
void AudioController::stopPropeller() {
    if (AudioSourceComponent* source = secondSource()) source->stop();
}

void AudioController::stopPlayerRun() { stopPropeller(); }

// Switches every audio source on the object, including any this component did not add.
void AudioController::EnableAudioSources(bool enable) {
    for (AudioSourceComponent* source : gameObject().getComponents<AudioSourceComponent>()) source->setEnabled(enable);
}

}  // namespace zeplara
