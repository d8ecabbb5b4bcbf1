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
        if (dynamic_cast<const Canvas*>(c)) isCanvas = true;
        else if (dynamic_cast<const SpriteRenderer*>(c) || dynamic_cast<const WorldText*>(c) ||
                 dynamic_cast<const Camera*>(c)) {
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
    into.valid = true;
    std::vector<const GameObject*> stack;
    for (const GameObject* root : engine.roots()) stack.push_back(root);
    while (!stack.empty()) {
        const GameObject* object = stack.back();
        stack.pop_back();
        if (!object->activeInTree()) continue;
        bool isCanvas = false;
        if (drawnThing(*object, isCanvas)) {
            // The handle tells a thing kept from a newcomer that took its address.
            into.poses.push_back({object, const_cast<GameObject*>(object)->handle(), drawnPoseOf(object->worldMatrix())});
        }
        // A canvas's subtree is laid out in interface units and never moves with the world.
        if (isCanvas) continue;
        for (const auto& child : object->children()) stack.push_back(child.get());
    }
    std::sort(into.poses.begin(), into.poses.end(), [](const Kept& x, const Kept& y) { return x.object < y.object; });
}

void MotionBlend::beginGameFrame(const Engine& engine) {
    stepsBefore_ = engine.time().stepCount();
    take(engine, candidate_);
}

void MotionBlend::endGameFrame(const Engine& engine) {
    const uint64_t steps = engine.time().stepCount() - stepsBefore_;
    if (steps == 0 || !candidate_.valid) return;
    std::swap(kept_, candidate_);
    candidate_.valid = false;
    span_ = static_cast<int>(steps);
}

void MotionBlend::settle(const Engine& engine, double pendingSeconds) {
    if (!kept_.valid) {
        fraction_ = 1.0f;
        return;
    }
    // Drawn one step behind the game's time: the clock's time past the last step, plus the
    // steps before it that the last game frame ran along with it.
    const Time& time = engine.time();
    const double ahead = time.leftover() + std::max(0.0, pendingSeconds) * time.timeScale();
    const double step = Time::STEP_SECONDS;
    setFraction(static_cast<float>((static_cast<double>(span_ - 1) * step + ahead) / (static_cast<double>(span_) * step)));
}

void MotionBlend::forget() {
    kept_.valid = false;
    kept_.poses.clear();
    candidate_.valid = false;
    candidate_.poses.clear();
    fraction_ = 1.0f;
}

void MotionBlend::setFraction(float fraction) { fraction_ = std::clamp(fraction, 0.0f, 1.0f); }

bool MotionBlend::blendingIn(const Engine& engine) const {
    return kept_.valid && fraction_ < 1.0f && engine.activeSceneIndex() == kept_.sceneIndex &&
           engine.activeSceneName() == kept_.sceneName;
}

const DrawnPose* MotionBlend::keptPose(const GameObject& object) const {
    if (!kept_.valid) return nullptr;
    const auto found = std::lower_bound(kept_.poses.begin(), kept_.poses.end(), &object,
                                        [](const Kept& kept, const GameObject* wanted) { return kept.object < wanted; });
    if (found == kept_.poses.end() || found->object != &object || found->alive.get() != &object) return nullptr;
    return &found->pose;
}

void MotionBlend::blend(const GameObject& object, DrawnPose& pose) const {
    const DrawnPose* before = keptPose(object);
    if (!before || before->mirrored != pose.mirrored) return;
    const float dx = pose.at.x - before->at.x;
    const float dy = pose.at.y - before->at.y;
    if (dx * dx + dy * dy > TELEPORT_DISTANCE * TELEPORT_DISTANCE) return;
    const float turn = turnBetween(before->degrees, pose.degrees);
    if (std::fabs(turn) > TELEPORT_DEGREES) return;
    const float t = fraction_;
    pose.at.x = before->at.x + dx * t;
    pose.at.y = before->at.y + dy * t;
    pose.scaleX = before->scaleX + (pose.scaleX - before->scaleX) * t;
    pose.scaleY = before->scaleY + (pose.scaleY - before->scaleY) * t;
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
