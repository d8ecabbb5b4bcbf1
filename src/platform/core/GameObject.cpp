#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/PhysicsLimits.h"

namespace zeplara {

namespace {

// atan2(y, x) in degrees. A parent that does not turn (most of them: upright characters, fixed
// rotations) has y zero and x positive, where atan2 gives back y itself, sign and all.
float unturnedOrAtan2Degrees(float y, float x) {
    if (y == 0.0f && x > 0.0f) return y * RAD_TO_DEG;
    return std::atan2(y, x) * RAD_TO_DEG;
}

}  // namespace

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), shapeStamp_(++engine.shapeCount_) {}

GameObject::~GameObject() {
    life_.end();
    for (auto& component : components_) component->life_.end();
}

void GameObject::setLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    // Colliders take their filter from the layer: refresh them like a moved shape.
    if (activeInTree_) engine_->objectTransformChanged(*this, true);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (isTemplate_) return;
    const bool parentActive = parent_ ? parent_->activeInTree_ : inScene_;
    const bool before = activeInTree_;
    refreshActiveInTree(parentActive);
    if (before == activeInTree_) return;
    if (activeInTree_) {
        engine_->activateTree(*this);
    } else {
        notifyActive(false);
    }
}

void GameObject::refreshActiveInTree(bool parentActive) {
    const bool before = activeInTree_;
    activeInTree_ = parentActive && activeSelf_ && !isTemplate_;
    for (auto& component : components_) component->objectActive_ = activeInTree_;
    if (activeInTree_ != before) engine_->activityChanged();
    for (auto& childObject : children_) childObject->refreshActiveInTree(activeInTree_);
}

void GameObject::notifyActive(bool active) {
    // Only objects whose state really changed: an inactive child stays out of it.
    if (active != activeInTree_) return;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (component.created_ && !component.destroyed_) component.onActiveChanged(active && component.enabled_);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject& childObject = *children_[i];
        if (childObject.activeSelf_) childObject.notifyActive(active);
    }
}

GameObject* GameObject::find(const std::string& path) const {
    if (path.empty() || path == ".") return const_cast<GameObject*>(this);
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const auto& childObject : children_) {
        if (childObject->name_ != head || childObject->destroyed_) continue;
        if (slash == std::string::npos) return childObject.get();
        if (GameObject* found = childObject->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string GameObject::path() const {
    // Walked upwards without recursion: a path never costs stack, however deep the tree.
    std::vector<const GameObject*> chain;
    for (const GameObject* object = this; object; object = object->parent_) chain.push_back(object);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty() || it != chain.rbegin()) out += "/";
        out += (*it)->name_;
    }
    return out;
}

void GameObject::setTag(std::string tag) {
    tag_ = std::move(tag);
    engine_->shapeChanged(*this);
}

GameObject& GameObject::root() {
    GameObject* object = this;
    while (object->parent_) object = object->parent_;
    return *object;
}

void GameObject::setParent(GameObject* newParent) {
    if (newParent == parent_) return;
    // A waiting turn is worked out as the tree stood when it was set.
    settleTurn();
    if (newParent) newParent->settleTurn();
    for (GameObject* up = newParent; up; up = up->parent_) {
        if (up == this) return;  // would make a cycle
    }
    const Affine world = worldMatrix();
    std::unique_ptr<GameObject> self;
    auto& siblings = parent_ ? parent_->children_ : engine_->roots_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            self = std::move(*it);
            siblings.erase(it);
            break;
        }
    }
    if (!self) return;
    engine_->shapeChanged(*this);
    parent_ = newParent;
    (newParent ? newParent->children_ : engine_->roots_).push_back(std::move(self));
    engine_->shapeChanged(*this);
    const Affine local = newParent ? newParent->worldMatrix().inverse() * world : world;
    local.decompose(localPosition_, localEuler_, localScale_);
    markTransformDirty(true);
    const bool before = activeInTree_;
    refreshActiveInTree(newParent ? newParent->activeInTree_ : inScene_);
    if (before != activeInTree_) {
        if (activeInTree_) engine_->activateTree(*this);
        else notifyActive(false);
    }
}

void GameObject::setLocalPosition(Vec3 position) {
    if (!acceptPhysicsValue(*this, "position", position, PhysicsLimits::COORDINATE)) return;
    // Scripts often set the value they already have; that must not teleport bodies.
    if (localPosition_ == position) return;
    localPosition_ = position;
    markTransformDirty(true);
}

void GameObject::setLocalEulerAngles(Vec3 degrees) {
    settleTurn();
    if (!acceptPhysicsValue(*this, "rotation", degrees, PhysicsLimits::ANGLE)) return;
    // Scripts often set the value they already have; that must not teleport bodies.
    if (localEuler_ == degrees) return;
    localEuler_ = degrees;
    markTransformDirty(true);
}

void GameObject::setLocalScale(Vec3 scale) {
    if (!acceptPhysicsValue(*this, "scale", scale, PhysicsLimits::SCALE)) return;
    // Scripts often set the value they already have; that must not teleport bodies.
    if (localScale_ == scale) return;
    localScale_ = scale;
    markTransformDirty(true);
}

void GameObject::setPosition(Vec3 position) {
    setLocalPosition(parent_ ? parent_->worldMatrix().inverse().transformPoint(position) : position);
}

Vec3 GameObject::eulerAngles() const {
    Vec3 position, euler, scale;
    worldMatrix().decompose(position, euler, scale);
    return euler;
}

void GameObject::setEulerAngles(Vec3 degrees) {
    if (!parent_) {
        setLocalEulerAngles(degrees);
        return;
    }
    const bool inPlane = degrees.x == 0.0f && degrees.y == 0.0f;
    // A root's world matrix is its own pose's: kept as it stands, the pose gives the same matrix
    // whenever the turn is read. A turn set again before anything read the last one replaces it,
    // as it would have.
    if (inPlane && !parent_->parent_ && !parent_->turnWaiting_ && turnMayWait()) {
        const Vec3 euler = parent_->localEuler_, rootScale = parent_->localScale_;
        waitingTurn_ = {{euler.x, euler.y, euler.z, rootScale.x, rootScale.y, rootScale.z}, lossyScale(), degrees.z, true};
        turnWaiting_ = true;
        return;
    }
    // The local turn comes from the rotation and scale parts alone, whatever the position: the
    // target is built at the origin so nothing works out this object's world position for it.
    const Affine& up = parent_->worldMatrix();
    const Vec3 scale = lossyScale();
    if (inPlane && turnMayWait() && turnCanWaitUnder(up, scale)) {
        waitingTurn_ = {{up.m[0][0], up.m[0][1], up.m[1][0], up.m[1][1], up.m[2][2], 0.0f}, scale, degrees.z, false};
        turnWaiting_ = true;
        return;
    }
    turnUnderNow(up, degrees, scale);
}

void GameObject::turnUnderNow(const Affine& up, Vec3 degrees, Vec3 scale) {
    Vec3 turn;
    if (degrees.x == 0.0f && degrees.y == 0.0f && up.turnUnder(degrees.z, scale, turn)) {
        setLocalEulerAngles(turn);
        return;
    }
    const Affine target = Affine::fromTrs({0.0f, 0.0f, 0.0f}, degrees, scale);
    Vec3 position, euler, scaleIgnored;
    (up.inverse() * target).decompose(position, euler, scaleIgnored);
    setLocalEulerAngles(euler);
}

bool GameObject::turnMayWait() const {
    // Setting the turn at once would only mark this object's own matrix out of date: no child
    // to mark and no component told of the move.
    if (!children_.empty()) return false;
    if (!watched_) return true;
    for (const auto& component : components_) {
        if (component->watchesTransform_) return false;
    }
    return true;
}

bool GameObject::turnCanWaitUnder(const Affine& up, Vec3 scale) {
    // Only a turn that will work out to a sane angle waits (turnUnder succeeds with every product
    // finite), so the engine never refuses it later, when no one would know why.
    if (!up.planar()) return false;
    constexpr float LARGEST = 1.0e6f;
    const float a = up.m[0][0], b = up.m[0][1], d = up.m[1][0], e = up.m[1][1], i = up.m[2][2];
    for (float value : {a, b, d, e, i, scale.x, scale.y, scale.z}) {
        if (!(std::fabs(value) <= LARGEST)) return false;
    }
    return std::fabs(a * (e * i) - b * (d * i)) > 1.0e-6f;
}

void GameObject::settleWaitingTurn() const {
    turnWaiting_ = false;
    const WaitingTurn asked = waitingTurn_;
    // Objects are never made const: only the reading of the turn is.
    auto* self = const_cast<GameObject*>(this);
    Affine up;
    if (asked.underRoot) {
        // The root's position only moves the matrix, never its turn or scale.
        const float* pose = asked.up;
        up = Affine::fromTrs({0.0f, 0.0f, 0.0f}, {pose[0], pose[1], pose[2]}, {pose[3], pose[4], pose[5]});
        // A turn that would not have waited is worked out as it would have been at once.
        if (!turnCanWaitUnder(up, asked.scale)) {
            self->turnUnderNow(up, {0.0f, 0.0f, asked.degreesZ}, asked.scale);
            return;
        }
    } else {
        up.m[0][0] = asked.up[0];
        up.m[0][1] = asked.up[1];
        up.m[1][0] = asked.up[2];
        up.m[1][1] = asked.up[3];
        up.m[2][2] = asked.up[4];
    }
    Vec3 turn;
    up.turnUnder(asked.degreesZ, asked.scale, turn);
    self->setLocalEulerAngles(turn);
}

Vec3 GameObject::lossyScale() const {
    Vec3 scale = localScale_;
    for (const GameObject* up = parent_; up; up = up->parent_) {
        scale = {scale.x * up->localScale_.x, scale.y * up->localScale_.y, scale.z * up->localScale_.z};
    }
    return scale;
}

const Affine& GameObject::worldMatrix() const {
    settleTurn();
    if (!worldDirty_) return world_;
    const Affine local = Affine::fromTrs(localPosition_, localEuler_, localScale_, &turn_);
    world_ = parent_ ? parent_->worldMatrix() * local : local;
    worldDirty_ = false;
    return world_;
}

void GameObject::markTransformDirty(bool fromScript) {
    // A world matrix is only made clean after its parent's, so below a dirty object every one
    // is dirty already: with no script move to report, the subtree has nothing left to mark.
    if (!fromScript && worldDirty_) return;
    worldDirty_ = true;
    if (fromScript && activeInTree_ && watched_ && !movesTold_) {
        engine_->objectTransformChanged(*this, true);
        movesTold_ = true;
    }
    for (auto& childObject : children_) childObject->markTransformDirty(fromScript);
}

void GameObject::setWorldPoseFromPhysics(Vec2 position, float angleDegrees, ParentFrame* frame) {
    settleTurn();
    // Fast path for a root turned only about z, or mirrored about y: no matrices needed.
    if (!parent_ && localEuler_.x == 0.0f && (localEuler_.y == 0.0f || localEuler_.y == 180.0f)) {
        const float z = localEuler_.y == 0.0f ? angleDegrees : -angleDegrees;
        localPosition_.x = position.x;
        localPosition_.y = position.y;
        if (std::fabs(z - localEuler_.z) > 1e-4f) localEuler_.z = z;
        markTransformDirty(false);
        return;
    }
    if (parent_ && localEuler_.x == 0.0f && localEuler_.y == 0.0f && localScale_.x > 0.0f && localScale_.y > 0.0f &&
        localScale_.z > 0.0f && setPoseUnderSimilarParent(position, angleDegrees, frame)) {
        return;
    }
    const Affine& world = worldMatrix();
    const float det2 = world.m[0][0] * world.m[1][1] - world.m[0][1] * world.m[1][0];
    float colX = world.m[0][0], colY = world.m[1][0];
    if (det2 < 0) {
        colX = -colX;
        colY = -colY;
    }
    const float currentAngle = std::atan2(colY, colX) * RAD_TO_DEG;
    const float delta = remainderOfTurn(angleDegrees - currentAngle);
    const Vec3 target{position.x, position.y, world.m[2][3]};
    if (std::fabs(delta) < 1e-4f) {
        localPosition_ = parent_ ? parent_->worldMatrix().inverse().transformPoint(target) : target;
    } else {
        // Turn the world pose about the world z axis, keeping any mirror and scale.
        const float radians = delta / RAD_TO_DEG;
        const float c = std::cos(radians), s = std::sin(radians);
        Affine turned = world;
        for (int col = 0; col < 3; ++col) {
            const float x = world.m[0][col], y = world.m[1][col];
            turned.m[0][col] = c * x - s * y;
            turned.m[1][col] = s * x + c * y;
        }
        turned.m[0][3] = target.x;
        turned.m[1][3] = target.y;
        const Affine local = parent_ ? parent_->worldMatrix().inverse() * turned : turned;
        Vec3 scaleIgnored;
        local.decompose(localPosition_, localEuler_, scaleIgnored);
    }
    markTransformDirty(false);
}

bool GameObject::setPoseUnderSimilarParent(Vec2 position, float angleDegrees, ParentFrame* frame) {
    // Under a parent that only turns, mirrors and scales evenly in the plane, turning the world
    // pose by some angle turns the local pose by the same angle (the opposite one under a
    // mirror): the turn is worked out from the angles, without this object's world matrix.
    const Affine& up = parent_->worldMatrix();
    if (!up.planar() || up.m[2][2] == 0.0f) return false;
    const float a = up.m[0][0], b = up.m[0][1], d = up.m[1][0], e = up.m[1][1];
    const float parts[5] = {a, b, d, e, up.m[2][2]};
    ParentFrame scratch;
    ParentFrame& f = frame ? *frame : scratch;
    if (!f.known || std::memcmp(parts, f.parts, sizeof parts) != 0) {
        f = ParentFrame{};
        std::memcpy(f.parts, parts, sizeof parts);
        f.known = true;
        const float size = a * a + d * d + b * b + e * e;
        f.similar = size > 1e-12f && !(std::fabs(a * b + d * e) > 1e-6f * size) &&
                    !(std::fabs(a * a + d * d - b * b - e * e) > 1e-6f * size);
        if (f.similar) {
            f.mirrored = a * e - b * d < 0;
            f.parentAngle = unturnedOrAtan2Degrees(f.mirrored ? -d : d, f.mirrored ? -a : a);
            f.invertible = Affine::planarInverse(a, b, d, e, parts[4], f.back);
        }
    }
    if (!f.similar) return false;
    const bool mirrored = f.mirrored;
    const float currentAngle = f.parentAngle + (mirrored ? -localEuler_.z : localEuler_.z);
    // A local angle of many turns must not cost a loop of them.
    const float delta = remainderOfTurn(angleDegrees - currentAngle);
    // The world depth stays: the parent's z row applied to the local position, as the product.
    const Vec3 target{position.x, position.y, up.m[2][3] + up.m[2][2] * localPosition_.z};
    const Affine back = f.invertible ? Affine::fromPlanarInverse(f.back, up.m[0][3], up.m[1][3], up.m[2][3]) : up.inverse();
    if (std::fabs(delta) < 1e-4f) {
        localPosition_ = back.transformPoint(target);
    } else {
        // In the order the matrix product sums them.
        auto row = [&](int r) { return ((back.m[r][3] + back.m[r][0] * target.x) + back.m[r][1] * target.y) + back.m[r][2] * target.z; };
        localPosition_ = {row(0), row(1), row(2)};
        localEuler_.z = tidyDegrees(remainderOfTurn(localEuler_.z + (mirrored ? -delta : delta)));
    }
    markTransformDirty(false);
    return true;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    settleTurn();
    Component& added = *component;
    added.object_ = this;
    added.objectActive_ = activeInTree_;
    added.engine_ = engine_;
    watched_ |= added.watchesTransform_;
    components_.push_back(std::move(component));
    engine_->shapeChanged(*this);
    if (activeInTree_) engine_->componentAdded(added);
    return added;
}

}  // namespace zeplara
