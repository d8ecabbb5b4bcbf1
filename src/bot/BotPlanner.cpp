#include "bot/BotPlanner.h"

#include <algorithm>
#include <cmath>

namespace zeplara {
namespace {

// The pilot's body is a capsule about 0.12 wide and 0.24 tall; its lone balloon floats 0.2
// above it with a radius of 0.075, so what it carries reaches 0.275 above the body's centre.
constexpr float BODY_HALF_WIDTH = 0.06f;
constexpr float BODY_HALF_HEIGHT = 0.12f;
constexpr float BALLOON_REACH = 0.275f;
// An enemy's body, which bursts the pilot's balloon on touch.
constexpr float FOE_HALF_WIDTH = 0.08f;
constexpr float FOE_HALF_HEIGHT = 0.11f;
constexpr float PILOT_BALLOON_RISE = 0.2f;
constexpr float PILOT_BALLOON_RADIUS = 0.075f;
// Aim this far above a balloon (or a beaten enemy) with the body, so it is touched from above.
constexpr float OVER_BALLOON = 0.06f;
constexpr float OVER_BEATEN = 0.15f;
// A crate run off a ledge's end lands this far (sideways, from its centre) from where it stood:
// past the lift's post, before it gets far.
constexpr float CRATE_FALL_NEAR = 0.15f;
constexpr float CRATE_FALL_FAR = 0.75f;
// The pilot stands this far clear of the crate's side before running into it.
constexpr float CRATE_STAND_OFF = 0.2f;
// Frames a push may last once the pilot runs.
constexpr int PUSH_FRAMES = 100;

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

BotRect unite(const BotRect& a, const BotRect& b) {
    BotRect out = a;
    out.minX = std::min(a.minX, b.minX);
    out.minY = std::min(a.minY, b.minY);
    out.maxX = std::max(a.maxX, b.maxX);
    out.maxY = std::max(a.maxY, b.maxY);
    return out;
}

BotRect moved(const BotRect& r, Vec2 by) { return r.grown(-by.x, -by.y, by.x, by.y); }

BotRect hurting(BotRect r, float downCost) {
    r.hurts = true;
    r.downCost = downCost;
    return r;
}

// A moving box and where it will be shortly, as one box.
BotRect sweep(const BotRect& r, Vec2 velocity) { return unite(r, moved(r, velocity * BotPlanner::LOOKAHEAD)); }

bool insideAny(const std::vector<BotRect>& rects, Vec2 p) {
    for (const BotRect& r : rects) {
        if (r.contains(p)) return true;
    }
    return false;
}

// The nearest point just outside `r` from `p`; climbing and sinking are slower than drifting
// sideways, so they cost more.
Vec2 nearestExit(const BotRect& r, Vec2 p, const std::vector<BotRect>& all, float floorY) {
    constexpr float e = 0.06f;
    const Vec2 exits[4] = {{r.minX - e, p.y}, {r.maxX + e, p.y}, {p.x, r.maxY + e}, {p.x, r.minY - e}};
    const float weights[4] = {1.0f, 1.0f, r.upCost, r.downCost};
    Vec2 best = exits[2];
    float bestCost = 1e9f;
    for (int i = 0; i < 4; ++i) {
        float cost = distance(exits[i], p) * weights[i];
        if (exits[i].y < floorY) cost += 100.0f;
        if (insideAny(all, exits[i])) cost += 10.0f;
        if (cost < bestCost) {
            bestCost = cost;
            best = exits[i];
        }
    }
    return best;
}

}  // namespace

float segmentEnters(Vec2 a, Vec2 b, const BotRect& r) {
    // Most boxes lie well clear of the segment's own bounds: those are passed over without the
    // divisions. The margin is far wider than the rounding in the clipping below, so a box it
    // passes over is one the clipping would miss too.
    constexpr float CLEAR = 0.01f;
    if (r.minX > std::max(a.x, b.x) + CLEAR || r.maxX < std::min(a.x, b.x) - CLEAR ||
        r.minY > std::max(a.y, b.y) + CLEAR || r.maxY < std::min(a.y, b.y) - CLEAR) {
        return -1.0f;
    }
    // Liang-Barsky clipping of the segment against the box.
    float t0 = 0.0f;
    float t1 = 1.0f;
    const float d[2] = {b.x - a.x, b.y - a.y};
    const float lo[2] = {r.minX - a.x, r.minY - a.y};
    const float hi[2] = {r.maxX - a.x, r.maxY - a.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-7f) {
            if (lo[axis] > 0.0f || hi[axis] < 0.0f) return -1.0f;
            continue;
        }
        float ta = lo[axis] / d[axis];
        float tb = hi[axis] / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return -1.0f;
    }
    return t0;
}

std::vector<BotRect> BotPlanner::forbidden(const BotSight& sight) {
    std::vector<BotRect> out;
    forbidden(sight, out);
    return out;
}

void BotPlanner::forbidden(const BotSight& sight, std::vector<BotRect>& out) { forbidden(sight, out, 0.12f); }

void BotPlanner::forbidden(const BotSight& sight, std::vector<BotRect>& out, float spikeBerth) {
    // Sized once and filled in place: this runs more than once a frame.
    out.resize(sight.solids.size() + sight.spikes.size() + sight.threats.size() + sight.foes.size());
    BotRect* next = out.data();
    // Solid things stop the body and the balloon; only a thin margin keeps the pilot off them.
    for (const BotRect& r : sight.solids) {
        // Not so far up that a pilot standing on it would count as inside.
        *next++ = r.grown(BODY_HALF_WIDTH + 0.03f, BALLOON_REACH + 0.03f, BODY_HALF_WIDTH + 0.03f,
                          BODY_HALF_HEIGHT - 0.005f);
    }
    // Spikes burst what they touch: a wider berth.
    for (const BotRect& r : sight.spikes) {
        *next++ = hurting(r.grown(BODY_HALF_WIDTH + spikeBerth, BALLOON_REACH + spikeBerth,
                                  BODY_HALF_WIDTH + spikeBerth, BODY_HALF_HEIGHT + spikeBerth),
                          1.3f);
    }
    for (const BotThreat& t : sight.threats) {
        const BotRect here{t.centre.x - t.radius, t.centre.y - t.radius, t.centre.x + t.radius, t.centre.y + t.radius};
        *next++ = hurting(sweep(here, t.velocity)
                              .grown(BODY_HALF_WIDTH + 0.14f, BALLOON_REACH + 0.14f, BODY_HALF_WIDTH + 0.14f,
                                     BODY_HALF_HEIGHT + 0.14f),
                          1.3f);
    }
    // An enemy's body bursts the pilot's balloon: the body must not be where that balloon
    // would meet it, i.e. just under the enemy.
    for (const BotFoe& foe : sight.foes) {
        const float reachX = FOE_HALF_WIDTH + PILOT_BALLOON_RADIUS + 0.1f;
        const float reachY = FOE_HALF_HEIGHT + PILOT_BALLOON_RADIUS + 0.07f;
        const BotRect balloonZone{foe.body.x - reachX, foe.body.y - reachY, foe.body.x + reachX, foe.body.y + reachY};
        *next++ = hurting(sweep(moved(balloonZone, {0.0f, -PILOT_BALLOON_RISE}), foe.velocity), 4.0f);
    }
}

BotCratePush BotPlanner::cratePush(const BotSight& sight) {
    BotCratePush best;
    float bestCost = 1e9f;
    const auto consider = [&](const BotRect& crate, Vec2 target) {
        const Vec2 c = crate.centre();
        const float side = target.x - c.x;
        const float drop = crate.minY - target.y;
        if (std::fabs(side) < CRATE_FALL_NEAR || std::fabs(side) > CRATE_FALL_FAR || drop < 0.3f || drop > 2.5f) return;
        const float direction = side > 0.0f ? 1.0f : -1.0f;
        const float half = (crate.maxX - crate.minX) * 0.5f;
        const Vec2 stand{c.x - direction * (half + CRATE_STAND_OFF), crate.minY + BODY_HALF_HEIGHT};
        const float cost = distance(stand, sight.pilot);
        if (cost >= bestCost) return;
        // Where it slides once pushed: on at its own height for its own width, then down.
        const float wayFrom = direction > 0.0f ? crate.maxX : crate.minX - 2.0f * half;
        const BotRect way{wayFrom, crate.minY + 0.03f, wayFrom + 2.0f * half, crate.maxY - 0.03f};
        const Vec2 fallTop{target.x, crate.minY - 0.05f};
        const Vec2 fallBottom{target.x, target.y + 0.25f};
        bool ground = false;
        for (const BotRect& solid : sight.solids) {
            if (solid.contains(c)) continue;  // the crate itself
            if (std::fabs(solid.maxY - crate.minY) < 0.05f && stand.x > solid.minX && stand.x < solid.maxX) ground = true;
            const bool overlapsWay = solid.minX < way.maxX && solid.maxX > way.minX && solid.minY < way.maxY && solid.maxY > way.minY;
            if (overlapsWay || segmentEnters(fallTop, fallBottom, solid) >= 0.0f) return;
        }
        if (!ground) return;
        bestCost = cost;
        best = {true, crate, direction, stand};
    };
    for (const BotRect& crate : sight.liftCrates) {
        // Only one sitting still (asleep, or calm on its perch) waits for a crate to come down.
        for (const BotFoe& foe : sight.foes) {
            const bool still = std::fabs(foe.velocity.x) + std::fabs(foe.velocity.y) < 0.05f;
            if (foe.wanted && !foe.defenceless && still) consider(crate, foe.body);
        }
        for (const Vec2 balloon : sight.freeBalloons) consider(crate, balloon);
    }
    return best;
}

Vec2 BotPlanner::chooseGoal(const BotSight& sight, bool& found) {
    found = false;
    Vec2 best = sight.pilot;
    float bestCost = 1e9f;
    const auto consider = [&](Vec2 point, float cost) {
        if (cost < bestCost) {
            bestCost = cost;
            best = point;
            found = true;
        }
    };
    for (const BotFoe& foe : sight.foes) {
        if (!foe.wanted) continue;
        if (foe.defenceless) {
            // It runs or swims on: aim where it will be by the time the pilot gets there.
            const float lead = std::min(distance(foe.body, sight.pilot) / 0.6f, 0.6f);
            Vec2 point{foe.body.x + foe.velocity.x * lead, foe.body.y + OVER_BEATEN};
            // One lying still is touched from the pilot's side, low: it may lie against spikes or
            // a wall, and the pilot's body need only brush it.
            if (std::fabs(foe.velocity.x) + std::fabs(foe.velocity.y) < 0.1f) {
                point = {foe.body.x + (sight.pilot.x < foe.body.x ? -0.1f : 0.1f), foe.body.y + 0.05f};
            }
            // A beaten enemy gets its balloons back after a while: finish it first, unless one
            // still flying hangs over it and keeps the pilot off (that one's balloon comes first).
            bool shielded = false;
            for (const BotFoe& other : sight.foes) {
                if (other.defenceless || other.balloons.empty()) continue;
                if (std::fabs(other.body.x - point.x) < 0.3f && point.y < other.body.y && point.y > other.body.y - 0.6f) {
                    shielded = true;
                }
            }
            consider(point, distance(point, sight.pilot) * (shielded ? 2.0f : 0.45f));
            continue;
        }
        for (const Vec2 balloon : foe.balloons) {
            const float lead = std::min(distance(balloon, sight.pilot) / 0.6f, 0.6f);
            const Vec2 point = balloon + foe.velocity * lead + Vec2{0.0f, OVER_BALLOON};
            consider(point, distance(point, sight.pilot));
        }
    }
    if (found) return best;
    for (const Vec2 pickup : sight.pickups) consider(pickup, distance(pickup, sight.pilot));
    if (found) return best;
    if (sight.hasDestination) {
        found = true;
        return sight.destination.centre();
    }
    return best;
}

BotControls BotPlanner::steer(Vec2 at, Vec2 velocity, Vec2 to, bool onGround) {
    BotControls out;
    // Let go early: the pilot drifts on for about half a second once a side is released.
    const float dx = to.x - (at.x + velocity.x * 0.45f);
    out.right = dx > 0.04f;
    out.left = dx < -0.04f;
    const float dy = to.y - (at.y + velocity.y * 0.3f);
    out.up = dy > (onGround ? 0.12f : 0.0f);
    return out;
}

Vec2 BotPlanner::steerPoint(const BotSight& sight) {
    bool found = false;
    const Vec2 goal = chooseGoal(sight, found);
    return steerPoint(sight, goal, found);
}

Vec2 BotPlanner::steerPoint(const BotSight& sight, Vec2 goal, bool found) {
    const Vec2 at = sight.pilot;
    const float floorY = sight.hasWater ? sight.waterLine + WATER_CLEARANCE : -1e9f;
    if (!found) goal = at;
    // Stay where a player can see, and out of the water.
    const BotRect& view = sight.view;
    if (sight.viewScrolls) {
        goal.x = std::clamp(goal.x, view.minX + 0.8f, std::max(view.minX + 0.8f, view.maxX - 0.6f));
        goal.y = std::clamp(goal.y, view.minY + 0.4f, std::max(view.minY + 0.4f, view.maxY - 0.5f));
    }
    goal.y = std::max(goal.y, floorY);

    // Finishing a beaten enemy lying by spikes: a narrow berth is worth the risk.
    bool finishing = false;
    for (const BotFoe& foe : sight.foes) {
        if (found && foe.wanted && foe.defenceless && distance(foe.body, goal) < 0.35f) finishing = true;
    }
    forbidden(sight, rects_, finishing ? 0.02f : 0.12f);
    const std::vector<BotRect>& rects = rects_;
    // A goal inside a forbidden box moves to its nearest edge.
    for (int pass = 0; pass < 2; ++pass) {
        for (const BotRect& r : rects) {
            if (r.contains(goal)) goal = nearestExit(r, goal, rects, floorY);
        }
    }
    // Already inside one: leave it first.
    for (const BotRect& r : rects) {
        if (r.contains(at)) return nearestExit(r, at, rects, floorY);
    }
    // Drifting into one that hurts: out of the way of the drift.
    const Vec2 drift = at + sight.velocity * LOOKAHEAD;
    for (const BotRect& r : rects) {
        if (r.hurts && r.contains(drift)) return nearestExit(r, drift, rects, floorY);
    }
    // Round whatever lies on the straight way, one waypoint at a time.
    Vec2 target = goal;
    for (int round = 0; round < 4; ++round) {
        const BotRect* first = nullptr;
        float firstT = 2.0f;
        for (const BotRect& r : rects) {
            const float t = segmentEnters(at, target, r);
            if (t >= 0.0f && t < firstT) {
                firstT = t;
                first = &r;
            }
        }
        if (!first) break;
        const BotRect& r = *first;
        const float towardsLeft = r.minX - 0.08f;
        const float towardsRight = r.maxX + 0.08f;
        const float sideOfTarget = target.x < r.centre().x ? towardsLeft : towardsRight;
        // Beside the box, the pilot keeps its own distance from it (or the least one).
        const float sideOfPilot = at.x < r.centre().x ? std::min(at.x, towardsLeft) : std::max(at.x, towardsRight);
        const bool overOrUnder = at.x > r.minX && at.x < r.maxX;
        const float pastBelow = r.minY - 0.08f;
        const float pastAbove = r.maxY + 0.08f;
        Vec2 waypoint;
        if (overOrUnder) {
            // Over it or under it: out to the side nearer the target first. On the way to a crate,
            // out the other side where another box (the crate's lift at the ledge's end) shuts it.
            waypoint = {sideOfTarget, at.y};
            const Vec2 past{sideOfTarget, target.y > r.maxY ? pastAbove : pastBelow};
            const bool otherSide = toCrate_;
            if (otherSide && (insideAny(rects, waypoint) || insideAny(rects, past))) {
                waypoint.x = sideOfTarget == towardsLeft ? towardsRight : towardsLeft;
            }
        } else if (target.y < r.minY) {
            // Beside it, the target lower: down along this side, past its bottom.
            waypoint = {sideOfPilot, pastBelow};
        } else if (target.y > r.maxY) {
            waypoint = {sideOfPilot, pastAbove};
        } else if (at.y >= r.maxY || r.maxY < view.maxY - 0.25f) {
            // The target at its height on the far side: over the top (under a box that reaches the
            // top of the view).
            waypoint = at.y >= pastAbove ? Vec2{sideOfTarget, at.y} : Vec2{sideOfPilot, pastAbove};
        } else {
            waypoint = at.y <= pastBelow ? Vec2{sideOfTarget, at.y} : Vec2{sideOfPilot, pastBelow};
        }
        // A way past one box that ends inside another: the other way round it.
        // From far off, the same height nearer the box first: a climb or sink on the spot that
        // ends in another box may only swap to that box's way round next frame, and so on.
        if (!overOrUnder && insideAny(rects, waypoint)) {
            const float approach = at.x < r.centre().x ? std::clamp(at.x, towardsLeft - 0.5f, towardsLeft)
                                                       : std::clamp(at.x, towardsRight, towardsRight + 0.5f);
            const Vec2 nearer{approach, waypoint.y};
            const Vec2 other{sideOfPilot, waypoint.y < at.y ? pastAbove : pastBelow};
            // Already at the other way's height (a crate's top with the ledge it stands beside
            // below): across, or the pilot hovers there for good.
            const Vec2 across{sideOfTarget, at.y};
            const bool atOtherHeight = std::fabs(other.y - at.y) < 0.05f;
            if (std::fabs(approach - at.x) > 2.0f && !insideAny(rects, nearer)) waypoint = nearer;
            else if (atOtherHeight && !insideAny(rects, across)) waypoint = across;
            else if (!insideAny(rects, other)) waypoint = other;
        }
        if (distance(waypoint, target) < 0.02f) break;
        target = waypoint;
    }
    // The pilot drifts sideways faster than it climbs or sinks: a side step that would take it
    // into a box waits until the height is right.
    const float side = target.x - at.x;
    if (std::fabs(side) > 0.05f) {
        const Vec2 probe{at.x + (side > 0.0f ? 0.12f : -0.12f), at.y};
        const Vec2 climbOrSink{at.x, target.y};
        // Not when a box lies on that climb or sink (a moving platform under the pilot's feet).
        bool shut = false;
        for (const BotRect& r : rects) shut = shut || segmentEnters(at, climbOrSink, r) >= 0.0f;
        if (!shut && insideAny(rects, probe)) return climbOrSink;
    }
    return target;
}

bool BotPlanner::pushCrate(const BotSight& sight, BotControls& out) {
    const Vec2 at = sight.pilot;
    if (memory_.pushFrames > 0) {
        --memory_.pushFrames;
        // Running on into it while it rests where it stood; once it goes, the usual plan again.
        for (const BotRect& crate : sight.crates) {
            const Vec2 c = crate.centre();
            if (std::fabs(c.y - memory_.pushed.y) < 0.05f && std::fabs(c.x - memory_.pushed.x) < 0.45f) {
                out = {memory_.pushDirection < 0.0f, memory_.pushDirection > 0.0f, false};
                return true;
            }
        }
        memory_.pushFrames = 0;
        return false;
    }
    if (memory_.crateFrames >= CRATE_BUDGET || sight.liftCrates.empty()) return false;
    const BotCratePush push = cratePush(sight);
    if (!push.found) return false;
    ++memory_.crateFrames;
    const Vec2 c = push.crate.centre();
    const bool behind = (c.x - at.x) * push.direction > 0.0f;
    if (sight.onGround && behind && std::fabs(at.y - push.stand.y) < 0.08f && std::fabs(at.x - push.stand.x) < 0.3f) {
        memory_.pushFrames = PUSH_FRAMES;
        memory_.pushed = c;
        memory_.pushDirection = push.direction;
        out = {push.direction < 0.0f, push.direction > 0.0f, false};
        return true;
    }
    // Just over the place to stand: let go and land on the ledge.
    if (!sight.onGround && std::fabs(at.x - push.stand.x) < 0.12f && at.y > push.stand.y && at.y < push.stand.y + 0.5f) {
        out = steer(at, sight.velocity, push.stand, false);
        out.up = false;
        return true;
    }
    toCrate_ = true;
    out = steer(at, sight.velocity, steerPoint(sight, push.stand + Vec2{0.0f, 0.15f}, true), sight.onGround);
    toCrate_ = false;
    return true;
}

BotControls BotPlanner::plan(const BotSight& sight) {
    ++memory_.frames;
    if (!sight.playing) {
        memory_.stuckFrames = 0;
        return {};
    }
    BotControls pushing;
    if (pushCrate(sight, pushing)) {
        memory_.stuckFrames = 0;
        if (sight.hasWater && sight.pilot.y < sight.waterLine + WATER_CLEARANCE - 0.03f) pushing.up = true;
        return pushing;
    }
    bool found = false;
    const Vec2 goal = chooseGoal(sight, found);
    Vec2 to = steerPoint(sight, goal, found);
    // Getting no nearer for a long while: a detour across the view, then try again.
    const float d = distance(goal, sight.pilot);
    if (distance(goal, memory_.goal) > 0.6f) {
        memory_.bestDistance = d;
        memory_.stuckFrames = 0;
    }
    memory_.goal = goal;
    if (d < memory_.bestDistance - 0.05f) {
        memory_.bestDistance = d;
        memory_.stuckFrames = 0;
    } else if (++memory_.stuckFrames > 300) {
        memory_.stuckFrames = 0;
        memory_.bestDistance = d;
        memory_.detourFrames = 90;
        memory_.detourRight = !memory_.detourRight;
    }
    if (memory_.detourFrames > 0) {
        --memory_.detourFrames;
        // Across the view at its middle height: away from the ceiling and the floor alike.
        // It is flown round spikes, stars and enemies like any goal.
        const Vec2 middle = sight.view.centre();
        to = steerPoint(sight, {middle.x + (memory_.detourRight ? 1.5f : -1.5f), middle.y + 0.3f}, true);
    }
    BotControls out = steer(sight.pilot, sight.velocity, to, sight.onGround);
    // Never into the water.
    if (sight.hasWater && sight.pilot.y < sight.waterLine + WATER_CLEARANCE - 0.03f) out.up = true;
    return out;
}

}  // namespace zeplara
