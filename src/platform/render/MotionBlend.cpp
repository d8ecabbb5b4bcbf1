#include "platform/render/MotionBlend.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/WorldText.h"

namespace zeplara {
namespace {

// Turns below this are drawn unturned, which keeps an upright sprite on whole pixels.
constexpr float UPRIGHT_DEGREES = 0.01f;

float tidyTurn(float degrees) { return std::fabs(degrees) < UPRIGHT_DEGREES ? 0.0f : degrees; }

// The shortest way from `from` to `to`, in degrees from -180 to 180.
float turnBetween(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

bool drawnThing(const GameObject& object, bool& isCanvas) {
    bool drawn = false;
    for (const auto& component : object.components()) {
        const Component* c = component.get();
        if (!c->enabled()) continue;
        // The exact type's key: far cheaper than a cast, asked of every component in the scene.
        const void* key = c->exactTypeKey();
        if (key == Canvas::staticTypeKey())
            isCanvas = true;
        else if (key == SpriteRenderer::staticTypeKey() || key == WorldText::staticTypeKey() ||
                 key == Camera::staticTypeKey()) {
            drawn = true;
        }
    }
    return drawn;
}

}  // namespace

DrawnPose drawnPoseOf(const Affine& matrix) {
    const float a = matrix.m[0][0], b = matrix.m[0][1], c = matrix.m[1][0], d = matrix.m[1][1];
    DrawnPose out;
    out.at = matrix.translation();
    out.scaleX = std::sqrt(a * a + c * c);
    out.scaleY = std::sqrt(b * b + d * d);
    out.mirrored = a * d - b * c < 0.0f;
    // Taken from the y axis, which a mirror along x leaves alone.
    out.degrees = tidyTurn(std::atan2(-b, d) * RAD_TO_DEG);
    return out;
}

void MotionBlend::take(const Engine& engine, Snapshot& into) {
    into.poses.clear();
    into.sceneIndex = engine.activeSceneIndex();
    into.sceneName = engine.activeSceneName();
    into.step = engine.time().stepCount();
    std::vector<const GameObject*> stack;
    for (const GameObject* root : engine.roots()) stack.push_back(root);
    while (!stack.empty()) {
        const GameObject* object = stack.back();
        stack.pop_back();
        if (!object->activeInTree()) continue;
        bool isCanvas = false;
        if (drawnThing(*object, isCanvas)) {
            // The handle tells a thing kept from a newcomer that took its address.
            into.poses.push_back(
                {object, const_cast<GameObject*>(object)->handle(), drawnPoseOf(object->worldMatrix())});
        }
        // A canvas's subtree is laid out in interface units and never moves with the world.
        if (isCanvas) continue;
        for (const auto& child : object->children()) stack.push_back(child.get());
    }
    std::sort(into.poses.begin(), into.poses.end(), [](const Kept& x, const Kept& y) { return x.object < y.object; });
}

void MotionBlend::beginGameFrame(const Engine& engine) { take(engine, candidate_); }

void MotionBlend::endGameFrame(const Engine& engine) {
    if (engine.time().stepCount() == candidate_.step) return;
    if (held_ == HISTORY) {
        for (int i = 1; i < HISTORY; ++i) std::swap(history_[i - 1], history_[i]);
        --held_;
    }
    std::swap(history_[held_++], candidate_);
}

void MotionBlend::settle(const Engine& engine, double pendingSeconds) {
    // The game's time now, in steps: the steps run, what the engine's clock holds towards the
    // next, and the real time since, scaled as the game frames to come will scale it.
    const Time& time = engine.time();
    const double scale = time.timeScale();
    const double now = static_cast<double>(time.stepCount()) +
                       (time.leftover() + std::max(0.0, pendingSeconds) * scale) / Time::STEP_SECONDS;
    // A step behind at the normal speed, where a step comes with every game frame. At another,
    // steps come unevenly, one or two to a game frame or none: the clock may be up to 1 + the
    // scale steps past the last one, so the drawing stays that far behind.
    const double lag = scale == 1.0 ? 1.0 : 1.0 + scale;
    const double drawnAt = now - lag;
    int from = held_ - 1;
    while (from > 0 && static_cast<double>(history_[from].step) > drawnAt) --from;
    if (from < 0) {
        setFraction(1.0f);
        return;
    }
    from_ = from;
    const double start = static_cast<double>(history_[from].step);
    const double end = static_cast<double>(from + 1 < held_ ? history_[from + 1].step : time.stepCount());
    fraction_ = static_cast<float>(std::clamp((drawnAt - start) / (end - start), 0.0, 1.0));
}

void MotionBlend::forget() {
    held_ = 0;
    for (Snapshot& snapshot : history_) snapshot.poses.clear();
    candidate_.poses.clear();
    from_ = 0;
    fraction_ = 1.0f;
}

void MotionBlend::setFraction(float fraction) {
    from_ = held_ - 1;
    fraction_ = std::clamp(fraction, 0.0f, 1.0f);
}

bool MotionBlend::blendingIn(const Engine& engine) const {
    if (from_ < 0 || from_ >= held_) return false;
    // Between two kept steps, or short of the current poses.
    if (from_ == held_ - 1 && fraction_ >= 1.0f) return false;
    const Snapshot& from = history_[from_];
    return engine.activeSceneIndex() == from.sceneIndex && engine.activeSceneName() == from.sceneName;
}

const DrawnPose* MotionBlend::find(const Snapshot& snapshot, const GameObject& object) {
    const auto found =
        std::lower_bound(snapshot.poses.begin(), snapshot.poses.end(), &object,
                         [](const Kept& kept, const GameObject* wanted) { return kept.object < wanted; });
    if (found == snapshot.poses.end() || found->object != &object || found->alive.get() != &object) return nullptr;
    return &found->pose;
}

void MotionBlend::blend(const GameObject& object, DrawnPose& pose) const {
    if (from_ < 0 || from_ >= held_) return;
    const DrawnPose* before = find(history_[from_], object);
    if (!before) return;
    DrawnPose after = pose;
    if (from_ + 1 < held_) {
        const DrawnPose* kept = find(history_[from_ + 1], object);
        if (!kept) return;
        after = *kept;
    }
    pose = after;
    if (before->mirrored != after.mirrored) return;
    const float dx = after.at.x - before->at.x;
    const float dy = after.at.y - before->at.y;
    if (dx * dx + dy * dy > TELEPORT_DISTANCE * TELEPORT_DISTANCE) return;
    const float turn = turnBetween(before->degrees, after.degrees);
    if (std::fabs(turn) > TELEPORT_DEGREES) return;
    const float t = fraction_;
    pose.at.x = before->at.x + dx * t;
    pose.at.y = before->at.y + dy * t;
    pose.scaleX = before->scaleX + (after.scaleX - before->scaleX) * t;
    pose.scaleY = before->scaleY + (after.scaleY - before->scaleY) * t;
    float degrees = before->degrees + turn * t;
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees <= -180.0f) degrees += 360.0f;
    pose.degrees = tidyTurn(degrees);
}

DrawnPose MotionBlend::drawnPose(const Engine& engine, const GameObject& object) const {
    DrawnPose pose = drawnPoseOf(object.worldMatrix());
    if (blendingIn(engine)) blend(object, pose);
    return pose;
}

}  // namespace zeplara
