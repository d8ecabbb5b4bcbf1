/*
 * Tells the registry which menu components exist and which of their operations can be run by name.
 * Each add makes a type known, and each addAction pairs a string with a small lambda that calls
 * the method on the instance it is given. The strings are what content binds to, so a method can
 * be renamed in C++ while its string stays, but changing a string breaks the buttons that use it.
 */
#include "menus/RegisterMenus.h"

#include <string>

#include "menus/BackButton.h"
#include "menus/Cheats.h"
#include "menus/ControlsLayoutEditor.h"
#include "menus/HelloMongo.h"
#include "menus/ScreenNote.h"
#include "menus/SelectLevelController.h"
#include "menus/Settings.h"
#include "menus/ShareNote.h"
#include "menus/TouchCheck.h"
#include "menus/Upgrades.h"
#include "platform/core/GameObject.h"  // the reference fields' constructors the components need
#include "platform/core/Registry.h"
#include "sound/AudioController.h"

namespace zeplara {

// A new menu component gets its add here, with an addAction for each operation that buttons should
// reach.
void registerMenus(Registry& registry) {
    registry.add<BackButton>();
    registry.add<Cheats>();
    // Settings has a GameSpeedClick of its own further down; this action only counts presses and
    // may reveal the two hidden buttons.
    registry.addAction<Cheats>("ClickSpeedButton", [](Cheats& c) { c.ClickSpeedButton(); });
    // Only reset and back need names. Dragging and resizing reach the editor through the pointer
    // callback that its onStart sets on the surface.
    registry.add<ControlsLayoutEditor>();
    registry.addAction<ControlsLayoutEditor>("ResetClick", [](ControlsLayoutEditor& c) { c.ResetClick(); });
    registry.addAction<ControlsLayoutEditor>("BackClick", [](ControlsLayoutEditor& c) { c.BackClick(); });
    // Has no action, because its one operation is static and needs an engine and a message, while
    // an action is given nothing but the instance.
    registry.add<HelloMongo>();
    // The menu screens' buttons sound through their scene's audio controller.
    registry.addAction<AudioController>("playButtonClicked", [](AudioController& c) { c.playButtonClicked(); });
    // Only actions are added for AudioController here, not the component type itself, which
    // belongs to the sound folder.
    registry.addAction<AudioController>("playButtonClickedSecondary",
                                        [](AudioController& c) { c.playButtonClickedSecondary(); });
    registry.add<ScreenNote>();
    registry.addAction<ScreenNote>("ShowPageNotOpened", [](ScreenNote& c) { c.ShowPageNotOpened(); });
    registry.add<SelectLevelController>();
    registry.addAction<SelectLevelController>("LeftButtonClick", [](SelectLevelController& c) { c.LeftButtonClick(); });
    registry.addAction<SelectLevelController>("RightButtonClick",
                                              [](SelectLevelController& c) { c.RightButtonClick(); });
    registry.addAction<SelectLevelController>("LevelSlotGoBack", [](SelectLevelController& c) { c.LevelSlotGoBack(); });
    registry.addAction<SelectLevelController>("UnlockPlayButtonClick",
                                              [](SelectLevelController& c) { c.UnlockPlayButtonClick(); });
    registry.addAction<SelectLevelController>("TutorialButtonClick",
                                              [](SelectLevelController& c) { c.TutorialButtonClick(); });
    registry.addAction<SelectLevelController>("CloseHintForPlayer",
                                              [](SelectLevelController& c) { c.CloseHintForPlayer(); });
    // Opening and closing the three rating steps are six separate methods without a number to
    // pass, so they are listed one by one, unlike the slots below.
    registry.addAction<SelectLevelController>("ShowRateOurGame1",
                                              [](SelectLevelController& c) { c.ShowRateOurGame1(); });
    registry.addAction<SelectLevelController>("ShowRateOurGame2",
                                              [](SelectLevelController& c) { c.ShowRateOurGame2(); });
    registry.addAction<SelectLevelController>("ShowRateOurGame3",
                                              [](SelectLevelController& c) { c.ShowRateOurGame3(); });
    registry.addAction<SelectLevelController>("CloseRateOurGame1",
                                              [](SelectLevelController& c) { c.CloseRateOurGame1(); });
    registry.addAction<SelectLevelController>("CloseRateOurGame2",
                                              [](SelectLevelController& c) { c.CloseRateOurGame2(); });
    registry.addAction<SelectLevelController>("CloseRateOurGame3",
                                              [](SelectLevelController& c) { c.CloseRateOurGame3(); });
    registry.addAction<SelectLevelController>("GoToMarket", [](SelectLevelController& c) { c.GoToMarket(); });
    registry.addAction<SelectLevelController>("ShowSendOpinion", [](SelectLevelController& c) { c.ShowSendOpinion(); });
    registry.addAction<SelectLevelController>("CloseSendOpinion",
                                              [](SelectLevelController& c) { c.CloseSendOpinion(); });
    registry.addAction<SelectLevelController>("SendClick", [](SelectLevelController& c) { c.SendClick(); });
    // Content binds the three slot buttons by name, each to its own slot number.
    for (int slot = 0; slot < SelectLevelController::SLOTS_PER_PAGE; ++slot) {
        // Numbers start at 0, so three slots give LevelSlotClick0, LevelSlotClick1 and
        // LevelSlotClick2. The slot is captured by value because the lambda outlives the loop; a
        // captured reference would dangle by the time a button is pressed.
        registry.addAction<SelectLevelController>("LevelSlotClick" + std::to_string(slot),
                                                  [slot](SelectLevelController& c) { c.LevelSlotClick(slot); });
    }
    registry.add<Settings>();
    registry.addAction<Settings>("GameSpeedClick", [](Settings& c) { c.GameSpeedClick(); });
    registry.addAction<Settings>("GameDifficultyClick", [](Settings& c) { c.GameDifficultyClick(); });
    registry.addAction<Settings>("VolumeButtonClick", [](Settings& c) { c.VolumeButtonClick(); });
    registry.addAction<Settings>("MusicVolumeButtonClick", [](Settings& c) { c.MusicVolumeButtonClick(); });
    registry.addAction<Settings>("GiveUsFeedbackClick", [](Settings& c) { c.GiveUsFeedbackClick(); });
    // ControlsLayoutEditor registers a ResetClick as well. The type argument tells the two apart,
    // so the component chosen in content matters as much as the name.
    registry.addAction<Settings>("ResetClick", [](Settings& c) { c.ResetClick(); });
    // Registered whether or not Cheats has revealed its buttons: hiding works on the button
    // objects and leaves the actions bound to them in place.
    registry.addAction<Settings>("AddMoneyClick", [](Settings& c) { c.AddMoneyClick(); });
    registry.addAction<Settings>("ControlsLayoutClick", [](Settings& c) { c.ControlsLayoutClick(); });
    registry.add<ShareNote>();
    registry.addAction<ShareNote>("Show", [](ShareNote& c) { c.Show(); });
    registry.add<TouchCheck>();
    registry.addAction<TouchCheck>("BackClick", [](TouchCheck& c) { c.BackClick(); });
    // Upgrades gets no actions of its own; the operations that upgrade buttons can bind to here
    // belong to UpgradesController.
    registry.add<Upgrades>();
    registry.add<UpgradesController>();
    registry.addAction<UpgradesController>("UpgradeButtonClick", [](UpgradesController& c) { c.UpgradeButtonClick(); });
    registry.addAction<UpgradesController>("HidePopup", [](UpgradesController& c) { c.HidePopup(); });
    registry.addAction<UpgradesController>("PlayButtonClicked", [](UpgradesController& c) { c.PlayButtonClicked(); });
    // SelectLevelController has a CloseHintForPlayer too, so a hint's close button must point at
    // the controller of its own screen.
    registry.addAction<UpgradesController>("CloseHintForPlayer", [](UpgradesController& c) { c.CloseHintForPlayer(); });
}

}  // namespace zeplara
