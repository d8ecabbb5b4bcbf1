/*
 * Drives the settings screen with scripted clicks and slider changes, then checks that what it
 * shows, what the running game uses and what the save on disk holds all agree. A test usually
 * fills the store first, starts a scene and then presses. Since a click also runs two steps, a
 * scene change it causes has happened by the time it returns. The deployment settings that control
 * the maintenance buttons likewise have to be written before the start. Cases that must not see
 * each other's saves call startOver() in between.
 */
#include "ShopFixture.h"
#include "menus/Cheats.h"
#include "menus/Settings.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "sound/Music.h"
#include "state/GameController.h"
#include "state/GameSaveController.h"

namespace zeplara::testing {
namespace {

// Ends in a slash, so a control's name can be appended directly.
const std::string PANEL = "Canvas/Panel/";

// A player's own game and settings in the store.
void fillPlayedGame(KeyValueStore& s) {
    // Except for the speed, the money and settings here differ from the first-run values that the
    // reset test expects (money 0, volume 0.7, music 0.5, difficulty 1, tutorial 0), so a value
    // that was lost or reset shows up.
    s.setInt(GameSaveController::moneyAmountKey, 4321);
    s.setFloat(GameSaveController::gameVolumeKey, 0.9f);
    s.setFloat(GameSaveController::gameMusicVolumeKey, 0.3f);
    s.setFloat(GameSaveController::gameSpeedKey, 1.0f);
    s.setInt(GameSaveController::gameDifficultyKey, 0);
    s.setInt(GameSaveController::tutorialWasPlayedKey, 1);
    for (int i = 0; i < 4; ++i) s.setInt("unlockedLevels" + std::to_string(i), 1);
    s.setInt("completedLevels2", 1);
    s.setInt("starsPerLevel2", 3);
    s.setInt("unlockedUpgrades0", 1);
    s.setInt("shownHints4", 1);
}

class SettingsScreen : public ShopFixture {
protected:
    // The parameter is a plain function pointer, which accepts only lambdas without captures.
    // Tests that fill in a value from a case call seed() and start() themselves.
    void openSettings(void (*fill)(KeyValueStore&) = fillPlayedGame) {
        // The store must be filled before the scene starts, as the screen shows what it finds
        // there on opening.
        seed(fill);
        start("Settings");
    }
    Settings& screen() { return component<Settings>("SceneController"); }
    std::string label(const std::string& button) { return component<UIText>(PANEL + button + "/Label").text; }
    UISlider& slider(const std::string& name) { return component<UISlider>(PANEL + name); }
    std::string picture(const std::string& button) { return component<UIImage>(PANEL + button).spriteName(); }
};

// Presses go round in the order normal, fast, slow, normal. The fourth press in the table shows
// that the round starts over.
TEST_F(SettingsScreen, EachSpeedLabelStoresItsOwnSpeedAndTheGamePlaysAtIt) {
    // A first run has nothing stored: it opens on the normal speed.
    start("Settings");
    EXPECT_EQ(label("GameSpeedButton"), "normal");
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.0f);
    const struct {
        const char* shown;
        float stored;
    } presses[] = {{"fast", 1.25f}, {"slow", 0.75f}, {"normal", 1.0f}, {"fast", 1.25f}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.shown);
        click(PANEL + "GameSpeedButton");
        EXPECT_EQ(label("GameSpeedButton"), press.shown);
        // The speed is read from disk right after the press, so it may not wait for the screen to
        // be left.
        EXPECT_FLOAT_EQ(onDisk()->getFloat(GameSaveController::gameSpeedKey), press.stored);
        // The next scene plays at the chosen speed, and the screen reopens on its label.
        GameController::goToScene(engine(), "SelectLevel");
        // Two steps let the requested scene load before its clock is read.
        frames(2);
        EXPECT_FLOAT_EQ(engine().time().timeScale(), press.stored);
        GameController::goToScene(engine(), "Settings");
        frames(2);
        EXPECT_EQ(label("GameSpeedButton"), press.shown);
    }
}

// The entries are 0.75, 1.0 and 1.25. A stored 1.1 is 0.1 away from normal and 0.15 from fast, so
// it shows "normal", while 1.2 is closer to 1.25 and shows "fast". A value beyond the last entry,
// such as 3.0, takes the last label.
TEST_F(SettingsScreen, AStoredSpeedBetweenTheEntriesShowsTheNearestLabel) {
    const struct {
        float stored;
        const char* shown;
    } cases[] = {{0.8f, "slow"}, {1.1f, "normal"}, {1.2f, "fast"}, {3.0f, "fast"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        seed([&](KeyValueStore& s) {
            fillPlayedGame(s);
            // Written after the fill, which stores a speed of 1.0 and would otherwise overwrite
            // the case's value.
            s.setFloat(GameSaveController::gameSpeedKey, c.stored);
        });
        start("Settings");
        EXPECT_EQ(label("GameSpeedButton"), c.shown);
    }
}

// Stored 0 is easy and 1 is normal. The value 2 also shows as normal, and a press takes it to 0
// like any other normal, so an unexpected number in the save comes back into the two known ones.
TEST_F(SettingsScreen, TheDifficultyTogglesAndIsSavedAtOnce) {
    const struct {
        int stored;
        const char* shown;
        const char* afterPress;
        int storedAfter;
    } cases[] = {{1, "normal", "easy", 0}, {0, "easy", "normal", 1}, {2, "normal", "easy", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The press in the case before has saved its own difficulty, so each case begins afresh.
        startOver();
        seed([&](KeyValueStore& s) {
            fillPlayedGame(s);
            s.setInt(GameSaveController::gameDifficultyKey, c.stored);
        });
        start("Settings");
        EXPECT_EQ(label("GameDifficultyButton"), c.shown);
        click(PANEL + "GameDifficultyButton");
        EXPECT_EQ(label("GameDifficultyButton"), c.afterPress);
        EXPECT_EQ(onDisk()->getInt(GameSaveController::gameDifficultyKey), c.storedAfter);
    }
}

TEST_F(SettingsScreen, OpeningShowsTheStoredVolumesWithoutSavingAnything) {
    openSettings();
    // A slider change saves at once, so putting the stored values into the sliders on opening must
    // not count as a change.
    EXPECT_FLOAT_EQ(slider("VolumeSlider").value, 0.9f);
    EXPECT_FLOAT_EQ(slider("MusicVolumeSlider").value, 0.3f);
    EXPECT_EQ(picture("VolumeButton"), "settings_volume_on");
    // The filled store has no entry for level index 9. Saving the game would write one, so its
    // absence shows that nothing was saved.
    EXPECT_FALSE(onDisk()->hasKey("unlockedLevels9")) << "no save for only showing the values";
}

// Only a value of zero gives the muted picture. The music case at 0.01 is nearly silent and must
// still show as on.
TEST_F(SettingsScreen, SliderValuesAreSavedAtOnceWithTheirMutePicture) {
    const struct {
        const char* slider;
        const char* button;
        float value;
        const char* picture;
    } cases[] = {
        {"VolumeSlider", "VolumeButton", 0.25f, "settings_volume_on"},
        {"VolumeSlider", "VolumeButton", 0.0f, "settings_volume_off"},
        {"VolumeSlider", "VolumeButton", 1.0f, "settings_volume_on"},
        {"MusicVolumeSlider", "MusicVolumeButton", 0.6f, "settings_volume_on"},
        {"MusicVolumeSlider", "MusicVolumeButton", 0.0f, "settings_volume_off"},
        {"MusicVolumeSlider", "MusicVolumeButton", 0.01f, "settings_volume_on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " " + std::to_string(c.value));
        startOver();
        openSettings();
        // Sets the value on the slider itself, so the screen has to react to the change as it
        // would to the player's.
        slider(c.slider).setValue(c.value);
        // Decides which of the two keys must hold the new value and which must still hold the
        // seeded one, 0.9 for the sound or 0.3 for the music.
        const bool music = std::string(c.slider) == "MusicVolumeSlider";
        const auto disk = onDisk();
        EXPECT_FLOAT_EQ(disk->getFloat(music ? GameSaveController::gameMusicVolumeKey : GameSaveController::gameVolumeKey),
                        c.value);
        EXPECT_FLOAT_EQ(disk->getFloat(music ? GameSaveController::gameVolumeKey : GameSaveController::gameMusicVolumeKey),
                        music ? 0.9f : 0.3f)
            << "the other volume is kept";
        EXPECT_EQ(disk->getInt(GameSaveController::moneyAmountKey), 4321) << "the rest of the game is kept";
        EXPECT_EQ(picture(c.button), c.picture);
        // Only the music has a source playing here whose volume can be compared.
        if (music) {
            EXPECT_FLOAT_EQ(Music::Instance()->source()->volume, c.value) << "the playing music follows";
        }
    }
}

TEST_F(SettingsScreen, MuteButtonsSilenceAndGiveBackHalfVolume) {
    openSettings();
    click(PANEL + "MusicVolumeButton");
    EXPECT_FLOAT_EQ(onDisk()->getFloat(GameSaveController::gameMusicVolumeKey), 0.0f);
    // The slider has to follow the button, or the screen would show a volume that is no longer in
    // use.
    EXPECT_FLOAT_EQ(slider("MusicVolumeSlider").value, 0.0f);
    EXPECT_FLOAT_EQ(Music::Instance()->source()->volume, 0.0f);
    EXPECT_EQ(picture("MusicVolumeButton"), "settings_volume_off");
    // The volume before muting is not remembered. The seeded 0.3 differs from 0.5 so that the two
    // can be told apart.
    click(PANEL + "MusicVolumeButton");
    EXPECT_FLOAT_EQ(onDisk()->getFloat(GameSaveController::gameMusicVolumeKey), 0.5f) << "0.5, not the 0.3 before";
    EXPECT_FLOAT_EQ(Music::Instance()->source()->volume, 0.5f);
    EXPECT_EQ(picture("MusicVolumeButton"), "settings_volume_on");

    // The sound button follows the same rule: from 0.9 to 0, then to 0.5.
    click(PANEL + "VolumeButton");
    EXPECT_FLOAT_EQ(onDisk()->getFloat(GameSaveController::gameVolumeKey), 0.0f);
    EXPECT_EQ(picture("VolumeButton"), "settings_volume_off");
    click(PANEL + "VolumeButton");
    EXPECT_FLOAT_EQ(onDisk()->getFloat(GameSaveController::gameVolumeKey), 0.5f);
}

TEST_F(SettingsScreen, FeedbackLeadsToTheLevelSelectAndBackReturnsWhereTheScreenWasOpened) {
    seed(fillPlayedGame);
    // Starts on another scene, so that the settings screen is opened from somewhere and has a
    // place to return to.
    start("Upgrades");
    click("Canvas/SettingsButton");
    ASSERT_EQ(engine().activeSceneName(), "Settings");
    click("Canvas/BackButton");
    EXPECT_EQ(engine().activeSceneName(), "Upgrades");
    // The back button has left the settings, so they are opened again for the feedback press.
    click("Canvas/SettingsButton");
    click("Canvas/FeedbackButton");
    EXPECT_EQ(engine().activeSceneName(), "SelectLevel");
    // The level select answers the feedback press with its rating popup at once.
    frames(2);
    // The level select clears the request when it answers it, so a later visit does not show the
    // popup again.
    EXPECT_FALSE(GameStatus::GetGiveUsFeedbackClick());
    // Stops the test here if the popup is missing, as the next line uses the pointer.
    ASSERT_NE(engine().findObject("Canvas/RateOurGame1"), nullptr);
    EXPECT_TRUE(engine().findObject("Canvas/RateOurGame1")->activeInTree());
}

// The reset writes the first-run state; the screen's later changes must save on top of that,
// not the game that was just reset.
TEST_F(SettingsScreen, AfterTheResetALaterChangeKeepsTheFirstRunState) {
    openSettings();
    // Called on the screen directly, because the button for it stays hidden unless the
    // deployment's settings allow it.
    screen().ResetClick();
    EXPECT_EQ(GameStatus::getMoneyAmount(), 0);
    EXPECT_FALSE(GameStatus::GetTutorialWasPlayed());
    EXPECT_FLOAT_EQ(slider("VolumeSlider").value, 0.7f) << "the screen shows the reset values";
    // The played game was on easy, so this label proves that the reset reached the difficulty. The
    // press below then goes from normal to easy, which stores 0.
    EXPECT_EQ(label("GameDifficultyButton"), "normal");

    slider("VolumeSlider").setValue(0.2f);
    click(PANEL + "GameDifficultyButton");
    const auto disk = onDisk();
    EXPECT_FLOAT_EQ(disk->getFloat(GameSaveController::gameVolumeKey), 0.2f);
    EXPECT_EQ(disk->getInt(GameSaveController::gameDifficultyKey), 0);
    // Nothing has touched the music since the reset, so the first-run 0.5 must be there and not
    // the played game's 0.3.
    EXPECT_FLOAT_EQ(disk->getFloat(GameSaveController::gameMusicVolumeKey), 0.5f);
    EXPECT_EQ(disk->getInt(GameSaveController::moneyAmountKey), 0);
    EXPECT_EQ(disk->getInt(GameSaveController::tutorialWasPlayedKey), 0);
    // The first level is owned from the start, so a reset has to leave it unlocked while the
    // others are locked again.
    EXPECT_EQ(disk->getInt("unlockedLevels0"), 1);
    // Each of these keys was nonzero in the played game. One that survives would mean that a later
    // save wrote old progress back.
    for (const char* key : {"unlockedLevels1", "unlockedLevels3", "completedLevels2", "starsPerLevel2",
                            "unlockedUpgrades0", "shownHints4"}) {
        EXPECT_EQ(disk->getInt(key), 0) << key;
    }
}

TEST_F(SettingsScreen, AddMoneyAddsTenThousandAndSaves) {
    openSettings();
    screen().AddMoneyClick();
    // 4321 + 10000 = 14321, read from the disk and not just from memory.
    EXPECT_EQ(onDisk()->getInt(GameSaveController::moneyAmountKey), 14321);
}

TEST_F(SettingsScreen, AddMoneyNearTheTopStaysAtTheTopInsteadOfTurningNegative) {
    openSettings([](KeyValueStore& store) {
        fillPlayedGame(store);
        // This is 5000 below the largest 32-bit int. Adding 10000 would go 5000 past it, so the
        // sum has to stop at the limit.
        store.setInt(GameSaveController::moneyAmountKey, 2147483647 - 5000);
    });
    screen().AddMoneyClick();
    EXPECT_EQ(GameStatus::getMoneyAmount(), 2147483647);
    // A second press starts exactly at the limit and must leave the amount there.
    screen().AddMoneyClick();
    EXPECT_EQ(onDisk()->getInt(GameSaveController::moneyAmountKey), 2147483647);
}

// The maintenance buttons show at the press that meets the deployment's condition.
TEST_F(SettingsScreen, TheCheatsShowOnlyWhenTheirConditionHolds) {
    // Both volumes have to match and the presses have to reach the count. Two presses of three are
    // too few, while seven still show the buttons, so they stay once shown. A volume of 0.8
    // instead of 0.9 fails however often the button is pressed, and so does a "cheats" entry that
    // is not an object.
    const struct {
        const char* settings;  // the deployment's settings file; empty: none
        float sound, music;    // the stored volumes
        int presses;
        bool shown;
    } cases[] = {
        {R"({"cheats": {"pressCount": 3, "soundVolume": 0.9, "musicVolume": 0.3}})", 0.9f, 0.3f, 3, true},
        {R"({"cheats": {"pressCount": 3, "soundVolume": 0.9, "musicVolume": 0.3}})", 0.9f, 0.3f, 2, false},
        {R"({"cheats": {"pressCount": 3, "soundVolume": 0.9, "musicVolume": 0.3}})", 0.9f, 0.3f, 7, true},
        {R"({"cheats": {"pressCount": 3, "soundVolume": 0.9, "musicVolume": 0.3}})", 0.8f, 0.3f, 5, false},
        {R"({"cheats": {"pressCount": 3, "soundVolume": 0.9, "musicVolume": 0.3}})", 0.9f, 0.0f, 5, false},
        {R"({"cheats": {"pressCount": 1, "soundVolume": 0.0, "musicVolume": 1.0}})", 0.0f, 1.0f, 1, true},
        {R"({"cheats": "off"})", 0.9f, 0.3f, 20, false},
        {"", 0.9f, 0.3f, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " presses " + std::to_string(c.presses));
        startOver();
        // Written before the start, and only for the cases that have a settings file.
        if (*c.settings) deploymentSettings(c.settings);
        seed([&](KeyValueStore& s) {
            fillPlayedGame(s);
            s.setFloat(GameSaveController::gameVolumeKey, c.sound);
            s.setFloat(GameSaveController::gameMusicVolumeKey, c.music);
        });
        start("Settings");
        // The buttons are hidden before the first press, even where the volumes already match.
        EXPECT_FALSE(shown("Canvas/ResetButton"));
        EXPECT_FALSE(shown("Canvas/AddMoneyButton"));
        // The speed button is used for counting because its presses leave both volumes as they
        // were seeded.
        for (int i = 0; i < c.presses; ++i) click(PANEL + "GameSpeedButton");
        // The count runs on past the required number, and also in the cases where the buttons
        // never show.
        EXPECT_EQ(component<Cheats>("SceneController").clickcCounter, c.presses);
        EXPECT_EQ(shown("Canvas/ResetButton"), c.shown);
        EXPECT_EQ(shown("Canvas/AddMoneyButton"), c.shown);
    }
}

TEST_F(SettingsScreen, ANewVisitStartsWithTheCheatsHiddenAndTheCountAtZero) {
    deploymentSettings(R"({"cheats": {"pressCount": 2, "soundVolume": 0.9, "musicVolume": 0.3}})");
    openSettings();
    click(PANEL + "GameSpeedButton");
    click(PANEL + "GameSpeedButton");
    ASSERT_TRUE(shown("Canvas/ResetButton"));
    click("Canvas/BackButton");
    // Goes back within the same run, not through a restart, so a count or a shown button kept in
    // memory would be noticed.
    GameController::goToScene(engine(), "Settings");
    frames(2);
    EXPECT_FALSE(shown("Canvas/ResetButton"));
    // If the count had been kept, this would be the third press and the buttons would show.
    click(PANEL + "GameSpeedButton");
    EXPECT_FALSE(shown("Canvas/ResetButton")) << "one press of this visit is not two";
}

}  // namespace
}  // namespace zeplara::testing
