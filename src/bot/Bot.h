#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "bot/BotPlanner.h"

namespace zeplara {

class Engine;
class GameObject;

// One thing the bot does before a frame, in the terms of an input script.
struct BotAction {
    enum class Kind { Press, Release, Click } kind = Kind::Press;
    std::string control;  // "left", "right", "up" for presses and releases
    std::string path;     // the button's object path for clicks
};

// Reads what a player sees of a level into the planner's terms.
class BotEyes final {
public:
    BotSight look(Engine& engine);

private:
    // Where each moving threat was last seen, and at which step, to tell its speed.
    struct Seen {
        Vec2 position;
        unsigned long long step = 0;
        Vec2 velocity;
    };
    Vec2 velocityOf(const GameObject& object, Vec2 position, unsigned long long step);
    std::unordered_map<const GameObject*, Seen> seen_;
};

// Plays a level as a player would: every frame it looks, plans, and presses or releases the
// arrow controls, and closes a tip with its OK, the end panel with Next, the game over with Retry.
class Bot final {
public:
    std::vector<BotAction> act(Engine& engine);
    // The end panel was closed with Next: the level is won and left.
    bool finished() const { return finished_; }
    // Frames seen with the end panel open (0 until the level is won).
    bool won() const { return won_; }

private:
    void hold(const BotControls& wanted, const BotControls& player, std::vector<BotAction>& out);
    void releaseAll(std::vector<BotAction>& out);

    BotEyes eyes_;
    BotPlanner planner_;
    std::string scene_;
    // The keys the bot holds down, and frames to wait before a held key may be pressed afresh.
    std::array<bool, 3> held_{};
    std::array<int, 3> repressWait_{};
    bool finished_ = false;
    bool won_ = false;
};

}  // namespace zeplara
