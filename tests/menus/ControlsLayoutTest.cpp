/*
 * Checks that a player's placing of the four touch buttons is stored, validated, edited and obeyed
 * by the levels. Layouts enter either as text seeded into the save or through simulated fingers on
 * the layout screen, and come out as the HUD's rectangles after a restart. Three coordinate spaces
 * meet here: places relative to an anchor, canvas units counted upwards from the bottom, and
 * screen pixels counted downwards from the top. The button order left, right, up, power is shared
 * by places, frames and HUD lists, so one index means the same button throughout.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/CanvasController.h"
#include "level/ControlsPlacing.h"
#include "menus/ControlsLayoutEditor.h"
#include "menus/MenuFixture.h"
#include "menus/TouchCheck.h"
#include "platform/base/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiLayout.h"
#include "state/ControlsLayout.h"
#include "state/GameController.h"

namespace zeplara::testing {
namespace {

// Both screens are 720 high, so the canvas scale is 720 / 1080 = 2/3 on each and only the canvas
// width differs: 1920 units against 2400.
const Vec2 WIDE_16_9{1280, 720};
const Vec2 WIDE_20_9{1600, 720};
// A level whose power button shows from the start: it lends the weapons.
const char* const WEAPONS_LAB = "Lab_Weapons";

// A pointer event system over the run's scene with a clock the test moves, offered to the scene as
// the window offers its own.
class Pointers {
public:
    // The clock is a lambda reading `clock_`, so time stands still unless a test moves it. The
    // service is registered before `settle()`, so the scene can already find it during the first
    // updates.
    Pointers(Engine& engine, Vec2 screen) : engine_(engine), ui_(engine) {
        ui_.setScreenSize(screen);
        ui_.setClock([this] { return clock_; });
        engine_.setService<UiEventSystem>(&ui_);
        settle();
    }
    // The engine keeps a plain pointer to `ui_`, so it must be cleared before this object goes.
    // Tests that restart the engine end the life of their `Pointers` first.
    ~Pointers() { engine_.setService<UiEventSystem>(nullptr); }
    // A copy would leave the engine's pointer and the clock's captured `this` aimed at the first
    // object.
    Pointers(const Pointers&) = delete;
    Pointers& operator=(const Pointers&) = delete;

    // Lets the event system see the scene on screen long enough to take presses.
    void settle() {
        // Two updates a full second apart: the first shows the scene to the event system, the
        // second lets it notice that the scene has been there for a while.
        ui_.update();
        clock_ += 1.0;
        ui_.update();
    }
    // The clock moves 0.1 s after the release, which adds to whatever a test waits between taps.
    void tap(Vec2 at, int64_t pointer = 1) {
        ui_.pointerDown(pointer, at);
        ui_.pointerUp(pointer, at);
        clock_ += 0.1;
    }
    // Moves in four equal steps, so a drag of 100 pixels reports 25, 50, 75 and 100 before the
    // release. The clock does not advance, which makes a drag instantaneous in the test's time.
    void drag(Vec2 from, Vec2 to, int64_t pointer = 1) {
        ui_.pointerDown(pointer, from);
        for (int step = 1; step <= 4; ++step) {
            const float t = static_cast<float>(step) / 4.0f;
            ui_.pointerMove(pointer, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        ui_.pointerUp(pointer, to);
    }
    void wait(double seconds) { clock_ += seconds; }
    UiEventSystem& ui() { return ui_; }

private:
    Engine& engine_;
    UiEventSystem ui_;
    double clock_ = 100.0;
};

class ControlsLayoutTest : public MenuFixture {
protected:
    // Loads the Settings scene as a side effect, so call it before opening the scene under test.
    ControlsLayout standard() {
        open("Settings");
        return standardControlsLayout(engine());
    }
    // Changes the save only; a scene has to be started afterwards for the text to be read. The
    // tutorial is marked as played along with it.
    void store(const std::string& text) {
        seed([&](KeyValueStore& kv) {
            kv.setInt("tutorialWasPlayed", 1);
            kv.setString(ControlsLayoutSave::layoutKey, text);
        });
    }
    // The places of the HUD's four buttons in a freshly started level.
    std::array<ControlsLayout::Place, 4> hudPlaces() {
        // Reads the raw anchored position and size, the same two values a `Place` holds, so the
        // result compares directly with `layout.places`.
        std::array<ControlsLayout::Place, 4> places{};
        const auto& hud = *first<CanvasController>();
        const ObjectRef* refs[] = {&hud.buttonLeft, &hud.buttonRight, &hud.buttonUp, &hud.buttonPower};
        for (size_t i = 0; i < 4; ++i) {
            const auto* rect = (*refs[i])->getComponent<RectTransform>();
            places[i] = {rect->anchoredPosition, rect->sizeDelta};
        }
        return places;
    }
    std::vector<GameObject*> hudButtons() {
        const auto& hud = *first<CanvasController>();
        return {hud.buttonLeft.get(), hud.buttonRight.get(), hud.buttonUp.get(), hud.buttonPower.get()};
    }
    ScreenRect pauseBox(Vec2 screen) {
        const auto nodes = UiLayout::build(engine(), screen);
        const UiNode* node = UiLayout::find(nodes, *first<CanvasController>()->buttonMenu);
        return node ? node->box() : ScreenRect{};
    }
    // Keeps the order of `buttons`, so index i stays the same button. A button without a touch
    // area is left out rather than filled in, which is why callers check for four results before
    // indexing.
    std::vector<TouchArea> areasOf(const std::vector<GameObject*>& buttons, Vec2 screen) {
        const auto all = UiLayout::touchAreas(UiLayout::build(engine(), screen), screen);
        std::vector<TouchArea> found;
        for (GameObject* button : buttons) {
            for (const TouchArea& area : all) {
                if (area.object == button) found.push_back(area);
            }
        }
        return found;
    }
};

// Crowded layouts a player could make: each must pass the layout's own checks.
std::vector<ControlsLayout> crowdedLayouts(const ControlsLayout& standard) {
    // The standard layout comes first and the bunched one second; the touch check test picks them
    // by these indexes.
    std::vector<ControlsLayout> layouts{standard};
    ControlsLayout packed = standard;
    // All four bunched in the bottom left corner, pictures a few units apart.
    const ControlsLayout::Box boxes[] = {
        {2, 2, 182, 182}, {186, 2, 366, 182}, {2, 186, 182, 366}, {186, 186, 366, 366}};
    // A place's size covers the whole rectangle, not just the picture in it, so the wanted 180
    // units are scaled by the standard ratio of the two. With a rectangle of 250 and a picture of
    // 200, for example, the size becomes 180 * 250 / 200 = 225.
    for (size_t i = 0; i < 4; ++i) {
        ControlsLayout::Place place;
        place.size = {180 * standard.frames[i].standardSize.x / standard.frames[i].pictureSize.x,
                      180 * standard.frames[i].standardSize.y / standard.frames[i].pictureSize.y};
        packed.places[i] = place;
        // Moves the picture onto its box.
        const ControlsLayout::Box at = packed.picture(i);
        // The picture was measured with the place at its default position, so the difference to
        // the target box is exactly the shift needed, whatever the button's anchor.
        packed.places[i].position.x += boxes[i].left - at.left;
        packed.places[i].position.y += boxes[i].bottom - at.bottom;
    }
    layouts.push_back(packed);
    ControlsLayout large = standard;
    for (size_t i = 0; i < 4; ++i)
        large.places[i].size = {ControlsLayout::MAX_SIZE * 0.9f, ControlsLayout::MAX_SIZE * 0.9f};
    // Large arrows side by side on the left, large up and power on the right, each pair close.
    large.places[0].position = {260, 260};
    // The positions in each pair lie 500 units apart, which leaves little room between buttons at
    // nine tenths of the largest size.
    large.places[1].position = {760, 260};
    large.places[2].position = {-260, 260};
    large.places[3].position = {-760, 260};
    layouts.push_back(large);
    ControlsLayout underPause = standard;
    // The up button's picture just under the pause button, its grown area reaching past the
    // pause button's edge.
    const ControlsLayout::Box pause = standard.keepClear.at(0);
    const ControlsLayout::Box up = standard.picture(2);
    // Aligns the right edges, then puts the picture's top 4 units below the pause button's bottom;
    // canvas y grows upwards, hence the minus.
    underPause.places[2].position.x += pause.right - up.right;
    underPause.places[2].position.y += pause.bottom - 4 - up.top;
    layouts.push_back(underPause);
    return layouts;
}

TEST_F(ControlsLayoutTest, ALayoutStoredIsReadBackByEveryLevelAndReachesTheFile) {
    ControlsLayout moved = standard();
    // One button is moved and another resized, so losing either field on the way to the file or
    // back would show.
    moved.places[2].position.y += 300;
    moved.places[3].size = {moved.places[3].size.x * 1.2f, moved.places[3].size.y * 1.2f};
    // A layout with a fault would be replaced by the standard one on loading, and the comparison
    // below would then fail for the wrong reason.
    ASSERT_EQ(moved.fault(), "");
    ControlsLayoutSave::save(engine(), moved);
    // Another reader of the save file sees it: it was written, not only kept in memory.
    EXPECT_FALSE(onDisk()->getString(ControlsLayoutSave::layoutKey).empty());
    for (const char* scene : {"Level_1", "Level_9", "Tutorial"}) {
        SCOPED_TRACE(scene);
        restart(scene);
        frames(1);
        EXPECT_EQ(hudPlaces(), moved.places);
    }
}

TEST_F(ControlsLayoutTest, ADamagedOrUnfittingStoredLayoutFallsBackToTheStandardOneWithALogLine) {
    // Each variant below starts from the standard layout and changes one button, so the fallback
    // can be traced to a single broken rule.
    const ControlsLayout normal = standard();
    ControlsLayout offScreen = normal;
    offScreen.places[0].position.x = -400;
    ControlsLayout overlapping = normal;
    overlapping.places[1].position = normal.places[0].position;
    ControlsLayout tiny = normal;
    tiny.places[2].size = {40, 40};
    ControlsLayout huge = normal;
    huge.places[3].size = {2000, 2000};
    ControlsLayout onPause = normal;
    {
        // The up button's picture right over the pause button.
        const ControlsLayout::Box pause = normal.keepClear.at(0);
        const ControlsLayout::Box picture = normal.picture(2);
        onPause.places[2].position.x += pause.left - picture.left;
        onPause.places[2].position.y += pause.bottom - picture.bottom;
    }
    ControlsLayout wideScreenOnly = normal;
    // On a 20:9 screen this would still show, on the 16:9 one it lies past the right edge.
    wideScreenOnly.places[0].position.x = 1900;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{left: oops"},
        {"a number", "42"},
        {"another version", R"({"version": 2})"},
        {"a button missing", R"({"version": 1, "left": {"position": [125, 150], "size": [250, 300]}})"},
        {"a field of the wrong kind",
         [&] {
             std::string text = normal.placesText();
             // The text remains valid JSON and only the first button's size key is renamed, so
             // this gets past the parser and has to be caught by the check of the fields.
             text.replace(text.find("\"size\""), 6, "\"sizes\"");
             return text;
         }()},
        {"a number too large for a float",
         [&] {
             std::string text = normal.placesText();
             // Skips the 12 characters of the key and bracket to land on the first x value. The
             // new number goes in front of the old one, which is then erased up to the comma:
             // `[125,150]` becomes `[1e300125,150]` and then `[1e300,150]`. That fits a double but
             // lies far beyond a float's largest value, about 3.4e38.
             const auto at = text.find("\"position\":[") + 12;
             text.insert(at, "1e300");
             text.erase(at + 5, text.find(',', at + 5) - (at + 5));
             return text;
         }()},
        {"off the screen", offScreen.placesText()},
        {"two buttons on each other", overlapping.placesText()},
        {"too small", tiny.placesText()},
        {"too large", huge.placesText()},
        {"only on a wide screen", wideScreenOnly.placesText()},
        {"over the pause button", onPause.placesText()},
        {"a number, not a text", "a number, not a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.text);
        // This case needs a different type under the key, not a different text, so the string just
        // stored is overwritten with an integer.
        if (c.text == "a number, not a text")
            seed([](KeyValueStore& kv) { kv.setInt(ControlsLayoutSave::layoutKey, 7); });
        // Empties the captured log, so that the line found below can only come from this restart
        // and not from an earlier case.
        Log::takeCaptured();
        restart("Level_1");
        frames(1);
        EXPECT_EQ(hudPlaces(), normal.places);
        EXPECT_NE(Log::takeCaptured().find(ControlsLayoutSave::layoutKey), std::string::npos);
    }
}

TEST_F(ControlsLayoutTest, TouchAreasNeverOverlapAtSixteenAndTwentyByNine) {
    const ControlsLayout normal = standard();
    for (const ControlsLayout& layout : crowdedLayouts(normal)) {
        ASSERT_EQ(layout.fault(), "") << layout.placesText();
        store(layout.placesText());
        restart(WEAPONS_LAB);
        frames(1);
        // Proves the level took the crowded layout. After a silent fallback the checks below would
        // be testing the standard layout again.
        ASSERT_EQ(hudPlaces(), layout.places);
        // One started level serves both screens, because the areas are computed from the screen
        // size passed in.
        for (const Vec2 screen : {WIDE_16_9, WIDE_20_9}) {
            SCOPED_TRACE(layout.placesText() + " at " + std::to_string(static_cast<int>(screen.x)));
            const auto areas = areasOf(hudButtons(), screen);
            ASSERT_EQ(areas.size(), 4u);
            for (size_t i = 0; i < areas.size(); ++i) {
                const ScreenRect& area = areas[i].area;
                // `drawn` is what the player sees and `area` is what takes the touch. Screen y
                // grows downwards, so a larger area has a smaller top and a larger bottom.
                const ScreenRect& drawn = areas[i].drawn;
                EXPECT_TRUE(area.left <= drawn.left && area.top <= drawn.top && area.right >= drawn.right &&
                            area.bottom >= drawn.bottom)
                    << "button " << i << " is drawn outside its area";
                // The containment above also holds for equal rectangles; this demands that the
                // area really reaches beyond the drawing.
                EXPECT_GT(area.width() * area.height(), drawn.width() * drawn.height()) << "button " << i;
                // Starting at i + 1 compares each pair once and never a button with itself.
                for (size_t j = i + 1; j < areas.size(); ++j)
                    EXPECT_FALSE(area.overlaps(areas[j].area)) << i << " and " << j;
                EXPECT_FALSE(area.overlaps(pauseBox(screen))) << "button " << i << " reaches over the pause button";
            }
        }
    }
}

TEST_F(ControlsLayoutTest, ATapJustBesideAButtonsPicturePressesIt) {
    store("");
    restart(WEAPONS_LAB);
    frames(1);
    for (const Vec2 screen : {WIDE_16_9, WIDE_20_9}) {
        SCOPED_TRACE(screen.x);
        // Created inside the loop, so the service for one screen size is withdrawn before the next
        // is offered.
        Pointers pointers(engine(), screen);
        const auto buttons = hudButtons();
        const auto areas = areasOf(buttons, screen);
        ASSERT_EQ(areas.size(), 4u);
        for (size_t i = 0; i < areas.size(); ++i) {
            const ScreenRect& drawn = areas[i].drawn;
            // Just above the picture: outside the drawing, inside the area.
            const Vec2 beside{drawn.centre().x, drawn.top - 6.0f};
            ASSERT_TRUE(areas[i].area.contains(beside));
            EXPECT_EQ(pointers.ui().hitTest(beside), buttons[i]) << "button " << i;
            // The hit test shows which object lies there; the press shows that the button reacts.
            // The same pointer id is released afterwards so that no finger stays down for the next
            // button.
            pointers.ui().pointerDown(7, beside);
            EXPECT_TRUE(buttons[i]->getComponent<UIButton>()->pressed()) << "button " << i;
            pointers.ui().pointerUp(7, beside);
            // Well above the area nothing is hit.
            EXPECT_NE(pointers.ui().hitTest({drawn.centre().x, areas[i].area.top - 30.0f}), buttons[i]);
        }
    }
}

TEST_F(ControlsLayoutTest, DraggingOnTheLayoutScreenMovesAndResizesButtonsAndTheLevelsTakeIt) {
    const ControlsLayout normal = standard();
    open("ControlsLayout");
    frames(1);
    // Held by pointer so that it can be destroyed in the middle of the test, before the restart.
    auto pointers = std::make_unique<Pointers>(engine(), WIDE_16_9);
    auto& editor = *first<ControlsLayoutEditor>();
    const float scale = WIDE_16_9.y / 1080.0f;
    // Scales canvas units to pixels and turns the y axis over: canvas (300, 150) becomes (200, 720
    // - 100), that is (200, 620).
    auto onScreen = [&](Vec2 canvas) { return Vec2{canvas.x * scale, WIDE_16_9.y - canvas.y * scale}; };
    // The up button's picture centre, dragged 200 units up and 100 to the left.
    const ControlsLayout::Box up = normal.picture(2);
    const Vec2 upCentre{(up.left + up.right) * 0.5f, (up.bottom + up.top) * 0.5f};
    GameObject* hit = pointers->ui().hitTest(onScreen(upCentre));
    ASSERT_NE(hit, nullptr);
    // Touches land on one shared surface instead of the button pictures, so the editor itself has
    // to work out which button is meant.
    EXPECT_EQ(hit->name(), "Surface");
    pointers->drag(onScreen(upCentre), onScreen({upCentre.x - 100, upCentre.y + 200}));
    EXPECT_NEAR(editor.layout().places[2].position.x, normal.places[2].position.x - 100, 0.5f);
    EXPECT_NEAR(editor.layout().places[2].position.y, normal.places[2].position.y + 200, 0.5f);
    // The power button's corner knob, pulled outwards: it grows about its centre.
    const ControlsLayout::Box power = normal.picture(3);
    // Lies 10 units inside the picture's top right corner, close enough to take hold of the knob
    // instead of moving the button.
    const Vec2 knob{power.right - 10, power.top - 10};
    // Resizing works about the centre of the whole rectangle, which need not be the centre of the
    // picture.
    const Vec2 powerCentre{(normal.box(3).left + normal.box(3).right) * 0.5f,
                           (normal.box(3).bottom + normal.box(3).top) * 0.5f};
    // The knob ends at 0.8 of its distance from the centre, so the size drops to about 0.8 of the
    // standard. The limit of 0.85 below leaves some tolerance, and the position must not change at
    // all.
    pointers->drag(onScreen(knob), onScreen({powerCentre.x + (knob.x - powerCentre.x) * 0.8f,
                                             powerCentre.y + (knob.y - powerCentre.y) * 0.8f}));
    EXPECT_LT(editor.layout().places[3].size.x, normal.places[3].size.x * 0.85f);
    EXPECT_EQ(editor.layout().places[3].position, normal.places[3].position);
    EXPECT_EQ(editor.layout().fault(), "");
    // A copy, since the editor goes away with its scene. Nothing here asks for a save, so the
    // level can only match if the drags themselves stored the layout.
    const ControlsLayout edited = editor.layout();
    // Withdraws the service while the engine it was given to still exists; `restart` comes after.
    pointers.reset();
    restart(WEAPONS_LAB);
    frames(1);
    EXPECT_EQ(hudPlaces(), edited.places);
}

TEST_F(ControlsLayoutTest, TwoFingersPinchAButtonLargerOrSmallerAboutItsCentre) {
    const ControlsLayout normal = standard();
    open("ControlsLayout");
    frames(1);
    Pointers pointers(engine(), WIDE_16_9);
    auto& editor = *first<ControlsLayoutEditor>();
    const float scale = WIDE_16_9.y / 1080.0f;
    auto onScreen = [&](Vec2 canvas) { return Vec2{canvas.x * scale, WIDE_16_9.y - canvas.y * scale}; };
    // The right arrow has room to grow: fingers 80 units apart on its picture.
    const ControlsLayout::Box picture = normal.picture(1);
    const Vec2 centre{(picture.left + picture.right) * 0.5f, (picture.bottom + picture.top) * 0.5f};
    const struct {
        const char* name;
        float spreadTo;
        bool grows;
    } cases[] = {{"spread", 100.0f, true}, {"pinched", 25.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the button back to its standard size, so the second case is not measured from the
        // first one's result.
        editor.ResetClick();
        auto& ui = pointers.ui();
        ui.pointerDown(1, onScreen({centre.x - 40, centre.y}));
        ui.pointerDown(2, onScreen({centre.x + 40, centre.y}));
        for (int step = 1; step <= 4; ++step) {
            // Half the distance between the fingers, starting at 40. Spreading goes through 55,
            // 70, 85 and 100; pinching through 36.25, 32.5, 28.75 and 25.
            const float half = 40.0f + (c.spreadTo - 40.0f) * static_cast<float>(step) / 4.0f;
            ui.pointerMove(1, onScreen({centre.x - half, centre.y}));
            ui.pointerMove(2, onScreen({centre.x + half, centre.y}));
        }
        ui.pointerUp(2, onScreen({centre.x + c.spreadTo, centre.y}));
        ui.pointerUp(1, onScreen({centre.x - c.spreadTo, centre.y}));
        const ControlsLayout::Place after = editor.layout().places[1];
        // Only the direction is checked, because the size limits and the neighbours may stop the
        // growth before the full ratio of 100 / 40.
        EXPECT_EQ(after.size.x > normal.places[1].size.x, c.grows);
        // An unchanged size would pass the check above in the pinching case.
        EXPECT_NE(after.size.x, normal.places[1].size.x);
        // Width and height must change by the same factor, or the picture would be distorted.
        EXPECT_NEAR(after.size.x / normal.places[1].size.x, after.size.y / normal.places[1].size.y, 1e-4f);
        EXPECT_EQ(after.position, normal.places[1].position);
        EXPECT_EQ(editor.layout().fault(), "");
    }
}

TEST_F(ControlsLayoutTest, TheLayoutScreenKeepsButtonsOnTheScreenApartAndWithinTheirSizes) {
    const ControlsLayout normal = standard();
    open("ControlsLayout");
    frames(1);
    for (const Vec2 screen : {WIDE_16_9, WIDE_20_9}) {
        SCOPED_TRACE(screen.x);
        Pointers pointers(engine(), screen);
        auto& editor = *first<ControlsLayoutEditor>();
        editor.ResetClick();
        const float scale = screen.y / 1080.0f;
        // The canvas is always 1080 units high, so a wider screen gives a wider canvas: 1600 /
        // (2/3) = 2400.
        const float canvasWidth = screen.x / scale;
        auto onScreen = [&](size_t button, Vec2 reference) {
            // The right-hand buttons hang from the right edge of whatever canvas the screen gives.
            const float shift = normal.frames[button].anchor.x * (canvasWidth - normal.canvas.x);
            return Vec2{(reference.x + shift) * scale, screen.y - reference.y * scale};
        };
        // Reads the editor's present layout, because earlier drags have already moved or stopped
        // the buttons.
        auto centreOf = [&](size_t button) {
            ControlsLayout now = editor.layout();
            const ControlsLayout::Box box = now.picture(button);
            return Vec2{(box.left + box.right) * 0.5f, (box.bottom + box.top) * 0.5f};
        };
        const struct {
            const char* name;
            size_t button;
            Vec2 by;
        } drags[] = {
            {"the left arrow far off the left edge", 0, {-900, 0}},
            {"the left arrow down off the bottom", 0, {0, -600}},
            {"the right arrow onto the left arrow", 1, {-400, 0}},
            {"the power button onto the up button", 3, {300, 0}},
            {"the up button off the top", 2, {0, 1500}},
        };
        // The drags build on each other without a reset, so each must leave a valid layout for the
        // next to start from.
        for (const auto& d : drags) {
            SCOPED_TRACE(d.name);
            const Vec2 from = centreOf(d.button);
            pointers.drag(onScreen(d.button, from), onScreen(d.button, {from.x + d.by.x, from.y + d.by.y}));
            EXPECT_EQ(editor.layout().fault(), "");
        }
        // A knob pulled far out stops at the largest size, pushed in at the smallest.
        for (const float pull : {8.0f, 0.05f}) {
            // The drags above may have left the left arrow hemmed in; from the standard layout the
            // size limits can be tried afresh.
            editor.ResetClick();
            ControlsLayout now = editor.layout();
            const ControlsLayout::Box box = now.box(0);
            const ControlsLayout::Box picture = now.picture(0);
            const Vec2 centre{(box.left + box.right) * 0.5f, (box.bottom + box.top) * 0.5f};
            const Vec2 knob{picture.right - 5, picture.top - 5};
            // Stretches the knob's offset from the centre by `pull`: an offset of 100 units would
            // end at 800 or at 5, well past either limit.
            pointers.drag(onScreen(0, knob),
                          onScreen(0, {centre.x + (knob.x - centre.x) * pull, centre.y + (knob.y - centre.y) * pull}));
            const Vec2 size = editor.layout().places[0].size;
            // The shorter side is held against the minimum and the longer against the maximum, so
            // a button that is not square must keep both sides in range. The 0.01 allows for float
            // rounding.
            EXPECT_GE(std::min(size.x, size.y), ControlsLayout::MIN_SIZE - 0.01f);
            EXPECT_LE(std::max(size.x, size.y), ControlsLayout::MAX_SIZE + 0.01f);
            EXPECT_EQ(editor.layout().fault(), "");
        }
    }
}

TEST_F(ControlsLayoutTest, ResetBringsBackTheStandardLayoutForTheLevelsToo) {
    ControlsLayout moved = standard();
    moved.places[0].position.y += 250;
    ControlsLayoutSave::save(engine(), moved);
    open("ControlsLayout");
    frames(1);
    // The editor must open with the stored layout; otherwise the reset below would have nothing to
    // undo.
    EXPECT_EQ(first<ControlsLayoutEditor>()->layout().places, moved.places);
    clickText("Reset");
    EXPECT_EQ(first<ControlsLayoutEditor>()->layout().places, standardControlsLayout(engine()).places);
    // Read from the file, so the reset has to be written at once and not only shown on the screen.
    EXPECT_EQ(onDisk()->getString(ControlsLayoutSave::layoutKey), "");
    restart("Level_1");
    frames(1);
    EXPECT_EQ(hudPlaces(), standardControlsLayout(engine()).places);
}

TEST_F(ControlsLayoutTest, TheTouchCheckOutlinesAreTheAreasTheLevelsHitTestWith) {
    const ControlsLayout normal = standard();
    const auto layouts = crowdedLayouts(normal);
    for (const ControlsLayout& layout : {layouts[0], layouts[1]}) {
        store(layout.placesText());
        for (const Vec2 screen : {WIDE_16_9, WIDE_20_9}) {
            SCOPED_TRACE(screen.x);
            restart("TouchCheck");
            // Declared outside the inner block because the outlines must outlast both the
            // `Pointers` and the scene they were read from.
            std::vector<ScreenRect> outlined;
            {
                // Offered before the frame runs, so the outlines are worked out for this screen
                // size.
                Pointers pointers(engine(), screen);
                frames(1);
                auto& check = *first<TouchCheck>();
                outlined = check.shownOutlines();
                ASSERT_EQ(outlined.size(), 4u);
                // Drawn where the areas are: the outline objects' own boxes match.
                const auto nodes = UiLayout::build(engine(), screen);
                for (size_t i = 0; i < 4; ++i) {
                    const UiNode* node = UiLayout::find(nodes, *check.outlines[i]);
                    ASSERT_NE(node, nullptr);
                    // The boxes went through canvas units and back to pixels, hence half a pixel
                    // of tolerance. The computed areas are held to 0.01 further down.
                    EXPECT_NEAR(node->left, outlined[i].left, 0.5f);
                    EXPECT_NEAR(node->bottom, outlined[i].bottom, 0.5f);
                    EXPECT_NEAR(node->width(), outlined[i].width(), 0.5f);
                }
            }
            restart(WEAPONS_LAB);
            frames(1);
            const auto areas = areasOf(hudButtons(), screen);
            ASSERT_EQ(areas.size(), 4u);
            for (size_t i = 0; i < 4; ++i) {
                // Compares the outlines with the areas of a real level under the same stored
                // layout, so the check screen cannot drift away from what the levels use.
                EXPECT_NEAR(areas[i].area.left, outlined[i].left, 0.01f) << i;
                EXPECT_NEAR(areas[i].area.top, outlined[i].top, 0.01f) << i;
                EXPECT_NEAR(areas[i].area.right, outlined[i].right, 0.01f) << i;
                EXPECT_NEAR(areas[i].area.bottom, outlined[i].bottom, 0.01f) << i;
            }
        }
    }
}

TEST_F(ControlsLayoutTest, TheTouchCheckDrawsEachFingerWithItsIdUntilItLifts) {
    open("TouchCheck");
    frames(1);
    Pointers pointers(engine(), WIDE_16_9);
    pointers.ui().pointerDown(3, {400, 300});
    pointers.ui().pointerDown(MOUSE_POINTER, {900, 200});
    // Over a button the finger is seen as well.
    pointers.ui().pointerDown(8, {1180, 620});
    frames(1);
    // Collects the text of the markers on show. Destroyed or inactive ones are skipped, since a
    // lifted finger's marker may still be in the object list.
    auto labels = [&] {
        std::vector<std::string> shown;
        for (GameObject* object : engine().allObjects()) {
            if (object->destroyed() || !object->activeInTree() || object->name() != "Marker") continue;
            shown.push_back(object->child(0)->getComponent<UIText>()->text);
        }
        // The order of the objects need not follow the order of the touches; sorting makes the
        // lists comparable, with digits ahead of letters.
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"3", "8", "mouse"}));
    pointers.ui().pointerUp(3, {400, 300});
    frames(1);
    EXPECT_EQ(labels(), (std::vector<std::string>{"8", "mouse"}));
    // A frame shown after the touches gives their time to the screen.
    pointers.wait(0.016);
    pointers.ui().framePresented();
    frames(1);
    EXPECT_NE(first<TouchCheck>()->latencyText->getComponent<UIText>()->text.find("16 ms"), std::string::npos);
}

TEST_F(ControlsLayoutTest, FiveQuickTapsOnTheSettingsTitleOpenTheTouchCheck) {
    const struct {
        const char* name;
        int taps;
        double apart;
        bool opens;
    } cases[] = {
        {"five quick taps", 5, 0.2, true},
        {"four quick taps", 4, 0.2, false},
        {"five slow taps", 5, 1.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart("Settings");
        frames(1);
        Pointers pointers(engine(), WIDE_16_9);
        for (int tap = 0; tap < c.taps; ++tap) {
            // Each tap uses its own pointer id, as a touch screen may give a new id to each
            // finger. With the 0.1 s inside `tap`, the quick taps start 0.3 s apart and the slow
            // ones 1.6 s.
            pointers.tap({640, 70}, tap);
            pointers.wait(c.apart);
        }
        frames(2);
        EXPECT_EQ(engine().activeSceneName(), c.opens ? "TouchCheck" : "Settings");
    }
}

TEST_F(ControlsLayoutTest, TheNewScreensLeadBackToTheSettings) {
    for (const char* screen : {"ControlsLayout", "TouchCheck"}) {
        SCOPED_TRACE(screen);
        restart("Settings");
        frames(1);
        // Converted to a string because comparing two `const char*` would compare addresses. The
        // layout screen is reached through its button in the settings; the touch check is loaded
        // directly, as its taps have a test of their own.
        if (std::string(screen) == "ControlsLayout")
            clickText("Controls layout");
        else
            GameController::goToScene(engine(), screen);
        frames(1);
        // Makes sure the screen was really entered, since a test that never left the settings
        // would pass the last check too.
        ASSERT_EQ(engine().activeSceneName(), screen);
        pressEscape();
        frames(1);
        EXPECT_EQ(engine().activeSceneName(), "Settings");
    }
}

}  // namespace
}  // namespace zeplara::testing
