/*
 * Fills one Registry with everything the game's content can name by handing it to each folder's
 * own register function in turn. The app's own component comes last, through registerApp, which
 * can also be called alone. Both functions hold no state and only pass the registry along.
 */
#include "app/RegisterGame.h"

#include "actors/RegisterActors.h"
#include "app/ButtonBinding.h"
#include "characters/RegisterCharacters.h"
#include "demo/RegisterDemo.h"
#include "level/RegisterLevel.h"
#include "menus/RegisterMenus.h"
#include "objects/RegisterObjects.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/RegisterCore.h"
#include "platform/core/Registry.h"
#include "platform/ui/RegisterUi.h"
#include "player/RegisterPlayer.h"
#include "presentation/RegisterPresentation.h"
#include "sound/RegisterSound.h"
#include "state/RegisterState.h"
#include "tutorial/RegisterTutorial.h"

namespace zeplara {

void registerApp(Registry& registry) { registry.add<ButtonBinding>(); }

void registerGame(Registry& registry) {
    // A folder's function does the adding itself, so a new component in a folder registered here
    // needs no change to this list.
    registerCore(registry);
    registerAudio(registry);
    registerUi(registry);
    registerState(registry);
    registerSound(registry);
    registerCharacters(registry);
    registerObjects(registry);
    registerPlayer(registry);
    registerActors(registry);
    registerPresentation(registry);
    registerLevel(registry);
    registerMenus(registry);
    registerTutorial(registry);
    registerDemo(registry);
    registerApp(registry);
}

}  // namespace zeplara
