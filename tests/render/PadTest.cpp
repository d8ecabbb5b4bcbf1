// A level played in a window with SDL's virtual gamepad (this machine has no real one), plugged
// in and out as a player would, against what the on-screen buttons and the keys do.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include <SDL2/SDL.h>

#include "level/CanvasController.h"
#include "platform/render/GameWindow.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiEventSystem.h"
#include "player/PlayerController.h"
#include "state/GameController.h"
#include "state/GameStatus.h"
#include "state/Globals.h"
#include "state/UpgradeIndex.h"
#include "support/ShippedRun.h"

namespace zeplara {
namespace {

// What the player's controls hold, and which way the pilot faces.
struct Held {
    bool left = false;
    bool right = false;
    bool up = false;
    bool power = false;
    bool facingRight = true;
    // Compares member by member, so one check also catches a control that holds something extra,
    // not just one that fails to hold its own.
    bool operator==(const Held&) const = default;
};

// Lets gtest print the members by name when a comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Held& h) {
    return out << "{left " << h.left << ", right " << h.right << ", up " << h.up << ", power " << h.power
               << ", facing right " << h.facingRight << "}";
}

// Runs a level in a real window with a virtual pad attached. The tests change input with button(),
// axis() or key(), and nothing reaches the game until the following step(), so a press and its
// release need a step() between them to be seen as two states.
class PadPlay : public ::testing::Test, public testing::ShippedRun {
public:
    PadPlay() : ShippedRun("pad") {}

    void SetUp() override {
        // SDL reads this variable when its video subsystem starts, so it has to be set before the
        // window opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The offscreen window never has the keyboard focus, without which SDL drops pad events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        open("Level_1");
        // A fatal failure inside open() returns only from open(), so it is asked for here before
        // anything uses the engine.
        if (HasFatalFailure()) return;
        // Tips seen (they would pause the level) and the chestnut owned, so the power button shows.
        for (int hint = 0; hint < Globals::numberOfHints; ++hint) GameStatus::setShownHint(hint, true);
        GameStatus::setUnlockedUpgrade(UpgradeIndex::ChestnutsShooting, true);
        GameWindow::Options options;
        options.vsync = false;
        std::string error;
        ASSERT_TRUE(window.open(options, error)) << error;
        window.attach(engine());
        // The window's frame number is ignored: each call runs one frame of the runner.
        window.setGameFrame([this](long long) { return runner->frame(); });
        plugIn();
    }
    // The order matters: unplug() ends in a step(), which still needs the window attached to the
    // engine. If the test already unplugged the pad, or SetUp stopped before plugging it in,
    // unplug() returns at once.
    void TearDown() override {
        unplug();
        window.detach();
        unsetenv("SDL_VIDEODRIVER");
    }

    // Attaches a virtual device and opens it, then steps once so that the window handles the
    // device's arrival before the test goes on. The window must already be open and attached.
    void plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Every button and axis of a standard pad, each at its own number.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
        // One bit per axis: with SDL's six axes this is (1 << 6) - 1 = 63, the six lowest bits
        // set.
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
        desc.name = "Virtual test pad";
        // Gives a device index, or a negative number on failure. The index is only a place in the
        // current device list, so unplug() looks it up again by instance id.
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        step();
    }
    void unplug() {
        if (!pad) return;
        // Read before closing, because the handle can't be asked for anything afterwards.
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        SDL_JoystickClose(pad);
        // Null means nothing is plugged in, which makes a second unplug() do nothing.
        pad = nullptr;
        // Detaching takes a device index, so the list is searched for the device whose instance id
        // is the closed pad's.
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id) SDL_JoystickDetachVirtual(device);
        }
        step();
    }

    // One window frame (its events) and one game frame after it, so the game reads what changed.
    void step() {
        // A failed assertion here leaves only step(), not the test that called it.
        ASSERT_TRUE(window.runFrame()) << window.error();
        frames(1);
    }
    // Only sets the virtual device's state; SDL turns the change into an event when the next
    // window frame handles its events.
    void button(SDL_GameControllerButton which, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, which, down ? 1 : 0), 0) << SDL_GetError();
    }
    // The value runs from -32768 to 32767 with 0 as the centre; on the Y axes negative is up.
    void axis(SDL_GameControllerAxis which, Sint16 value) { SDL_JoystickSetVirtualAxis(pad, which, value); }
    // Queues a keyboard event for the next window frame. Only the type and the key code are filled
    // in, and everything else stays zero. It needs no pad, so it also works while unplugged.
    static void key(Uint32 type, SDL_Keycode code) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        SDL_PushEvent(&event);
    }

    // Looked up afresh on every call, so a reference is not carried over from one scene to the
    // next.
    PlayerController& player() { return *inScene<PlayerController>(); }
    CanvasController& hud() { return *inScene<CanvasController>(); }
    // The scene's own, not a template's.
    template <class T>
    T* inScene() {
        // Takes the first live, active object that has the component. Finding none throws, since
        // the callers dereference the result straight away.
        for (GameObject* object : engine().allObjects()) {
            if (object->destroyed() || object->isTemplate() || !object->activeInTree()) continue;
            if (T* found = object->getComponent<T>()) return found;
        }
        throw std::runtime_error("nothing of the kind in the scene");
    }
    Held held() {
        // The values go in by position, so their order must match the order of Held's members.
        PlayerController& p = player();
        return {p.left, p.right, p.up, p.power, p.facingRight()};
    }

    // Facing the other way from where `button` turns the pilot, so that a turn shows.
    void faceAwayFrom(ObjectRef CanvasController::*button) {
        // Only the left button has the pilot turned right first; right, up and power all start
        // from facing left. Each press is released at once, so the turn stays but nothing remains
        // held.
        if (button == &CanvasController::buttonLeft) {
            player().rightButtonDown();
            player().rightButtonUp();
        } else {
            player().leftButtonDown();
            player().leftButtonUp();
        }
    }

    GameWindow window;
    SDL_Joystick* pad = nullptr;
};

using Hold = std::function<void(PadPlay&, bool down)>;

// The fixture is passed in at the time of the call, so a table row can be built without capturing
// the running test.
Hold padButton(SDL_GameControllerButton which) {
    return [which](PadPlay& t, bool down) { t.button(which, down); };
}
// Letting go writes 0, the centre, as a stick has no separate release.
Hold stick(SDL_GameControllerAxis which, Sint16 pushed) {
    return [which, pushed](PadPlay& t, bool down) { t.axis(which, down ? pushed : Sint16{0}); };
}
Hold keyboard(SDL_Keycode code) {
    return [code](PadPlay&, bool down) { PadPlay::key(down ? SDL_KEYDOWN : SDL_KEYUP, code); };
}

// The on-screen button's result is the reference: each row presses it first, records what the
// player holds, then expects exactly the same from the pad or key. No row has to spell out the
// flags it should set.
TEST_F(PadPlay, EveryControlOfThePadAndTheKeysHoldsWhatItsOnScreenButtonHolds) {
    frames(5);
    struct Row {
        const char* control;
        Hold hold;
        ObjectRef CanvasController::*button;
    };
    const Row rows[] = {
        {"d-pad left", padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), &CanvasController::buttonLeft},
        {"stick left", stick(SDL_CONTROLLER_AXIS_LEFTX, -32767), &CanvasController::buttonLeft},
        {"left arrow", keyboard(SDLK_LEFT), &CanvasController::buttonLeft},
        {"d-pad right", padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), &CanvasController::buttonRight},
        {"stick right", stick(SDL_CONTROLLER_AXIS_LEFTX, 32767), &CanvasController::buttonRight},
        {"right arrow", keyboard(SDLK_RIGHT), &CanvasController::buttonRight},
        {"A", padButton(SDL_CONTROLLER_BUTTON_A), &CanvasController::buttonUp},
        {"d-pad up", padButton(SDL_CONTROLLER_BUTTON_DPAD_UP), &CanvasController::buttonUp},
        {"stick up", stick(SDL_CONTROLLER_AXIS_LEFTY, -32767), &CanvasController::buttonUp},
        {"up arrow", keyboard(SDLK_UP), &CanvasController::buttonUp},
        {"B", padButton(SDL_CONTROLLER_BUTTON_B), &CanvasController::buttonPower},
        {"X", padButton(SDL_CONTROLLER_BUTTON_X), &CanvasController::buttonPower},
        {"space", keyboard(SDLK_SPACE), &CanvasController::buttonPower},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        faceAwayFrom(row.button);
        // The row's member pointer picks the button out of the current HUD.
        UIButton* onScreen = (hud().*row.button)->getComponent<UIButton>();
        ASSERT_TRUE(onScreen->isActiveAndEnabled());
        onScreen->firePress();
        step();
        const Held byButton = held();
        onScreen->fireRelease();
        step();
        // Release must clear every flag while the facing stays as the press left it. It is an
        // assertion because a flag still held here would spoil the comparison below.
        ASSERT_EQ(held(), Held{.facingRight = byButton.facingRight});

        // The on-screen press may have turned the pilot, so it is turned back; otherwise a control
        // that never turns the pilot could still match.
        faceAwayFrom(row.button);
        row.hold(*this, true);
        step();
        EXPECT_EQ(held(), byButton);
        EXPECT_TRUE(window.ui()->touchControlsHidden()) << "the steering buttons hide while the pad or keys play";
        row.hold(*this, false);
        step();
        EXPECT_EQ(held(), Held{.facingRight = byButton.facingRight}) << "let go, nothing stays held";
    }
}

// On the settings the d-pad walks onto the sound slider, and then the d-pad, the stick and the
// arrow keys each turn the sound a tenth down or up as dragging the slider would.
TEST_F(PadPlay, TheDpadTheStickAndTheArrowsSetAFocusedVolumeSlider) {
    // The starting point for the whole table of volumes below.
    GameStatus::setGameVolume(0.7f);
    GameController::goToScene(engine(), GameController::SETTINGS_SCENE);
    step();
    step();
    ASSERT_EQ(engine().activeSceneName(), "Settings");
    auto focused = [this] {
        const GameObject* object = window.ui()->focusedButton();
        return object ? object->name() : std::string("none");
    };
    // Steps both after the press and after the release, so the window sees two separate states and
    // the next press counts as a new one.
    auto press = [this](const Hold& hold) {
        hold(*this, true);
        step();
        hold(*this, false);
        step();
    };
    // The limit of ten presses makes an unreachable slider fail at the assertion below instead of
    // looping forever.
    for (int presses = 0; presses < 10 && focused() != "VolumeSlider"; ++presses) {
        press(padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    }
    ASSERT_EQ(focused(), "VolumeSlider");
    const struct {
        const char* what;
        Hold hold;
        // The volume expected after this press. The rows build on one another, so their order
        // matters: from 0.7 three presses left give 0.6, 0.5 and 0.4, three right give 0.5, 0.6
        // and 0.7, and A leaves 0.7.
        float volume;
    } presses[] = {
        {"d-pad left", padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), 0.6f},
        {"stick left", stick(SDL_CONTROLLER_AXIS_LEFTX, -32000), 0.5f},
        {"left arrow", keyboard(SDLK_LEFT), 0.4f},
        {"d-pad right", padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 0.5f},
        {"stick right", stick(SDL_CONTROLLER_AXIS_LEFTX, 32000), 0.6f},
        {"right arrow", keyboard(SDLK_RIGHT), 0.7f},
        {"A presses nothing", padButton(SDL_CONTROLLER_BUTTON_A), 0.7f},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        press(p.hold);
        // Compared with a tolerance of a few float steps, because repeated tenths do not add up
        // exactly.
        EXPECT_FLOAT_EQ(GameStatus::getGameVolume(), p.volume);
        EXPECT_EQ(focused(), "VolumeSlider");
    }
    press(padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    EXPECT_EQ(focused(), "MusicVolumeSlider") << "down leaves the slider for the one below";
}

TEST_F(PadPlay, StartPausesAndTheDpadAndAWorkThePauseMenuWithoutRising) {
    frames(5);
    button(SDL_CONTROLLER_BUTTON_START, true);
    step();
    button(SDL_CONTROLLER_BUTTON_START, false);
    step();
    ASSERT_TRUE(hud().menuPanel->activeInTree()) << "Start pauses as the pause button does";
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    GameObject* focused = window.ui()->focusedButton();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->name(), "ResumeButton") << "the pause menu's first button in reading order";
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    step();
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    step();
    EXPECT_EQ(window.ui()->focusedButton()->name(), "RestartButton");
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    step();
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    // The d-pad's release and A's press reach the window in the same step, with the focus already
    // back on Resume.
    button(SDL_CONTROLLER_BUTTON_A, true);
    step();
    EXPECT_FALSE(hud().menuPanel->activeInTree()) << "A pressed Resume";
    EXPECT_GT(engine().time().timeScale(), 0.0f);
    // A is still down at this point, which is when a leak into the player's controls would show.
    EXPECT_FALSE(player().up) << "the A that pressed a button does not also rise";
    button(SDL_CONTROLLER_BUTTON_A, false);
    step();

    // Start twice: in and out again; Back leaves the pause menu as Escape does.
    for (SDL_GameControllerButton leave : {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK}) {
        // Each pass starts from a running level, pauses it with Start, and then tries one of the
        // two ways out.
        button(SDL_CONTROLLER_BUTTON_START, true);
        step();
        button(SDL_CONTROLLER_BUTTON_START, false);
        step();
        ASSERT_TRUE(hud().menuPanel->activeInTree());
        button(leave, true);
        step();
        button(leave, false);
        step();
        EXPECT_FALSE(hud().menuPanel->activeInTree()) << "left with button " << leave;
    }
}

TEST_F(PadPlay, UnpluggingLetsGoOfWhatThePadHeldAndBringsTheTouchControlsBack) {
    frames(5);
    // Opposite directions from two devices, so that after unplugging it shows which device's hold
    // was dropped.
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    key(SDL_KEYDOWN, SDLK_RIGHT);
    step();
    ASSERT_TRUE(player().left);
    ASSERT_TRUE(window.ui()->touchControlsHidden());
    unplug();
    EXPECT_FALSE(engine().input().held(Key::Left)) << "a pad pulled out mid-press holds nothing";
    EXPECT_TRUE(engine().input().held(Key::Right)) << "the keyboard's own key stays held";
    EXPECT_FALSE(window.ui()->touchControlsHidden());
    // Released so that the second half starts with no key held.
    key(SDL_KEYUP, SDLK_RIGHT);
    step();

    // This attaches a new device with a new handle, so the window has to pick up a pad it has not
    // seen before.
    plugIn();
    button(SDL_CONTROLLER_BUTTON_A, true);
    step();
    EXPECT_TRUE(player().up) << "a pad plugged in again plays at once";
    button(SDL_CONTROLLER_BUTTON_A, false);
    step();
    EXPECT_FALSE(player().up);
}

}  // namespace
}  // namespace zeplara
