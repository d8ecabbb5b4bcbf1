#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

class AudioSourceComponent;

// The one music player of the game: survives scene loads, picks each scene's track by build
// index and lets a track play on uninterrupted into a scene that uses the same one.
class Music final : public Component {
    ZEPLARA_COMPONENT(Music)
public:
    AssetRef battle1, battle2, battle3, trip, bonus, dangerous;
    std::array<AssetRef, 20> musicLevelMap;

    // The live instance, or null.
    static Music* Instance();

    void describe(Fields& fields) override;
    void onCreate() override;
    void onStart() override;
    void onSceneLoaded(int buildIndex) override;
    void onDestroy() override;

    AudioSourceComponent* source() const;

private:
    static Handle<Music> instance;
    const AssetRef& trackFor(int buildIndex) const;
};

}  // namespace zeplara
