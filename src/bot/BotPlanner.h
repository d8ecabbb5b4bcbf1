#pragma once

#include <vector>

#include "platform/base/Math.h"

namespace zeplara {

// An axis-aligned box in world units.
struct BotRect {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    // What getting out of it costs by way: sideways, up, down (sinking under an enemy is slow
    // and lets it follow).
    float upCost = 1.6f;
    float downCost = 1.3f;
    // Touching it costs a balloon (not so a wall or a platform, which only stop the pilot).
    bool hurts = false;

    bool contains(Vec2 p) const { return p.x > minX && p.x < maxX && p.y > minY && p.y < maxY; }
    Vec2 centre() const { return {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f}; }
    BotRect grown(float left, float down, float right, float up) const {
        BotRect out = *this;
        out.minX -= left;
        out.minY -= down;
        out.maxX += right;
        out.maxY += up;
        return out;
    }
};

// An enemy as the bot sees it: where its body is, how it moves, and its balloons still up.
struct BotFoe {
    Vec2 body;
    Vec2 velocity;
    std::vector<Vec2> balloons;
    // No balloon holds it up any more: one touch of the pilot's body finishes it.
    bool defenceless = false;
    // The level is won by beating it (in other levels it is only in the way).
    bool wanted = true;
};

// Something that moves and must not be touched (a white star, a falling crate).
struct BotThreat {
    Vec2 centre;
    Vec2 velocity;
    float radius = 0.1f;
};

// What the bot reads of the level in one frame: only what a player sees on the screen.
struct BotSight {
    bool playing = false;  // a living pilot answers the controls
    Vec2 pilot;
    Vec2 velocity;
    int balloons = 0;
    bool onGround = false;
    std::vector<BotFoe> foes;
    std::vector<Vec2> pickups;   // stars, gems, bubbles and free balloons worth catching
    std::vector<BotRect> solids; // ground, walls, platforms, movers, resting crates
    std::vector<BotRect> crates; // the resting crates again, to follow one being pushed
    // Those still on the lift that brought them: set beside a ledge to be pushed off onto what is below.
    std::vector<BotRect> liftCrates;
    std::vector<Vec2> freeBalloons; // every free balloon, worth catching or not: a crate falling on one is blown on
    std::vector<BotRect> spikes;
    std::vector<BotThreat> threats;
    bool hasWater = false;
    float waterLine = 0.0f;
    bool hasDestination = false;
    BotRect destination;
    BotRect view;
    bool viewScrolls = false;  // the view moves on by itself: stay inside it
};

struct BotControls {
    bool left = false;
    bool right = false;
    bool up = false;
    bool operator==(const BotControls&) const = default;
};

// What the planner keeps from frame to frame.
struct BotMemory {
    int frames = 0;
    // The goal being flown to, and how long it has been the goal without getting nearer.
    Vec2 goal;
    float bestDistance = 1e9f;
    int stuckFrames = 0;
    // While set, the planner flies a detour (up and across) to get unstuck.
    int detourFrames = 0;
    bool detourRight = false;
    // Frames spent on crates: past a budget the enemies are gone for directly.
    int crateFrames = 0;
    // Frames left of a push under way, and the crate's centre when it began.
    int pushFrames = 0;
    Vec2 pushed;
    float pushDirection = 0.0f;
};

// A resting crate to push off its ledge onto an enemy, or a free balloon that will blow it on,
// below: the pilot stands on the ledge at `stand` and runs into it towards `direction` (+1 right,
// -1 left).
struct BotCratePush {
    bool found = false;
    BotRect crate;
    float direction = 0.0f;
    Vec2 stand;
};

// The planner: from one frame's sight, the controls to hold. No simulation of the world, only
// straight-line guesses of where things fly over the next fraction of a second.
class BotPlanner final {
public:
    // The pilot's body must keep this far above the water line.
    static constexpr float WATER_CLEARANCE = 0.2f;
    // How far ahead moving things are guessed, in seconds.
    static constexpr float LOOKAHEAD = 0.35f;
    // How long crates are tried in one level before the enemies are gone for directly.
    static constexpr int CRATE_BUDGET = 1500;

    BotControls plan(const BotSight& sight);
    const BotMemory& memory() const { return memory_; }

    // The point the pilot's body flies to next (a target, or a waypoint round an obstacle).
    Vec2 steerPoint(const BotSight& sight);
    // The goal before obstacles are looked at: the foe, pickup or destination to reach.
    static Vec2 chooseGoal(const BotSight& sight, bool& found);
    // The nearest resting crate that, pushed off the ledge it stands level with, falls on a wanted
    // enemy or a free balloon below, with nothing in between.
    static BotCratePush cratePush(const BotSight& sight);
    // The boxes the pilot's body must stay out of: grown by the pilot's own size and its balloon.
    static std::vector<BotRect> forbidden(const BotSight& sight);
    static void forbidden(const BotSight& sight, std::vector<BotRect>& out);
    // The same with the berth kept from spikes, beyond the pilot's own size.
    static void forbidden(const BotSight& sight, std::vector<BotRect>& out, float spikeBerth);
    // The controls that bring the body from `at` moving at `velocity` to `to`.
    static BotControls steer(Vec2 at, Vec2 velocity, Vec2 to, bool onGround);

private:
    Vec2 steerPoint(const BotSight& sight, Vec2 goal, bool found);
    // The controls for a crate push, or false when none is worth it now.
    bool pushCrate(const BotSight& sight, BotControls& out);

    BotMemory memory_;
    // Set while flying to a crate's side: a way out under a ledge takes the end that is open.
    bool toCrate_ = false;
    // Kept from frame to frame so that planning allocates nothing once warmed up.
    std::vector<BotRect> rects_;
};

// Where the segment from `a` to `b` first enters `r`, as a share of the way (0..1); negative
// when it does not.
float segmentEnters(Vec2 a, Vec2 b, const BotRect& r);

}  // namespace zeplara
