/*
 * Works out where the control buttons fall on the canvas, checks that the arrangement is usable,
 * and stores it as JSON text. box gives a button's rectangle, picture derives the visible part
 * from it, and fault tests those pictures. Loading starts from the standard layout, reads the
 * stored places over it and runs fault, going back to the standard one if either step fails.
 */
#include "state/ControlsLayout.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/services/KeyValueStore.h"
#include "state/GameSaveController.h"

namespace zeplara {

// The order links each name to the same index in places and frames. The names are also the JSON
// keys, so changing one makes layouts already stored fail to read.
const std::array<const char*, ControlsLayout::BUTTONS> ControlsLayout::NAMES{"left", "right", "up", "power"};
const std::string ControlsLayoutSave::layoutKey = "zeplaraControlsLayout";

// The anchor is a fraction of the canvas and the pivot a fraction of the button. On a canvas 1920
// wide, with both at 0.5, position 100 and width 200, left is 960 + 100 - 100 = 960 and right is
// 1160.
ControlsLayout::Box ControlsLayout::box(size_t index) const {
    const Place& place = places[index];
    const Frame& frame = frames[index];
    Box result;
    result.left = frame.anchor.x * canvas.x + place.position.x - frame.pivot.x * place.size.x;
    result.bottom = frame.anchor.y * canvas.y + place.position.y - frame.pivot.y * place.size.y;
    result.right = result.left + place.size.x;
    result.top = result.bottom + place.size.y;
    return result;
}

ControlsLayout::Box ControlsLayout::picture(size_t index) const {
    const Place& place = places[index];
    const Frame& frame = frames[index];
    const Box whole = box(index);
    // A standard size of 0 or less would make the division meaningless, so that axis counts as
    // unstretched.
    const float across = frame.standardSize.x > 0.0f ? place.size.x / frame.standardSize.x : 1.0f;
    const float up = frame.standardSize.y > 0.0f ? place.size.y / frame.standardSize.y : 1.0f;
    // The smaller factor keeps the picture's proportions and keeps it from outgrowing the box. A
    // standard 100 by 100 box stretched to 300 by 200 gives 3 and 2, so the picture doubles, while
    // its offset is scaled by 3 across and 2 up.
    const float grow = std::min(across, up);
    const float centreX = (whole.left + whole.right) * 0.5f + frame.pictureOffset.x * across;
    const float centreY = (whole.bottom + whole.top) * 0.5f + frame.pictureOffset.y * up;
    const float halfWidth = frame.pictureSize.x * grow * 0.5f;
    const float halfHeight = frame.pictureSize.y * grow * 0.5f;
    return {centreX - halfWidth, centreY - halfHeight, centreX + halfWidth, centreY + halfHeight};
}

bool ControlsLayout::overlapping(const Box& a, const Box& b) {
    // The comparisons are strict, so boxes that only touch do not overlap: one ending at 300 and
    // one starting at 300 are clear of each other.
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Returns the first problem found. Each button is checked alone before any overlaps are looked
// for, so the overlap tests work on finite, sensibly sized boxes.
std::string ControlsLayout::fault() const {
    for (size_t i = 0; i < BUTTONS; ++i) {
        const Place& place = places[i];
        const std::string name = std::string("the ") + NAMES[i] + " button";
        // This has to come first: comparisons with NaN are false, so such a value would slip
        // through the size and edge checks below.
        if (!std::isfinite(place.position.x) || !std::isfinite(place.position.y) || !std::isfinite(place.size.x) ||
            !std::isfinite(place.size.y)) {
            return name + " has no place";
        }
        if (place.size.x < MIN_SIZE || place.size.y < MIN_SIZE || place.size.x > MAX_SIZE || place.size.y > MAX_SIZE) {
            return name + " is too small or too large";
        }
        // Stored numbers come back through text: a hair's breadth past the edge is on it.
        const float slack = 0.01f;
        const Box b = picture(i);
        if (b.left < -slack || b.bottom < -slack || b.right > canvas.x + slack || b.top > canvas.y + slack) {
            return name + " is off the screen";
        }
    }
    for (size_t i = 0; i < BUTTONS; ++i) {
        for (const Box& other : keepClear) {
            if (overlapping(picture(i), other)) return std::string("the ") + NAMES[i] + " button covers another button";
        }
        // Starting at i + 1 tests each pair once and never a button against itself.
        for (size_t j = i + 1; j < BUTTONS; ++j) {
            if (overlapping(picture(i), picture(j)))
                return std::string("the ") + NAMES[i] + " and " + NAMES[j] + " buttons overlap";
        }
    }
    return {};
}

std::string ControlsLayout::placesText() const {
    // readPlaces accepts only this version number, so the two must change together.
    nlohmann::json text = {{"version", 1}};
    for (size_t i = 0; i < BUTTONS; ++i) {
        const Place& place = places[i];
        text[NAMES[i]] = {{"position", {place.position.x, place.position.y}}, {"size", {place.size.x, place.size.y}}};
    }
    return text.dump();
}

namespace {

// Writes to the target only once both entries are known to be numbers; whole numbers are accepted
// as well as fractions.
bool readPair(const nlohmann::json& button, const char* field, Vec2& into) {
    const auto found = button.find(field);
    if (found == button.end() || !found->is_array() || found->size() != 2) return false;
    if (!(*found)[0].is_number() || !(*found)[1].is_number()) return false;
    into = {(*found)[0].get<float>(), (*found)[1].get<float>()};
    return true;
}

}  // namespace

bool ControlsLayout::readPlaces(const std::string& text, std::string& error) {
    // With exceptions turned off, bad text yields a discarded value, which the next check catches.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        error = "not a JSON object";
        return false;
    }
    const auto version = parsed.find("version");
    if (version == parsed.end() || !version->is_number_integer() || version->get<int>() != 1) {
        error = "version: not 1";
        return false;
    }
    // Filled separately and copied over only at the end, so an error at the third button does not
    // leave the first two changed.
    std::array<Place, BUTTONS> read{};
    for (size_t i = 0; i < BUTTONS; ++i) {
        const auto button = parsed.find(NAMES[i]);
        if (button == parsed.end() || !button->is_object()) {
            error = std::string(NAMES[i]) + ": missing";
            return false;
        }
        for (const char* field : {"position", "size"}) {
            Vec2& into = std::string(field) == "position" ? read[i].position : read[i].size;
            if (!readPair(*button, field, into)) {
                error = std::string(NAMES[i]) + "." + field + ": not two numbers";
                return false;
            }
        }
    }
    places = read;
    return true;
}

ControlsLayout ControlsLayoutSave::load(const Engine& engine, const ControlsLayout& standard) {
    const KeyValueStore* store = GameSaveController::store(engine);
    if (!store || !store->hasKey(layoutKey)) return standard;
    const std::string text = store->getString(layoutKey);
    if (text.empty()) {
        // An empty text is a layout forgotten; anything else that reads as no text is damage.
        if (store->holdsNumber(layoutKey)) {
            Log::warning("save: " + layoutKey + " holds " + store->describe(layoutKey) +
                         ", which is not a controls layout; playing with the standard one");
        }
        return standard;
    }
    // The copy brings the frames, canvas and keepClear boxes along; the stored text holds none of
    // them, and fault needs them all.
    ControlsLayout stored = standard;
    std::string error;
    if (!stored.readPlaces(text, error)) {
        Log::warning("save: " + layoutKey + " is not a controls layout (" + error + "); playing with the standard one");
        return standard;
    }
    // Text that reads well can still fail here, for instance when the HUD's frames have changed
    // since it was stored.
    if (const std::string fault = stored.fault(); !fault.empty()) {
        Log::warning("save: " + layoutKey + " does not fit: " + fault + "; playing with the standard layout");
        return standard;
    }
    return stored;
}

// Stores the places without running fault; a layout that does not pass is turned down at the next
// load.
void ControlsLayoutSave::save(const Engine& engine, const ControlsLayout& layout) {
    KeyValueStore* store = GameSaveController::store(engine);
    if (!store) return;
    store->setString(layoutKey, layout.placesText());
    store->flush();
}

void ControlsLayoutSave::clear(const Engine& engine) {
    KeyValueStore* store = GameSaveController::store(engine);
    if (!store) return;
    store->setString(layoutKey, "");
    store->flush();
}

}  // namespace zeplara
