#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zeplara {

class GameObject;

// Keys the game can ask about. The platform maps its key codes onto these. Pause is a pad's Start:
// it opens the pause menu and closes it again.
enum class Key { Left, Right, Up, Down, Space, Escape, Enter, Backspace, Tab, F11, Pause, Count };

// What holds a key: the keyboard (and scripts), or a gamepad. A key is held while either holds it,
// so letting go of the stick does not release an arrow the keyboard still holds.
enum class KeySource : uint8_t { Keyboard = 1, Pad = 2 };

// What a pointer did to a UI button: pressed it, let it go elsewhere, or let it go over it.
enum class ButtonGesture { Press, Release, Click };

// Told of every key change and button gesture as it happens, so a run can be kept as the input
// it was. Not owned by the input; set and cleared by whoever keeps the record.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void keyChanged(Key key, bool down) = 0;
    virtual void buttonGesture(const GameObject& button, ButtonGesture gesture) = 0;
};

// Keyboard state of the current frame: held, and pressed or released during this frame.
class Input final {
public:
    bool held(Key key) const { return held_[index(key)] != 0; }
    bool pressedThisFrame(Key key) const { return pressed_[index(key)]; }
    bool releasedThisFrame(Key key) const { return released_[index(key)]; }
    // True once per press: for keys that one handler answers for the whole frame (Escape presses
    // one way back), so that whoever asks after it sees the press taken.
    bool takePress(Key key);

    // Feeds a key change; several changes of one key within a frame all count. The observer hears
    // of the changes of what the game sees: a key going down with nothing holding it, or up with
    // nothing holding it any more.
    void keyDown(Key key, KeySource source = KeySource::Keyboard);
    void keyUp(Key key, KeySource source = KeySource::Keyboard);
    // Clears the pressed and released marks; the engine calls it after each frame.
    void endFrame();
    // Takes the held keys and this frame's marks of `other`, keeping this input's observer.
    void copyKeysFrom(const Input& other);
    // May be null: nobody is told.
    void setObserver(InputObserver* observer) { observer_ = observer; }
    InputObserver* observer() const { return observer_; }
    // "left", "right", "up", "down", "space", ...; false for an unknown name.
    static bool keyFromName(const std::string& name, Key& key);

private:
    static size_t index(Key key) { return static_cast<size_t>(key); }
    // The sources holding each key, as bits of KeySource.
    std::array<uint8_t, static_cast<size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressed_{};
    std::array<bool, static_cast<size_t>(Key::Count)> released_{};
    std::array<bool, static_cast<size_t>(Key::Count)> taken_{};
    InputObserver* observer_ = nullptr;
};

}  // namespace zeplara
