/*
 * Merges key changes from several sources into one held state per key, plus pressed, released and
 * taken marks that last until endFrame clears them. The observer hears only the changes that alter
 * the merged state.
 */
#include "platform/core/Input.h"

namespace zeplara {

// With Keyboard (1) held, Pad (2) makes holders 3 and marks no new press; letting Pad go leaves 1,
// so no release is marked either.
void Input::keyDown(Key key, KeySource source) {
    uint8_t& holders = held_[index(key)];
    if (holders == 0) {
        pressed_[index(key)] = true;
        if (observer_) observer_->keyChanged(key, true);
    }
    holders = static_cast<uint8_t>(holders | static_cast<uint8_t>(source));
}

void Input::keyUp(Key key, KeySource source) {
    uint8_t& holders = held_[index(key)];
    if (holders == 0) return;
    holders = static_cast<uint8_t>(holders & ~static_cast<uint8_t>(source));
    if (holders != 0) return;
    released_[index(key)] = true;
    if (observer_) observer_->keyChanged(key, false);
}

// The pressed mark stays set, so pressedThisFrame still answers true after the press is taken.
bool Input::takePress(Key key) {
    if (!pressed_[index(key)] || taken_[index(key)]) return false;
    taken_[index(key)] = true;
    return true;
}

void Input::copyKeysFrom(const Input& other) {
    held_ = other.held_;
    pressed_ = other.pressed_;
    released_ = other.released_;
    taken_ = other.taken_;
}

void Input::endFrame() {
    pressed_.fill(false);
    released_.fill(false);
    taken_.fill(false);
}

bool Input::keyFromName(const std::string& name, Key& key) {
    static const std::pair<const char*, Key> names[] = {
        {"left", Key::Left},     {"right", Key::Right}, {"up", Key::Up},         {"down", Key::Down},
        {"space", Key::Space},   {"power", Key::Space}, {"escape", Key::Escape}, {"enter", Key::Enter},
        {"backspace", Key::Backspace}, {"tab", Key::Tab}, {"f11", Key::F11}, {"pause", Key::Pause},
    };
    for (const auto& [keyName, value] : names) {
        if (name == keyName) {
            key = value;
            return true;
        }
    }
    // An unknown name leaves `key` untouched.
    return false;
}

}  // namespace zeplara
