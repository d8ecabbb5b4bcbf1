#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Affine.h"
#include "platform/core/Handle.h"

namespace zeplara {

class Engine;
class GameObject;

// The 2D part of a world matrix as a drawing: where it is, the scale along the object's axes,
// the turn in degrees counter-clockwise, and whether it is mirrored.
struct DrawnPose {
    Vec3 at;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float degrees = 0.0f;
    bool mirrored = false;
};
DrawnPose drawnPoseOf(const Affine& matrix);

// Where the drawn things (sprites, world texts, the camera) stood at the last few physics steps,
// so that a frame shown between two steps draws them part of the way from one to the next: the
// game runs whole steps, 50 a second (more or fewer at another game speed), while a display
// shows 60, 90 or 144 frames, and drawing only whole steps makes motion at constant speed
// judder. Everything is drawn a little behind the game's time (one step at the normal speed),
// each frame as far along as the clock has run. Only the window's loop feeds it; game logic
// never sees a blended pose.
class MotionBlend final {
public:
    // A thing that moved further than this in one step was put there (a respawn, scenery that
    // loops, a portal): nothing in the game flies 50 units a second.
    static constexpr float TELEPORT_DISTANCE = 1.0f;
    // A turn this large in one step is a flip, not a motion.
    static constexpr float TELEPORT_DEGREES = 90.0f;

    // Around each game frame the window runs: the poses before it are kept when it ran a
    // physics step.
    void beginGameFrame(const Engine& engine);
    void endGameFrame(const Engine& engine);
    // After the frame's game frames: where on the game's time to draw, from the engine's clock
    // and the real seconds the window has not yet run as a game frame.
    void settle(const Engine& engine, double pendingSeconds);
    // Draw where everything is now (a frame saved as a screenshot, a run's last).
    void drawCurrent() { setFraction(1.0f); }
    void forget();
    // Draws between the poses before the last step that moved things and the current ones, this
    // share of the way: 0 the poses before it, 1 the current.
    void setFraction(float fraction);
    float fraction() const { return fraction_; }

    // True when drawing `engine` should blend: poses were kept in its current scene and the
    // frame falls short of its current state.
    bool blendingIn(const Engine& engine) const;
    // Moves `pose`, `object`'s current one, back to where it is drawn; objects with nothing
    // kept, or that jumped, stay where they are.
    void blend(const GameObject& object, DrawnPose& pose) const;
    // `object`'s world pose as drawn now in `engine`.
    DrawnPose drawnPose(const Engine& engine, const GameObject& object) const;

private:
    // Steps kept: enough to reach two steps and a quarter back, the lag at the fast game speed.
    static constexpr int HISTORY = 4;
    struct Kept {
        const GameObject* object = nullptr;
        Handle<GameObject> alive;
        DrawnPose pose;
    };
    struct Snapshot {
        std::vector<Kept> poses;  // sorted by object address
        uint64_t step = 0;        // the engine's step count when taken
        int sceneIndex = -1;
        std::string sceneName;
    };
    static void take(const Engine& engine, Snapshot& into);
    static const DrawnPose* find(const Snapshot& snapshot, const GameObject& object);

    // Oldest first; `held_` of them in use.
    Snapshot history_[HISTORY];
    int held_ = 0;
    Snapshot candidate_;
    // Drawn between history_[from_] and history_[from_ + 1], or the current poses when that is
    // past the newest.
    int from_ = 0;
    float fraction_ = 1.0f;
};

}  // namespace zeplara
