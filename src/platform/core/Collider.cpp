/*
 * Turns a collider's fields and its object's world transform into Box2D fixtures, on the body
 * found at creation or else on a static body of the collider's own. Everything meets in reshape():
 * it maps the object into the body's frame, lets the subclass's buildGeometry() list circles,
 * polygons or edge chains there, and compares the list with the one held. It then keeps the
 * fixtures, changes them in place or makes them anew, in that order of preference, because new
 * fixtures end the contacts in progress. The held geometry, the fixtures and the remembered inputs
 * describe one and the same shape, so they have to change together.
 */
#include "platform/core/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <box2d/box2d.h>

#include "platform/core/Body.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/PhysicsLimits.h"

namespace zeplara {

namespace {

// Below this a shape is too small for Box2D to weld its corners apart; it counts as no shape.
constexpr float MIN_EXTENT = 0.01f;

// The body's pose as a map without scale, with the angle in degrees as fromTrs() takes it. Its
// inverse brings world points into the body's own coordinates.
Affine bodyFrame(const b2Body& body) {
    const b2Vec2 p = body.GetPosition();
    return Affine::fromTrs({p.x, p.y, 0.0f}, {0.0f, 0.0f, body.GetAngle() * RAD_TO_DEG}, {1, 1, 1});
}

// How much the map stretches one axis within the xy plane: a column starting (3, 4) gives 5.
float columnLength(const Affine& a, int col) {
    return std::sqrt(a.m[0][col] * a.m[0][col] + a.m[1][col] * a.m[1][col]);
}

Vec2 mapPoint(const Affine& a, Vec2 p) {
    const Vec3 out = a.transformPoint({p.x, p.y, 0.0f});
    return {out.x, out.y};
}

// A polygon's skin: Box2D keeps every polygon this far beyond its vertices, rounded or not.
void setPolygon(b2PolygonShape& polygon, const std::vector<Vec2>& vertices, float rounding) {
    std::vector<b2Vec2> points;
    for (const Vec2& p : vertices) points.emplace_back(p.x, p.y);
    // Set() takes the convex hull, so corners that a mirroring scale lists clockwise still come
    // out in the order Box2D needs.
    polygon.Set(points.data(), static_cast<int32>(points.size()));
    polygon.m_radius = b2_polygonRadius + rounding;
}

// Box2D holds a shape only when every number of it is finite and of a size it can work with;
// a tree of large scales can multiply a sane size past that.
bool holdable(const std::vector<Vec2>& points, float radius) {
    if (!inRange(radius, PhysicsLimits::SIZE)) return false;
    for (const Vec2& p : points) {
        if (!inRange(p, PhysicsLimits::COORDINATE)) return false;
    }
    return true;
}

// The same to the bit: a zero's sign or a NaN as well.
template <class T>
bool sameBits(const T& a, const T& b) {
    // With == a NaN would never match itself and the shape would be built again each time. The
    // bytes are compared whole, so T must have no padding; Affine is just twelve floats.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

float polygonArea(const std::vector<Vec2>& points) {
    float area = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % points.size()];
        // Each term is the cross product of two neighbouring corners, and the sum is twice the
        // signed area. A 2 by 1 box sums to 4 and gives 2; a mirrored one sums to -4, hence the
        // fabs below.
        area += a.x * b.y - b.x * a.y;
    }
    return std::fabs(area) * 0.5f;
}

}  // namespace

void Collider::describe(Fields& fields) {
    fields.add("offset", offset)
        .range(PhysicsLimits::COORDINATE)
        .add("isTrigger", isTrigger)
        .add("friction", friction)
        .range(PhysicsLimits::FRICTION)
        .add("bounciness", bounciness)
        .range(PhysicsLimits::RESTITUTION);
}

GameObject* Collider::bodyObject() const {
    Body* body = body_.get();
    return body ? &body->gameObject() : &gameObject();
}

void Collider::onCreate() {
    if (Body* body = gameObject().getComponentInParent<Body>()) {
        body_ = body->handle<Body>();
        body->ensureCreated();
    }
    refreshShape();
}

// The argument is not needed: shouldHaveShape() asks the object itself, and reshape() drops or
// builds accordingly.
void Collider::onActiveChanged(bool activeInTree) { refreshShape(); }

void Collider::transformChangedByScript() { engine().physics().markDirty(*this); }

void Collider::onDestroy() {
    // The physics world lets go of the collider before its fixtures and static body disappear.
    // Only the static body is destroyed here; a Body component destroys its own.
    engine().physics().forget(*this);
    dropShape();
    if (ownStatic_) {
        engine().physics().world().DestroyBody(ownStatic_);
        ownStatic_ = nullptr;
    }
}

void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    // A collider can hold several fixtures, such as one for each edge segment. With none yet,
    // createFixtures() reads the field later.
    for (b2Fixture* fixture : fixtures_) fixture->SetSensor(trigger);
}

bool Collider::shouldHaveShape() const {
    return created() && enabled() && life().alive() && gameObject().activeInTree() && !gameObject().isTemplate();
}

b2Body* Collider::targetBody() {
    // Can be null, since a template's Body makes no world body; reshape() checks for that.
    if (Body* body = body_.get()) return body->b2();
    if (!ownStatic_) {
        b2BodyDef def;
        def.type = b2_staticBody;
        // Zero says that no Body component stands behind this one.
        def.userData.pointer = 0;
        ownStatic_ = engine().physics().world().CreateBody(&def);
    }
    // A collider with no body of its own follows its object wherever a script puts it.
    const Vec3 p = gameObject().position();
    const float angle = gameObject().worldMatrix().turnRadians();
    const b2Vec2 current = ownStatic_->GetPosition();
    // SetTransform() updates the collision bounds of each fixture, so it is left out when nothing
    // moved. Exact comparison works because Box2D hands back the very position and angle it was
    // given.
    if (current.x != p.x || current.y != p.y || ownStatic_->GetAngle() != angle) {
        ownStatic_->SetTransform(b2Vec2(p.x, p.y), angle);
    }
    return ownStatic_;
}

void Collider::dropShape() {
    if (fixtures_.empty()) return;
    std::vector<b2Fixture*> fixtures;
    // Destroying a fixture ends its contacts, and Box2D calls the contact listener while doing so.
    // By then the collider already shows no shape, and the loop runs over a list of its own.
    fixtures.swap(fixtures_);
    geometry_.clear();
    builtKnown_ = false;
    for (b2Fixture* fixture : fixtures) {
        fixture->GetBody()->DestroyFixture(fixture);
    }
    // The mass has to be spread over the fixtures that remain on the body.
    if (Body* owner = body_.get()) owner->refreshMass();
}

void Collider::fixtureGone(b2Fixture* fixture) {
    // Only forgets the pointer and does not destroy the fixture. The recorded geometry goes with
    // the last one, so that the next reshape() starts from nothing.
    fixtures_.erase(std::remove(fixtures_.begin(), fixtures_.end(), fixture), fixtures_.end());
    if (fixtures_.empty()) {
        geometry_.clear();
        builtKnown_ = false;
    }
}

Affine Collider::mapToBody(const b2Body& body) const {
    const GameObject& self = gameObject();
    const Affine& world = self.worldMatrix();
    const Vec3 euler = self.localEulerAngles();
    // A root object turned about z whose body stands where it stands and turns as it turns (to
    // within the angle writing back from physics ignores): only its scale is left. Undoing the
    // body frame in floats would come back a few float steps off, a new shape every step.
    if (!self.parent() && euler.x == 0.0f && euler.y == 0.0f) {
        const b2Vec2 p = body.GetPosition();
        // Box2D does not wrap a body's angle: after a full turn it may read 370 degrees where the
        // object says 10, and a whole turn between them must not count as a difference.
        const float turn = remainderOfTurn(euler.z - body.GetAngle() * RAD_TO_DEG);
        if (p.x == world.m[0][3] && p.y == world.m[1][3] && std::fabs(turn) < 1e-4f) {
            return Affine::scaling(self.localScale());
        }
    }
    // For an unturned body at x = 3 and an object at x = 5 this leaves an offset of 2. The offset
    // stays the same while both move together, so the shape need not change.
    return bodyFrame(body).inverse() * world;
}

// Passing false allows a change in place even for fixtures made since the last physics step.
void Collider::refreshShape() { reshape(false); }

// Tries the cheapest way first: same inputs, same result foretold by buildsHeld(), same geometry
// once built, change in place, and last new fixtures. Each way that keeps a shape also brings its
// collision filter up to date. Box2D does not allow fixtures to be created or destroyed while it
// is stepping, so this must run outside a step.
void Collider::reshape(bool sizeSet) {
    if (!shouldHaveShape()) {
        dropShape();
        return;
    }
    b2Body* body = targetBody();
    if (!body) return;
    const Affine toBody = mapToBody(*body);
    const b2Filter filter = [&] {
        b2Filter f;
        f.categoryBits = engine().physics().categoryBits(gameObject().layer());
        f.maskBits = engine().physics().maskBits(gameObject().layer());
        return f;
    }();
    // Refiltering wakes every contact of the fixture: only when the layer really changed.
    auto keepFilter = [&] {
        for (b2Fixture* fixture : fixtures_) {
            const b2Filter& old = fixture->GetFilterData();
            if (old.categoryBits != filter.categoryBits || old.maskBits != filter.maskBits) fixture->SetFilterData(filter);
        }
    };
    // Built from the same as the shape held, the shape would come out the same again.
    if (builtKnown_ && !fixtures_.empty() && sameBits(toBody, builtFor_) && sameBits(offset, builtOffset_) &&
        fieldsAsBuilt()) {
        // The layer is not among the inputs compared, so it may have changed even though the shape
        // did not.
        keepFilter();
        return;
    }
    auto keepInputs = [&] {
        builtFor_ = toBody;
        builtOffset_ = offset;
        keepFieldsAsBuilt();
        builtKnown_ = true;
    };
    // The shape held is holdable, so one built the same is too.
    if (!fixtures_.empty() && buildsHeld(toBody, geometry_)) {
        keepFilter();
        keepInputs();
        return;
    }
    // Built into a kept list: most steps only compare it with the shape already held.
    std::vector<Geometry>& geometry = spare_;
    // buildGeometry() returns how many pieces count, which can be fewer than the list holds:
    // earlier or rejected pieces may still lie behind them. The resize cuts those off.
    geometry.resize(buildGeometry(toBody, geometry));
    for (const Geometry& g : geometry) {
        if (holdable(g.points, g.radius)) continue;
        // Not a shape the engine can hold: the object goes without one rather than abort.
        refusePhysicsValue(gameObject(), "collider shape", "its size times its world scale is too large or not finite");
        geometry.clear();
        break;
    }
    if (geometry.empty()) {
        // Reached both for a shape that is too small and for one just refused.
        dropShape();
        return;
    }
    // Different inputs can give the same shape. On an unscaled 1 by 1 box, corner radii of 0.6 and
    // 0.8 are both cut to 0.495. Keeping the new inputs lets the next call stop at the first
    // comparison.
    if (geometry == geometry_ && !fixtures_.empty()) {
        keepFilter();
        keepInputs();
        return;
    }
    // Same kinds of pieces: reshape in place, so contacts in progress go on without an end.
    bool inPlace = !fixtures_.empty() && geometry.size() == geometry_.size() &&
                   !(sizeSet && fixturesMadeAt_ == engine().physics().stepsTaken());
    // Fixture i must belong to piece i. That holds for circles and polygons but not for an edge
    // chain, where one piece of four points makes three fixtures.
    for (size_t i = 0; inPlace && i < geometry.size(); ++i) {
        inPlace = geometry[i].kind == geometry_[i].kind && geometry[i].kind != Geometry::Kind::Edges &&
                  geometry[i].points.size() == geometry_[i].points.size();
    }
    if (inPlace) {
        for (size_t i = 0; i < geometry.size(); ++i) {
            // Box2D keeps its own copy of each shape, and this changes that copy directly. The
            // kinds were compared above, which makes the casts below valid.
            b2Shape* shape = fixtures_[i]->GetShape();
            const Geometry& g = geometry[i];
            if (g.kind == Geometry::Kind::Circle) {
                auto* circle = static_cast<b2CircleShape*>(shape);
                circle->m_p.Set(g.points[0].x, g.points[0].y);
                circle->m_radius = g.radius;
            } else {
                setPolygon(*static_cast<b2PolygonShape*>(shape), g.points, g.radius);
            }
            const b2Filter& old = fixtures_[i]->GetFilterData();
            if (old.categoryBits != filter.categoryBits || old.maskBits != filter.maskBits) {
                fixtures_[i]->SetFilterData(filter);
            }
        }
        // Swapped, not copied: the old list becomes the spare one, and its storage serves the next
        // build.
        geometry_.swap(geometry);
        keepInputs();
        // Moving the body to where it already is makes Box2D recompute its fixtures' bounds.
        // Without it a shape that grew would still be looked for within its old bounds and miss
        // contacts.
        body->SetTransform(body->GetPosition(), body->GetAngle());
        if (Body* owner = body_.get()) owner->refreshMass();
        return;
    }
    // Must come before the swap and keepInputs() below, since it clears the held geometry and the
    // remembered inputs.
    dropShape();
    createFixtures(geometry);
    // The fixtures are made with Box2D's default filter. Contacts are first looked for in the next
    // step, so setting the layer's filter now is early enough.
    for (b2Fixture* fixture : fixtures_) fixture->SetFilterData(filter);
    geometry_.swap(geometry);
    keepInputs();
    if (Body* owner = body_.get()) owner->refreshMass();
}

// Gives an emptied slot of the list, growing it if needed; clearing keeps the points' storage for
// reuse. A later call may move the list, so a reference must not be used after the next one.
Collider::Geometry& Collider::piece(std::vector<Geometry>& out, size_t index, Geometry::Kind kind) {
    if (out.size() <= index) out.resize(index + 1);
    Geometry& g = out[index];
    g.kind = kind;
    g.points.clear();
    g.radius = 0.0f;
    return g;
}

void Collider::createFixtures(const std::vector<Geometry>& geometry) {
    b2Body* body = targetBody();
    // Scripts may have written the fields directly since the last shape.
    if (!acceptPhysicsValue(gameObject(), "friction", friction, PhysicsLimits::FRICTION)) friction = DEFAULT_FRICTION;
    if (!acceptPhysicsValue(gameObject(), "bounciness", bounciness, PhysicsLimits::RESTITUTION)) {
        bounciness = DEFAULT_BOUNCINESS;
    }
    b2FixtureDef def;
    // Only the proportions matter on a dynamic body, because refreshMass() scales the total. Two
    // boxes of area 3 and 1 carry three quarters and one quarter of the mass.
    def.density = 1.0f;
    def.friction = friction;
    def.restitution = bounciness;
    def.isSensor = isTrigger;
    // Leads from a fixture back to its collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Lets reshape() tell whether a size was set before any step ran with these fixtures.
    fixturesMadeAt_ = engine().physics().stepsTaken();
    for (const Geometry& g : geometry) {
        if (g.kind == Geometry::Kind::Circle) {
            b2CircleShape circle;
            circle.m_p.Set(g.points[0].x, g.points[0].y);
            circle.m_radius = g.radius;
            def.shape = &circle;
            // CreateFixture() copies the shape, so a local one is enough.
            fixtures_.push_back(body->CreateFixture(&def));
        } else if (g.kind == Geometry::Kind::Polygon) {
            b2PolygonShape polygon;
            setPolygon(polygon, g.points, g.radius);
            def.shape = &polygon;
            fixtures_.push_back(body->CreateFixture(&def));
        } else {
            // Neighbouring points are joined and the ends are not, so the chain stays open unless
            // its last point repeats the first.
            for (size_t i = 0; i + 1 < g.points.size(); ++i) {
                b2EdgeShape edge;
                edge.SetTwoSided(b2Vec2(g.points[i].x, g.points[i].y), b2Vec2(g.points[i + 1].x, g.points[i + 1].y));
                def.shape = &edge;
                fixtures_.push_back(body->CreateFixture(&def));
            }
        }
    }
}

void BoxCollider::describe(Fields& fields) {
    Collider::describe(fields);
    // Any corner radius is safe: a negative one or NaN leaves the corners square, a large one is cut to fit.
    fields.add("size", size).range(PhysicsLimits::SIZE).add("cornerRadius", cornerRadius);
}

void BoxCollider::setSize(Vec2 newSize) {
    if (!acceptPhysicsValue(gameObject(), "BoxCollider size", newSize, PhysicsLimits::SIZE)) return;
    size = newSize;
    shapeChanged();
}

size_t BoxCollider::buildGeometry(const Affine& toBody, std::vector<Geometry>& out) const {
    const Vec2 h = size * 0.5f;
    Geometry& g = piece(out, 0, Geometry::Kind::Polygon);
    // Lower left, lower right, upper right, upper left. The code below relies on this order: 0 to
    // 1 is the width, 0 to 3 the height, and 0 and 2 lie opposite each other.
    for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
        g.points.push_back(mapPoint(toBody, offset + corner));
    }
    const float width = (g.points[1] - g.points[0]).length();
    const float height = (g.points[3] - g.points[0]).length();
    if (width < MIN_EXTENT || height < MIN_EXTENT) return 0;
    // The rounded box is a smaller box with a skin as thick as the radius; the core keeps at
    // least the smallest extent, so a radius too big (or not a number) rounds what it can.
    const float most = (std::min(width, height) - MIN_EXTENT) * 0.5f;
    // Under an uneven scale the smaller stretch counts: a radius of 0.5 on an object scaled (4, 2)
    // becomes 1.
    float rounding = cornerRadius * std::min(columnLength(toBody, 0), columnLength(toBody, 1));
    // Written as a negation so that NaN becomes 0 too; std::min() below would let a NaN through.
    if (!(rounding > 0.0f)) rounding = 0.0f;
    rounding = std::min(rounding, most);
    if (rounding > 0.0f) {
        const Vec2 centre = (g.points[0] + g.points[2]) * 0.5f;
        // Unit vectors along the mapped sides, so the core turns with the box. The extent test
        // above rules out dividing by zero.
        const Vec2 alongX = (g.points[1] - g.points[0]) * (1.0f / width);
        const Vec2 alongY = (g.points[3] - g.points[0]) * (1.0f / height);
        // A 4 by 2 box with rounding 0.5 gets a core reaching 1.5 and 0.5 from its centre; the
        // skin brings it back to 2 and 1.
        const float cx = width * 0.5f - rounding, cy = height * 0.5f - rounding;
        g.points = {centre - alongX * cx - alongY * cy, centre + alongX * cx - alongY * cy,
                    centre + alongX * cx + alongY * cy, centre - alongX * cx + alongY * cy};
        g.radius = rounding;
    }
    return 1;
}

// Together with the offset and the map, this must cover each field buildGeometry() reads. One left
// out could change without the shape following.
bool BoxCollider::fieldsAsBuilt() const { return sameBits(size, builtSize_) && sameBits(cornerRadius, builtCornerRadius_); }

void BoxCollider::keepFieldsAsBuilt() {
    builtSize_ = size;
    builtCornerRadius_ = cornerRadius;
}

void CircleCollider::describe(Fields& fields) {
    Collider::describe(fields);
    fields.add("radius", radius).range(PhysicsLimits::SIZE);
}

void CircleCollider::setRadius(float newRadius) {
    if (!acceptPhysicsValue(gameObject(), "CircleCollider radius", newRadius, PhysicsLimits::SIZE)) return;
    radius = newRadius;
    shapeChanged();
}

size_t CircleCollider::buildGeometry(const Affine& toBody, std::vector<Geometry>& out) const {
    // Box2D has no ellipse, so the larger stretch counts: radius 1 under a scale of (2, 3) becomes
    // 3.
    const float scaled = radius * std::max(columnLength(toBody, 0), columnLength(toBody, 1));
    if (scaled < MIN_EXTENT * 0.5f) return 0;
    Geometry& g = piece(out, 0, Geometry::Kind::Circle);
    g.points.push_back(mapPoint(toBody, offset));
    g.radius = scaled;
    return 1;
}

// Spares building the list for a circle that comes out unchanged, such as one with no offset that
// only turns. Its sums must stay the same as those in buildGeometry().
bool CircleCollider::buildsHeld(const Affine& toBody, const std::vector<Geometry>& held) const {
    // buildGeometry's own sums, compared as the lists would be.
    if (held.size() != 1 || held[0].kind != Geometry::Kind::Circle || held[0].points.size() != 1) return false;
    const float scaled = radius * std::max(columnLength(toBody, 0), columnLength(toBody, 1));
    // Too small to be a shape; answering false sends reshape() on to drop the one held.
    if (scaled < MIN_EXTENT * 0.5f) return false;
    return held[0].radius == scaled && held[0].points[0] == mapPoint(toBody, offset);
}

bool CircleCollider::fieldsAsBuilt() const { return sameBits(radius, builtRadius_); }

void CircleCollider::keepFieldsAsBuilt() { builtRadius_ = radius; }

void CapsuleCollider::describe(Fields& fields) {
    Collider::describe(fields);
    fields.add("size", size).range(PhysicsLimits::SIZE).addEnum("direction", direction, {{"vertical", 0}, {"horizontal", 1}});
}

size_t CapsuleCollider::buildGeometry(const Affine& toBody, std::vector<Geometry>& out) const {
    const bool vertical = direction == CapsuleDirection::Vertical;
    const float across = vertical ? size.x : size.y;
    const float along = vertical ? size.y : size.x;
    // The caps stay round, so only the stretch across the capsule sets their radius; the stretch
    // along it moves them apart.
    const float radiusScale = columnLength(toBody, vertical ? 0 : 1);
    const float radius = across * 0.5f * radiusScale;
    if (radius < MIN_EXTENT * 0.5f) return 0;
    // The distance from the centre to each cap's centre. An upright capsule of size (1, 3) has
    // radius 0.5 and half 1, so it reaches 1.5 up and down. One wider than it is long gets 0 and
    // becomes a circle.
    const float half = std::max(0.0f, (along - across) * 0.5f);
    const Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    const Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    size_t pieces = 0;
    for (float end : {-1.0f, 1.0f}) {
        Geometry& cap = piece(out, pieces++, Geometry::Kind::Circle);
        cap.points.push_back(mapPoint(toBody, offset + axis * (half * end)));
        cap.radius = radius;
        // The two caps would nearly coincide, so the first one alone stands for the capsule.
        if (half * columnLength(toBody, vertical ? 1 : 0) < MIN_EXTENT) break;  // a plain circle
    }
    if (pieces < 2) return pieces;
    Geometry& middle = piece(out, pieces, Geometry::Kind::Polygon);
    const float a = across * 0.5f;
    // Goes round the rectangle between the cap centres, so that neighbours in the list share a
    // side; polygonArea() depends on that.
    for (Vec2 corner : {axis * -half + side * -a, axis * -half + side * a, axis * half + side * a, axis * half + side * -a}) {
        middle.points.push_back(mapPoint(toBody, offset + corner));
    }
    // The map can squash the rectangle until it is too thin for a polygon. The two caps then
    // remain, and reshape() cuts the uncounted piece off.
    if (polygonArea(middle.points) < MIN_EXTENT * MIN_EXTENT) return pieces;
    return pieces + 1;
}

bool CapsuleCollider::fieldsAsBuilt() const { return sameBits(size, builtSize_) && direction == builtDirection_; }

void CapsuleCollider::keepFieldsAsBuilt() {
    builtSize_ = size;
    builtDirection_ = direction;
}

void EdgeCollider::describe(Fields& fields) {
    Collider::describe(fields);
    fields.add("points", points).range(PhysicsLimits::COORDINATE);
}

void EdgeCollider::setPoints(std::vector<Vec2> newPoints) {
    // All points are checked before the first is taken over, so one refused point leaves the old
    // chain whole.
    for (const Vec2& p : newPoints) {
        if (!acceptPhysicsValue(gameObject(), "EdgeCollider point", p, PhysicsLimits::COORDINATE)) return;
    }
    points = std::move(newPoints);
    shapeChanged();
}

size_t EdgeCollider::buildGeometry(const Affine& toBody, std::vector<Geometry>& out) const {
    Geometry& g = piece(out, 0, Geometry::Kind::Edges);
    for (const Vec2& p : points) {
        const Vec2 mapped = mapPoint(toBody, offset + p);
        // Measured from the last point kept, not the last one listed, so that many tiny steps
        // still add up: of x = 0, 0.003 and 0.006 the middle one is dropped and the third kept.
        if (!g.points.empty() && (mapped - g.points.back()).length() < MIN_EXTENT * 0.5f) continue;
        g.points.push_back(mapped);
    }
    // A single point makes no segment, so the collider then has no shape.
    return g.points.size() < 2 ? 0 : 1;
}

bool EdgeCollider::fieldsAsBuilt() const {
    // The sizes must match before the bytes are read. An empty vector may have a null data(),
    // which memcmp() must not be given even for zero bytes.
    return points.size() == builtPoints_.size() &&
           (points.empty() || std::memcmp(points.data(), builtPoints_.data(), points.size() * sizeof(Vec2)) == 0);
}

// A full copy, so that a later change to a point in place shows up in the comparison.
void EdgeCollider::keepFieldsAsBuilt() { builtPoints_ = points; }

}  // namespace zeplara
