#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace zeplara {

class Engine;

// Where the player has put the four on-screen control buttons (left, right, up, power) and how
// large they are. The places are anchored positions and sizes in UI units, as the buttons'
// RectTransforms take them; the frames (each button's anchor and pivot) come from the HUD and are
// never stored. What the player sees of a button is its picture, which sits inside the box and grows
// with it; the checks are on the pictures, made on the reference canvas, the narrowest the HUD is
// ever given, so a layout that passes fits any screen.
struct ControlsLayout {
    static constexpr size_t BUTTONS = 4;
    // The names of the buttons in a stored layout, in order.
    static const std::array<const char*, BUTTONS> NAMES;
    // A button's box sides may be no shorter and no longer than these, in UI units.
    static constexpr float MIN_SIZE = 160.0f;
    static constexpr float MAX_SIZE = 560.0f;

    struct Place {
        Vec2 position;
        Vec2 size;
        bool operator==(const Place& other) const { return position == other.position && size == other.size; }
    };
    struct Frame {
        Vec2 anchor{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        // The standard box's size, and the picture's offset from its centre and size in it.
        Vec2 standardSize{100.0f, 100.0f};
        Vec2 pictureOffset;
        Vec2 pictureSize{100.0f, 100.0f};
    };
    // A box on the canvas in UI units, origin bottom left, y up.
    struct Box {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float width() const { return right - left; }
        float height() const { return top - bottom; }
        bool contains(Vec2 point) const {
            return point.x >= left && point.x < right && point.y >= bottom && point.y < top;
        }
    };

    std::array<Place, BUTTONS> places{};
    std::array<Frame, BUTTONS> frames{};
    Vec2 canvas{1920.0f, 1080.0f};
    // Boxes on the canvas no picture may cover: the HUD's other buttons (the pause button).
    std::vector<Box> keepClear;

    // Button `index`'s box on the canvas.
    Box box(size_t index) const;
    // Its picture's box on the canvas: the offset stretches with the box, the picture keeps its
    // proportions.
    Box picture(size_t index) const;
    // True when the two boxes share any point.
    static bool overlapping(const Box& a, const Box& b);
    // What is wrong with the layout ("the up button is off the screen"), or "" when every button is
    // on the canvas, of an allowed size and clear of the others.
    std::string fault() const;
    bool samePlaces(const ControlsLayout& other) const { return places == other.places; }

    // The places as the store keeps them, as JSON text.
    std::string placesText() const;
    // Takes the places from `text`, keeping the frames and the canvas; false with `error` naming
    // the field when the text is not a layout (the layout is then as it was).
    bool readPlaces(const std::string& text, std::string& error);
};

// The player's layout in the engine's save store, under a key of the game's own.
class ControlsLayoutSave final {
public:
    static const std::string layoutKey;

    // The stored layout over `standard` (whose frames and canvas it keeps), or `standard` when the
    // store holds none; a stored layout that is damaged or does not fit is logged and left unused.
    static ControlsLayout load(const Engine& engine, const ControlsLayout& standard);
    // Stores the places and writes them to the file at once.
    static void save(const Engine& engine, const ControlsLayout& layout);
    // Forgets the player's layout, so that every level has the standard one again.
    static void clear(const Engine& engine);
};

}  // namespace zeplara
