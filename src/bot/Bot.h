#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bot/BotPlanner.h"
#include "platform/core/Handle.h"

namespace zeplara {

class Camera;
class CameraController;
class CanvasController;
class Component;
class Engine;
class GameObject;
class GameOverPlayerDead;
class EnemyController;
class BoxCollider;
class Body;
class BalloonController;
class BubbleController;
class CircleCollider;
class GameOverEnemiesKilled;
class WaterLiineController;

// One thing the bot does before a frame, in the terms of an input script.
struct BotAction {
    enum class Kind { Press, Release, Click } kind = Kind::Press;
    std::string control;  // "left", "right", "up" for presses and releases
    std::string path;     // the button's object path for clicks
};

// Reads what a player sees of a level into the planner's terms. What is in the level is sorted
// out every few frames (a player's eye is not faster); where each thing is, is read every frame.
class BotEyes final {
public:
    // Frames between two sortings of what is in the level.
    static constexpr int RESCAN_FRAMES = 10;

    // The sight of this frame; its storage is kept from frame to frame.
    const BotSight& look(Engine& engine);
    // The level's HUD and lives of the last sorting (null outside a level).
    CanvasController* hud() const;
    GameObject* pilotObject() const;

    // What one object is to the bot, found in one pass over its components.
    struct Parts {
        const EnemyController* foe = nullptr;
        const Component* spikes = nullptr;
        const Component* whiteStar = nullptr;
        const CircleCollider* circle = nullptr;
        const Component* crate = nullptr;
        const WaterLiineController* water = nullptr;
        const Component* destination = nullptr;
        const CameraController* camera = nullptr;
        const Component* pickup = nullptr;
        const BubbleController* bubble = nullptr;
        const BalloonController* balloon = nullptr;
        const GameOverEnemiesKilled* enemiesRule = nullptr;
        const Body* body = nullptr;
        bool balloonRule = false;
        bool hud = false;
        bool lives = false;
        bool mover = false;
        bool ui = false;
    };

private:
    enum class Kind { Solid, Foe, Spikes, WhiteStar, Crate, Water, Destination, Pickup, Bubble, FreeBalloon };
    struct Watched {
        Handle<GameObject> object;
        Kind kind = Kind::Solid;
        // The component that made it this kind, and its box where it has one; both live as long
        // as the object.
        const Component* component = nullptr;
        const BoxCollider* box = nullptr;
        const Body* body = nullptr;
        bool wanted = false;
        // A wall or platform that never moves keeps the box it had when sorted.
        bool still = false;
        BotRect stillBox;
    };
    // Where each white star was last seen, and at which step, to tell its speed.
    struct Seen {
        Vec2 position;
        unsigned long long step = 0;
        Vec2 velocity;
    };
    void sort(Engine& engine);
    struct Telling;
    void gather(Engine& engine);
    void walk(GameObject& root, std::vector<Telling>& out);
    Vec2 velocityOf(const GameObject& object, Vec2 position, unsigned long long step);

    int framesToSort_ = 0;
    std::vector<Watched> watched_;
    Handle<GameObject> hud_;
    Handle<GameObject> lives_;
    Handle<GameObject> camera_;
    bool enemiesRule_ = false;
    bool otherRule_ = false;
    bool viewScrolls_ = false;
    std::unordered_map<const GameObject*, Seen> seen_;
    std::vector<GameObject*> stack_;
    // The objects sorting does something with, by the roots of the scene in their order, each
    // root's in the order of a walk down its tree; good while the root's stamp stays as it was.
    struct Telling {
        GameObject* object = nullptr;
        Parts parts;
    };
    struct Tree {
        GameObject* root = nullptr;
        unsigned long long stamp = 0;
        std::vector<Telling> telling;
    };
    std::vector<Tree> trees_;
    std::vector<Tree> nextTrees_;
    std::vector<const Telling*> telling_;
    // The engine and its shape count when the trees were last brought up to date.
    const Engine* gatheredFrom_ = nullptr;
    unsigned long long gatheredShape_ = 0;
    struct FoeSeen {
        GameObject* object = nullptr;
        const EnemyController* foe = nullptr;
        const Body* body = nullptr;
    };
    std::vector<FoeSeen> foes_;
    BotSight sight_;
};

// Plays a level as a player would: every frame it looks, plans, and presses or releases the
// arrow controls, and closes a tip with its OK, the end panel with Next, the game over with Retry.
class Bot final {
public:
    // A player going for money rather than a win at any price: a lost level is left for the
    // level select (game over's Quit) instead of retried, and a play that runs past
    // `frames` frames is given up through the pause menu's Quit. 0 keeps trying for ever.
    void leaveLostLevels(int frames) {
        leaveLost_ = true;
        giveUpAfter_ = frames;
    }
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
    bool leaveLost_ = false;
    int giveUpAfter_ = 0;
    int framesInLevel_ = 0;
    // The level was left without a win (game over's or the pause menu's Quit).
    bool gaveUp_ = false;

public:
    bool gaveUp() const { return gaveUp_; }
};

}  // namespace zeplara
