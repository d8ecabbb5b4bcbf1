#pragma once

#include <vector>

#include "platform/core/Affine.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace zeplara {

class Body;

// A shape that touches other shapes, attached to the nearest body up the tree (or to a static
// body of its own when there is none). Sized by its object's world scale; a scale of 0 leaves
// it without a shape until it grows.
class Collider : public Component {
public:
    Collider() { watchTransform(); }
    Vec2 offset;
    bool isTrigger = false;
    static constexpr float DEFAULT_FRICTION = 0.4f;
    static constexpr float DEFAULT_BOUNCINESS = 0.0f;
    float friction = DEFAULT_FRICTION;
    float bounciness = DEFAULT_BOUNCINESS;

    void describe(Fields& fields) override;
    void onCreate() override;
    void onActiveChanged(bool activeInTree) override;
    void onDestroy() override;
    void transformChangedByScript() override;

    // The body this collider moves with; null when it has a static body of its own.
    Body* attachedBody() const { return body_.get(); }
    GameObject* bodyObject() const;
    bool hasShape() const { return !fixtures_.empty(); }
    void setTrigger(bool trigger);

    // Engine-internal: rebuilds the shape after its object moved, turned or was scaled.
    void refreshShape();
    void dropShape();
    // Set while waiting in the physics world's reshape list.
    bool reshapeQueued = false;
    // Box2D destroyed the fixture with its body; only forget it.
    void fixtureGone(b2Fixture* fixture);

    // The outline in body-local coordinates, given the map from the collider's object to the body.
    struct Geometry {
        enum class Kind { Circle, Polygon, Edges } kind = Kind::Circle;
        std::vector<Vec2> points;  // polygon vertices, edge chain, or the circle centre
        float radius = 0.0f;       // of the circle, or the rounding around a polygon (0: square)
        bool operator==(const Geometry&) const = default;
    };

protected:
    // Fills the first pieces of `out` (see piece) and says how many; none means no shape (zero size).
    virtual size_t buildGeometry(const Affine& toBody, std::vector<Geometry>& out) const = 0;
    // Whether buildGeometry would give back `held` to the bit; false when unsure. Kinds that can
    // tell it cheaply say so: a bubble's scale changes every step, its circle seldom.
    virtual bool buildsHeld(const Affine& toBody, const std::vector<Geometry>& held) const { return false; }
    // Whether the kind's own fields (size, radius, points...) still hold what the held shape was
    // built from, and keeping them as built: scripts write the fields directly.
    virtual bool fieldsAsBuilt() const = 0;
    virtual void keepFieldsAsBuilt() = 0;
    // Piece `index` of `out`, emptied: it keeps the memory of its points from the last build, as
    // most builds only make the shape already held again.
    static Geometry& piece(std::vector<Geometry>& out, size_t index, Geometry::Kind kind);
    // A size set by a script. Right after the collider was made (no step has seen its
    // fixtures, so they have no contacts to keep) the fixtures are made again at the new size:
    // Box2D never shrinks the box it keeps around a fixture that was made larger, and a box
    // too large costs pairs to test every step.
    void shapeChanged() { reshape(true); }

private:
    void reshape(bool sizeSet);
    bool shouldHaveShape() const;
    b2Body* targetBody();
    // The map from this collider's object to the body it is part of.
    Affine mapToBody(const b2Body& body) const;
    void createFixtures(const std::vector<Geometry>& geometry);

    Handle<Body> body_;
    b2Body* ownStatic_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    std::vector<Geometry> geometry_;
    std::vector<Geometry> spare_;
    // What geometry_ was built from: while the map to the body and every field are the same to
    // the bit, building again gives the same shape (most re-placings of a moving platform).
    Affine builtFor_;
    Vec2 builtOffset_;
    bool builtKnown_ = false;
    // The world step count when the fixtures were made.
    unsigned long long fixturesMadeAt_ = 0;
};

// A box, its corners optionally rounded inside its size, so that a body pushed against a corner
// slides round it instead of catching on it.
class BoxCollider final : public Collider {
    ZEPLARA_COMPONENT(BoxCollider)
public:
    Vec2 size{1, 1};
    float cornerRadius = 0.0f;
    void describe(Fields& fields) override;
    void setSize(Vec2 newSize);

protected:
    size_t buildGeometry(const Affine& toBody, std::vector<Geometry>& out) const override;
    bool fieldsAsBuilt() const override;
    void keepFieldsAsBuilt() override;

private:
    Vec2 builtSize_;
    float builtCornerRadius_ = 0.0f;
};

class CircleCollider final : public Collider {
    ZEPLARA_COMPONENT(CircleCollider)
public:
    float radius = 0.5f;
    void describe(Fields& fields) override;
    void setRadius(float newRadius);

protected:
    size_t buildGeometry(const Affine& toBody, std::vector<Geometry>& out) const override;
    bool buildsHeld(const Affine& toBody, const std::vector<Geometry>& held) const override;
    bool fieldsAsBuilt() const override;
    void keepFieldsAsBuilt() override;

private:
    float builtRadius_ = 0.0f;
};

enum class CapsuleDirection { Vertical, Horizontal };

// A box with round ends: two circles and the box between them.
class CapsuleCollider final : public Collider {
    ZEPLARA_COMPONENT(CapsuleCollider)
public:
    Vec2 size{0.5f, 1.0f};
    CapsuleDirection direction = CapsuleDirection::Vertical;
    void describe(Fields& fields) override;

protected:
    size_t buildGeometry(const Affine& toBody, std::vector<Geometry>& out) const override;
    bool fieldsAsBuilt() const override;
    void keepFieldsAsBuilt() override;

private:
    Vec2 builtSize_;
    CapsuleDirection builtDirection_ = CapsuleDirection::Vertical;
};

// An open polyline of two-sided edges.
class EdgeCollider final : public Collider {
    ZEPLARA_COMPONENT(EdgeCollider)
public:
    std::vector<Vec2> points;
    void describe(Fields& fields) override;
    // Replaces the outline (object-local units).
    void setPoints(std::vector<Vec2> newPoints);

protected:
    size_t buildGeometry(const Affine& toBody, std::vector<Geometry>& out) const override;
    bool fieldsAsBuilt() const override;
    void keepFieldsAsBuilt() override;

private:
    std::vector<Vec2> builtPoints_;
};

}  // namespace zeplara
