/*
 * Keeps one music player alive across scene loads and changes its track by build index. onCreate
 * claims the instance and fills the track table, onStart plays the first scene's track, and
 * onSceneLoaded handles the scenes after that.
 */
#include "sound/Music.h"

#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/Engine.h"
#include "state/GameStatus.h"

namespace zeplara {

Handle<Music> Music::instance;

Music* Music::Instance() { return instance.get(); }

void Music::describe(Fields& fields) {
    fields.addAsset("battle1", "clip", battle1)
        .addAsset("battle2", "clip", battle2)
        .addAsset("battle3", "clip", battle3)
        .addAsset("trip", "clip", trip)
        .addAsset("bonus", "clip", bonus)
        .addAsset("dangerous", "clip", dangerous);
}

void Music::onCreate() {
    // A second copy asks for its own destruction and leaves before it claims the instance, fills
    // the table or adds a source.
    if (instance) {
        engine().destroy(gameObject());
        return;
    }
    instance = handle<Music>();
    engine().keepAcrossLoads(gameObject());
    // The position is the scene's build index: 4 gives battle1 and 7 gives trip. The length must
    // match musicLevelMap, since the loop below reads one entry for each of its slots.
    const AssetRef* table[20] = {&bonus,   &bonus,   &bonus,   &bonus,   &battle1,   &battle2, &battle3,
                                 &trip,    &battle1, &battle2, &battle3, &battle1,   &battle2, &battle3,
                                 &dangerous, &battle1, &bonus, &battle2, &battle3, &bonus};
    for (size_t i = 0; i < musicLevelMap.size(); ++i) musicLevelMap[i] = *table[i];
    gameObject().addComponent<AudioSourceComponent>();
}

const AssetRef& Music::trackFor(int buildIndex) const {
    // Static, so the reference returned for an index outside the table stays valid after the call.
    static const AssetRef none;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(musicLevelMap.size())) return none;
    return musicLevelMap[static_cast<size_t>(buildIndex)];
}

AudioSourceComponent* Music::source() const { return gameObject().getComponent<AudioSourceComponent>(); }

void Music::onStart() {
    AudioSourceComponent* music = source();
    if (!music) return;
    music->setClip(trackFor(engine().activeSceneIndex()).name);
    music->setVolume(GameStatus::getGameMusicVolume());
    music->setLoop(true);
    music->play();
}

void Music::onSceneLoaded(int buildIndex) {
    AudioSourceComponent* music = source();
    if (!music) return;
    music->setVolume(GameStatus::getGameMusicVolume());
    const std::string& track = trackFor(buildIndex).name;
    // Going from build index 4 to 8 keeps battle1 running, as both use it. The volume is set
    // before this return, so a changed setting still takes effect.
    if (music->clipName() == track) return;
    music->setClip(track);
    music->play();
}

void Music::onDestroy() {
    // A discarded duplicate is destroyed too, and must not clear the handle of the one that stays.
    if (instance.get() == this) instance.reset();
}

}  // namespace zeplara
