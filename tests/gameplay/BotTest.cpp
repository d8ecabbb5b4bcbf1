// The bot: its planner's decisions on small made-up sights, and the bot at the controls of real
// scenes (seeds 1 to 5 each, from a first run), its recordings and the kept replays it made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "actors/BalloonController.h"
#include "actors/EnemyController.h"
#include "app/ClassWideState.h"
#include "GameplayFixture.h"
#include "app/GameRun.h"
#include "bot/Bot.h"
#include "bot/BotPlanner.h"
#include "objects/CrateController.h"
#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "level/GameOverBallonsCollected.h"
#include "objects/WaterLiineController.h"
#include "presentation/CameraController.h"
#include "support/RunBinary.h"
#include "support/TempFolder.h"

namespace zeplara {
namespace {

namespace fs = std::filesystem;

BotSight openSky(Vec2 pilot) {
    BotSight sight;
    sight.playing = true;
    sight.pilot = pilot;
    sight.balloons = 1;
    sight.view = {-3.6f, -2.0f, 3.6f, 2.0f};
    return sight;
}

BotFoe flyingFoe(Vec2 body) {
    BotFoe foe;
    foe.body = body;
    foe.balloons.push_back(body + Vec2{0.0f, 0.245f});
    return foe;
}

TEST(BotPlanner, ASegmentEntersABoxWhereItCrossesItsEdge) {
    const BotRect box{0.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_NEAR(segmentEnters({-1.0f, 0.5f}, {1.0f, 0.5f}, box), 0.5f, 1e-5f);
    EXPECT_EQ(segmentEnters({-1.0f, 2.0f}, {2.0f, 2.0f}, box), -1.0f);
    EXPECT_EQ(segmentEnters({0.5f, 0.5f}, {0.6f, 0.6f}, box), 0.0f) << "a start inside enters at once";
    EXPECT_EQ(segmentEnters({0.5f, -1.0f}, {0.5f, -0.5f}, box), -1.0f) << "stops short of it";
}

TEST(BotPlanner, ItAimsAboveABalloonAndFinishesABeatenEnemyFirst) {
    BotSight sight = openSky({0.0f, 0.0f});
    sight.foes.push_back(flyingFoe({1.0f, 0.0f}));
    bool found = false;
    const Vec2 goal = BotPlanner::chooseGoal(sight, found);
    ASSERT_TRUE(found);
    EXPECT_NEAR(goal.x, 1.0f, 1e-5f);
    EXPECT_GT(goal.y, 0.245f) << "the body comes onto the balloon from above";

    BotFoe beaten;
    beaten.body = {-1.3f, -1.0f};
    beaten.defenceless = true;
    sight.foes.push_back(beaten);
    const Vec2 finish = BotPlanner::chooseGoal(sight, found);
    EXPECT_NEAR(finish.x, -1.3f, 0.15f) << "a fallen enemy gets its balloons back unless it is finished";
    EXPECT_GT(finish.x, -1.3f) << "one lying still is brushed from the pilot's side (it may lie against spikes)";

    sight.foes[0].wanted = false;
    sight.foes[1].wanted = false;
    sight.pickups.push_back({2.0f, 1.0f});
    const Vec2 star = BotPlanner::chooseGoal(sight, found);
    EXPECT_NEAR(star.x, 2.0f, 1e-5f) << "enemies the level does not ask for are left alone";
}

TEST(BotPlanner, ItNeverFliesUpIntoAnEnemyFromBelow) {
    // The enemy hangs right above: the pilot's balloon would meet its body.
    BotSight sight = openSky({0.0f, -1.0f});
    sight.foes.push_back(flyingFoe({0.05f, -0.6f}));
    const BotControls controls = BotPlanner().plan(sight);
    EXPECT_FALSE(controls.up);
    EXPECT_TRUE(controls.left) << "it gets out from under the enemy sideways";
}

TEST(BotPlanner, ItGoesRoundAPlatformRatherThanIntoIt) {
    // A platform right above, the target over it: out to a side first, then up.
    BotSight sight = openSky({0.3f, -1.0f});
    sight.solids.push_back({-1.0f, 0.0f, 1.0f, 0.16f});
    sight.pickups.push_back({0.3f, 1.2f});
    BotPlanner planner;
    const Vec2 to = planner.steerPoint(sight);
    EXPECT_GT(to.x, 1.0f) << "the nearer edge is the right one";
    EXPECT_FALSE(planner.plan(sight).left);
}

TEST(BotPlanner, ItKeepsOutOfSpikesStarsAndWater) {
    BotSight sight = openSky({0.0f, 0.0f});
    sight.velocity = {0.0f, -0.4f};
    sight.spikes.push_back({-0.25f, -0.45f, 0.25f, -0.3f});
    BotPlanner planner;
    EXPECT_TRUE(planner.plan(sight).up) << "sinking onto spikes";

    BotSight starry = openSky({0.0f, 0.0f});
    starry.threats.push_back({{0.0f, 0.5f}, {0.0f, -0.5f}, 0.08f});
    EXPECT_FALSE(BotPlanner().plan(starry).up) << "a white star coming down from above";

    BotSight wet = openSky({0.0f, -1.0f});
    wet.hasWater = true;
    wet.waterLine = -1.1f;
    wet.pickups.push_back({0.0f, -1.5f});
    EXPECT_TRUE(BotPlanner().plan(wet).up) << "whatever lies below the water line";
}

// A ledge (top at 0.6) ending at x = 0, with a crate resting on a lift just past its end; what
// lies below decides whether the crate is worth pushing off, and which way.
TEST(BotPlanner, ItPushesALiftsCrateOffOnlyOntoWhatWaitsBelow) {
    const BotRect ledge{-2.0f, 0.44f, 0.0f, 0.6f};
    const BotRect crate{0.04f, 0.6f, 0.28f, 0.84f};
    struct Case {
        const char* what;
        Vec2 foe;
        Vec2 foeVelocity;
        bool balloonInstead;  // a free balloon at `foe` rather than an enemy
        bool wallBeyond;      // a wall just past the crate on the foe's side
        bool shortLedge;  // the ledge stops a pilot's length short of the crate
        bool pushed;
        float direction;
    };
    const Case cases[] = {
        {"a sleeping enemy on a perch below, off the lift's far end", {0.5f, -0.5f}, {}, false, false, false, true, 1.0f},
        {"the same enemy awake and flying past", {0.5f, -0.5f}, {0.6f, 0.0f}, false, false, false, false, 0.0f},
        {"an enemy right under the crate (it would land on the lift's post)", {0.16f, -0.5f}, {}, false, false, false, false, 0.0f},
        {"an enemy at the crate's own height", {0.5f, 0.7f}, {}, false, false, false, false, 0.0f},
        {"an explosive balloon rising below", {0.55f, -0.8f}, {}, true, false, false, true, 1.0f},
        {"a wall the crate would slide into", {0.5f, -0.5f}, {}, false, true, false, false, 0.0f},
        {"the ledge stops short: nowhere to stand behind the crate", {0.5f, -0.5f}, {}, false, false, true, false, 0.0f},
        {"an enemy below on the ledge's side: nowhere to stand beyond it", {-0.35f, -0.5f}, {}, false, false, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotSight sight = openSky({-1.5f, 1.2f});
        sight.solids.push_back(c.shortLedge ? BotRect{-2.0f, 0.44f, -0.9f, 0.6f} : ledge);
        sight.solids.push_back(crate);
        sight.crates.push_back(crate);
        sight.liftCrates.push_back(crate);
        if (c.wallBeyond) sight.solids.push_back({0.3f, -2.0f, 0.5f, 2.0f});
        if (c.balloonInstead) {
            sight.freeBalloons.push_back(c.foe);
        } else {
            BotFoe foe = flyingFoe(c.foe);
            foe.velocity = c.foeVelocity;
            sight.foes.push_back(foe);
        }
        const BotCratePush push = BotPlanner::cratePush(sight);
        ASSERT_EQ(push.found, c.pushed);
        if (!push.found) continue;
        EXPECT_EQ(push.direction, c.direction);
        EXPECT_LT(push.stand.x, crate.minX) << "it stands on the ledge behind the crate";
        EXPECT_GT(push.stand.x, ledge.minX);
        EXPECT_NEAR(push.stand.y, ledge.maxY + 0.12f, 0.02f) << "at a standing pilot's height";
    }
}

// Standing on the ledge behind the crate it runs into it without rising; over the place to stand
// it lets go and lands; a crate that went is left for the usual plan.
TEST(BotPlanner, ItLandsBehindTheCrateAndRunsIntoIt) {
    BotSight sight = openSky({-0.4f, 0.72f});
    const BotRect crate{0.04f, 0.6f, 0.28f, 0.84f};
    sight.solids = {{-2.0f, 0.44f, 0.0f, 0.6f}, crate};
    sight.crates = {crate};
    sight.liftCrates = {crate};
    BotFoe sleeper = flyingFoe({0.5f, -0.5f});
    sight.foes.push_back(sleeper);
    const Vec2 stand = BotPlanner::cratePush(sight).stand;

    BotPlanner planner;
    BotSight landing = sight;
    landing.pilot = stand + Vec2{0.0f, 0.3f};
    const BotControls drop = planner.plan(landing);
    EXPECT_FALSE(drop.up) << "over the place to stand it comes down";

    sight.pilot = stand;
    sight.onGround = true;
    const BotControls run = planner.plan(sight);
    EXPECT_TRUE(run.right);
    EXPECT_FALSE(run.up);
    EXPECT_TRUE(planner.plan(sight).right) << "and keeps running while the crate rests";

    BotSight gone = sight;
    gone.crates.clear();
    gone.liftCrates.clear();
    gone.solids.pop_back();
    gone.threats.push_back({{0.5f, 0.2f}, {0.3f, -3.0f}, 0.15f});
    EXPECT_EQ(planner.memory().pushFrames > 0, true);
    planner.plan(gone);
    EXPECT_EQ(planner.memory().pushFrames, 0) << "once it falls the push is over";
}

TEST(BotPlanner, ADeadOrFrozenPilotHoldsNothing) {
    BotSight sight = openSky({0.0f, 0.0f});
    sight.pickups.push_back({2.0f, 1.0f});
    sight.playing = false;
    EXPECT_EQ(BotPlanner().plan(sight), BotControls{});
}

// What the bot reads of a scene, as text, in its order (the order breaks the planner's ties).
std::string told(const BotSight& sight) {
    std::string out;
    char line[160];
    const auto box = [&](const char* what, const BotRect& r) {
        std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f %.3f\n", what, r.minX, r.minY, r.maxX, r.maxY);
        out += line;
    };
    const auto point = [&](const char* what, Vec2 p) {
        std::snprintf(line, sizeof line, "%s %.3f %.3f\n", what, p.x, p.y);
        out += line;
    };
    for (const BotRect& r : sight.solids) box("solid", r);
    for (const BotRect& r : sight.spikes) box("spikes", r);
    for (const BotRect& r : sight.crates) box("crate", r);
    for (const BotRect& r : sight.liftCrates) box("lift crate", r);
    for (Vec2 p : sight.pickups) point("pickup", p);
    for (Vec2 p : sight.freeBalloons) point("free balloon", p);
    for (const BotThreat& t : sight.threats) point("threat", t.centre);
    for (const BotFoe& foe : sight.foes) {
        point(foe.wanted ? "wanted foe" : "foe", foe.body);
        for (Vec2 p : foe.balloons) point(" its balloon", p);
    }
    if (sight.hasWater) point("water line", {0.0f, sight.waterLine});
    if (sight.hasDestination) box("destination", sight.destination);
    return out;
}

class BotEyesKept : public testing::GameplayFixture {};

// The bot keeps what it found in the scene from look to look: after each change to the scene's
// tree, eyes that have been looking all along see what eyes opened on it just now see.
TEST_F(BotEyesKept, EyesLookingAllAlongSeeWhatFreshEyesSeeAfterEachChangeToTheScene) {
    engine->time().setTimeScale(0.0f);  // nothing moves: only the changes tell the sights apart
    GameObject& holder = engine->createObject("Holder");
    GameObject& crate = place("Crate", {1.0f, -1.2f, 0.0f}, holder);
    spawnEnemy("EnemyNormal", {-1.0f, -1.2f, 0.0f});
    spawn("Spikes", {2.5f, -1.4f, 0.0f});
    place("Gem", {0.0f, 1.0f, 0.0f}, holder);
    GameObject& block = addBlock("Block", "Untagged", "Default", {-2.5f, -1.0f}, {0.5f, 0.5f});
    frame();
    BotEyes kept;
    const auto keptLook = [&] {
        std::string out;
        // One sorting of what is in the scene falls within any RESCAN_FRAMES looks.
        for (int i = 0; i < BotEyes::RESCAN_FRAMES; ++i) out = told(kept.look(*engine));
        return out;
    };
    const auto freshLook = [&] { return told(BotEyes().look(*engine)); };
    ASSERT_EQ(keptLook(), freshLook());
    GameObject* ledge = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a ledge made under a root",
         [&] {
             ledge = &engine->createObject("Ledge", &holder);
             ledge->setTag(Tag::Ground);
             ledge->setLocalPosition({-2.0f, 0.5f, 0.0f});
             ledge->addComponent<BoxCollider>().setSize({1.0f, 0.2f});
         }},
        {"a block given the ground's tag", [&] { block.setTag(Tag::Ground); }},
        {"a wall moved under another root", [&] { engine->findObject("WallRight")->setParent(engine->findObject("Ceiling")); }},
        {"the floor's box destroyed", [&] { engine->destroy(*engine->findObject("Floor")->getComponent<BoxCollider>()); }},
        {"an enemy come", [&] { spawnEnemy("EnemyNormal", {0.5f, 1.0f, 0.0f}, true); }},
        {"the crate gone", [&] { engine->destroy(crate); }},
        {"the ledge made a root", [&] { ledge->setParent(nullptr); }},
        {"a root made a layout of the screen", [&] { engine->findObject("Ceiling")->addComponent<RectTransform>(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::string before = freshLook();
        change.apply();
        frame();  // destroys go through at its end
        const std::string now = freshLook();
        EXPECT_NE(now, before) << "a change the bot does not see tells nothing";
        EXPECT_EQ(keptLook(), now);
    }
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct TempFile {
    fs::path path;
    explicit TempFile(const std::string& name)
        : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".txt")) {}
    ~TempFile() {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
};

// The budget a player would accept for a Combat or Trick level: three minutes of game time.
constexpr int THREE_MINUTES = 9000;
// A Trip's budget beyond the time its course takes to scroll by: twenty seconds.
constexpr int TRIP_GRACE = 1000;

// How a level's time to win is measured.
enum class Limit {
    threeMinutes,  // Combat, Trick, the tutorial and the labs
    scrollingView, // a Trip across: the view's scroll from the start to the destination
    risingWater,   // a Trip up: the water's climb to its top
    ownClock,      // the Bonus level: its own rule's clock, from its tip closed to its Next
};

// What each scene asks of the bot: the levels and the tutorial are won; the two labs without a
// rule to win (hazards, weapons) are flown through for three minutes without a life lost.
struct SceneCase {
    const char* scene;
    bool winnable;
    Limit limit = Limit::threeMinutes;
};

nlohmann::json loadJson(const fs::path& path) {
    const nlohmann::json out = nlohmann::json::parse(readFile(path), nullptr, false);
    EXPECT_FALSE(out.is_discarded()) << path;
    return out;
}

// The scene object that carries a component of `type` (searched through the children too).
const nlohmann::json* objectWith(const nlohmann::json& objects, const std::string& type, const std::string& name = {}) {
    for (const nlohmann::json& object : objects) {
        if (!name.empty() && object.value("name", "") == name) return &object;
        if (name.empty()) {
            for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
                if (component.value("type", "") == type) return &object;
            }
            if (object.value("template", "") == type) return &object;
        }
        if (object.contains("children")) {
            if (const nlohmann::json* found = objectWith(object["children"], type, name)) return found;
        }
    }
    return nullptr;
}

// A component's field as the scene sets it: on the object, or else in its template; `fallback`
// (the component's own default) when neither does.
template <typename T>
T fieldOf(const nlohmann::json& object, const std::string& type, const std::string& field, T fallback) {
    const nlohmann::json set = object.value("set", nlohmann::json::object());
    if (set.contains(type + "." + field)) return set[type + "." + field].get<T>();
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
        if (component.value("type", "") == type && component.contains(field)) return component[field].get<T>();
    }
    if (object.contains("template")) {
        const nlohmann::json made = loadJson(fs::path(ZEPLARA_SOURCE_DIR) / "content" / "templates" /
                                             (object["template"].get<std::string>() + ".json"));
        if (made.contains("object")) return fieldOf(made["object"], type, field, fallback);
    }
    return fallback;
}

// The frames the bot may take on a scene, worked out from the scene's own values.
int framesAllowed(const SceneCase& c) {
    if (c.limit == Limit::threeMinutes) return THREE_MINUTES;
    const nlohmann::json scene = loadJson(fs::path(ZEPLARA_SOURCE_DIR) / "content" / "scenes" / (std::string(c.scene) + ".json"));
    const nlohmann::json& objects = scene["objects"];
    if (c.limit == Limit::scrollingView) {
        const nlohmann::json* camera = objectWith(objects, "CameraController");
        const nlohmann::json* destination = objectWith(objects, "", "Destination");
        if (!camera || !destination) {
            ADD_FAILURE() << c.scene << " has no scrolling camera or no destination";
            return 0;
        }
        const CameraController defaults;
        const float speed = fieldOf(*camera, "CameraController", "movementSpeed", defaults.movementSpeed);
        const int delay = fieldOf(*camera, "CameraController", "timeCounter", defaults.timeCounter);
        const float course = (*destination)["position"][0].get<float>() - (*camera)["position"][0].get<float>();
        return delay + static_cast<int>(std::ceil(course / speed)) + TRIP_GRACE;
    }
    if (c.limit == Limit::risingWater) {
        const nlohmann::json* water = objectWith(objects, "RisingWater");
        if (!water) {
            ADD_FAILURE() << c.scene << " has no rising water";
            return 0;
        }
        int steps = fieldOf(*water, "WaterLiineController", "timeCounter", WaterLiineController::START_DELAY);
        // Step by step as the water climbs, fast and slow by bands, up to its top.
        for (float y = (*water)["position"][1].get<float>(); WaterLiineController::riseAt(y) > 0.0f; ++steps) {
            y += WaterLiineController::riseAt(y);
        }
        return steps + TRIP_GRACE;
    }
    const nlohmann::json* rule = objectWith(objects, "GameOverBallonsCollected");
    if (!rule) {
        ADD_FAILURE() << c.scene << " has no clock of its own";
        return 0;
    }
    return fieldOf(*rule, "GameOverBallonsCollected", "timeCounter", GameOverBallonsCollected().timeCounter);
}

// The frame of the first "N click PATH" line of a script, or -1.
int clickFrame(const std::string& script, const std::string& path) {
    const size_t at = script.find(" click " + path);
    if (at == std::string::npos) return -1;
    const size_t line = script.rfind('\n', at);
    return std::stoi(script.substr(line == std::string::npos ? 0 : line + 1, at));
}

class BotPlays : public ::testing::TestWithParam<SceneCase> {};

TEST_P(BotPlays, SeedsOneToFiveFromAFirstRunOnNormal) {
    const SceneCase& c = GetParam();
    const int allowed = framesAllowed(c);
    ASSERT_GT(allowed, 0);
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(std::string(c.scene) + " seed " + std::to_string(seed));
        TempFile record(std::string("bot-") + c.scene + "-" + std::to_string(seed));
        const std::string out = testing::runBinary("--headless --bot --scene " + std::string(c.scene) + " --seed " +
                                                   std::to_string(seed) + " --steps " + std::to_string(THREE_MINUTES) +
                                                   " --record " + record.path.string());
        const nlohmann::json summary = nlohmann::json::parse(out, nullptr, false);
        ASSERT_FALSE(summary.is_discarded()) << out;
        ASSERT_FALSE(summary.contains("error")) << summary["error"];
        EXPECT_EQ(summary["state"]["gameDifficulty"], 1) << "played on the normal difficulty";
        EXPECT_TRUE(summary["state"]["upgrades"].empty()) << "with no upgrades";
        const std::string script = readFile(record.path);
        if (c.winnable) {
            EXPECT_EQ(summary["scene"], "SelectLevel") << "the bot leaves only a won level, by its Next button";
            const int next = clickFrame(script, "LevelController/HUD/EndGamePanel/NextButton");
            ASSERT_GE(next, 0) << "never left by its Next button";
            // The Bonus level's clock starts once its tip is read; it cannot be beaten sooner.
            const int start = c.limit == Limit::ownClock
                                  ? std::max(0, clickFrame(script, "LevelController/HUD/HintPanel/OkButton"))
                                  : 0;
            EXPECT_LE(next - start, allowed) << "not won within its " << allowed << " frames";
        } else {
            EXPECT_EQ(summary["frames"], THREE_MINUTES);
            EXPECT_EQ(summary["lives"], 2) << "a life was lost";
            EXPECT_FALSE(summary["player"].is_null());
            EXPECT_FALSE(summary["player"]["dead"].get<bool>());
            EXPECT_EQ(summary["enemiesLeft"], 0) << "enemies left unbeaten";
        }
    }
}

#ifdef ZEPLARA_SANITIZED
INSTANTIATE_TEST_SUITE_P(Scenes, BotPlays, ::testing::Values(SceneCase{"Level_1", true}),
                         [](const auto& param) { return std::string(param.param.scene); });
#else
INSTANTIATE_TEST_SUITE_P(Scenes, BotPlays,
                         ::testing::Values(SceneCase{"Level_1", true}, SceneCase{"Level_2", true}, SceneCase{"Level_3", true},
                                           SceneCase{"Level_4", true}, SceneCase{"Level_5", true}, SceneCase{"Level_6", true},
                                           SceneCase{"Level_7", true}, SceneCase{"Level_8", true, Limit::scrollingView}, SceneCase{"Level_9", true},
                                           SceneCase{"Level_10", true}, SceneCase{"Level_11", true, Limit::risingWater}, SceneCase{"Level_12", true},
                                           SceneCase{"Level_13", true, Limit::ownClock}, SceneCase{"Level_14", true}, SceneCase{"Level_15", true},
                                           SceneCase{"Tutorial", true},
                                           SceneCase{"Lab_Crates", true}, SceneCase{"Lab_Water", true},
                                           SceneCase{"Lab_Hazards", false}, SceneCase{"Lab_Weapons", false}),
                         [](const auto& param) { return std::string(param.param.scene); });
#endif

// What crates did in one of the bot's plays: enemies gone whole in one step (a balloon still up,
// so no pilot finished them) with a crate flying by, and free balloons gone with a crate flying
// into them (their blast throws it on).
struct CrateUse {
    bool won = false;
    int crushed = 0;
    int balloonsHit = 0;
};

CrateUse playWatchingCrates(const std::string& scene, int seed) {
    resetClassWideState();
    const testing::TempFolder data("bot-crates");
    CrateUse use;
    {
        RunOptions run;
        run.scene = scene;
        run.seed = static_cast<uint64_t>(seed);
        run.steps = THREE_MINUTES;
        run.bot = true;
        run.dataDir = data.string();
        run.contentDir = ZEPLARA_CONTENT_DIR;
        GameRun runner(run);
        EXPECT_TRUE(runner.start()) << runner.error();
        struct Watched {
            Handle<GameObject> object;
            Vec2 at;
            bool enemyWithBalloon = false;
        };
        struct Flying {
            Vec2 at;
            float speed = 0.0f;
        };
        std::vector<Watched> watched;
        std::vector<Flying> crates;
        const auto crateBy = [&](Vec2 at, float reach) {
            for (const Flying& crate : crates) {
                if (crate.speed > 1.0f && std::hypot(crate.at.x - at.x, crate.at.y - at.y) < reach) return true;
            }
            return false;
        };
        for (int frame = 0; frame < THREE_MINUTES && runner.engine().activeSceneName() == scene; ++frame) {
            if (!runner.frame()) {
                ADD_FAILURE() << runner.error();
                break;
            }
            for (const Watched& w : watched) {
                const GameObject* object = w.object.get();
                if (object && !object->destroyed()) continue;
                if (w.enemyWithBalloon) use.crushed += crateBy(w.at, 0.6f) ? 1 : 0;
                else use.balloonsHit += crateBy(w.at, 0.5f) ? 1 : 0;
            }
            watched.clear();
            crates.clear();
            for (GameObject* object : runner.engine().allObjects()) {
                if (object->destroyed() || object->isTemplate()) continue;
                const Vec2 at{object->position().x, object->position().y};
                if (const auto* enemy = object->getComponent<EnemyController>()) {
                    const bool balloonUp = enemy->balloon && enemy->balloon->activeInTree();
                    watched.push_back({object->handle(), at, balloonUp});
                } else if (object->getComponent<BalloonController>()) {
                    watched.push_back({object->handle(), at, false});
                } else if (object->getComponent<CrateController>()) {
                    const Body* body = object->getComponent<Body>();
                    crates.push_back({at, body ? body->velocity().length() : 0.0f});
                }
            }
        }
        use.won = runner.engine().activeSceneName() == "SelectLevel";
    }
    resetClassWideState();
    return use;
}

// The two levels about crates are played with them: on the lifts' level the bot pushes a crate off
// onto a sleeping enemy, on the pumps' level it drops them into the explosive balloons or onto
// enemies, on most seeds.
TEST(BotCrates, TheBotWinsTheCrateLevelsWithCrates) {
    struct Case {
        const char* scene;
        bool balloonsCount;  // a crate into a free balloon counts as using the trick
        int seedsAtLeast;
    };
#ifdef ZEPLARA_SANITIZED
    const Case cases[] = {{"Level_3", false, 1}};
    const int seeds = 1;
#else
    const Case cases[] = {{"Level_3", false, 3}, {"Level_5", true, 3}};
    const int seeds = 5;
#endif
    for (const Case& c : cases) {
        int used = 0;
        std::string tally;
        for (int seed = 1; seed <= seeds; ++seed) {
            const CrateUse use = playWatchingCrates(c.scene, seed);
            EXPECT_TRUE(use.won) << c.scene << " seed " << seed;
            used += use.crushed > 0 || (c.balloonsCount && use.balloonsHit > 0) ? 1 : 0;
            tally += " seed " + std::to_string(seed) + ": " + std::to_string(use.crushed) + " crushed, " +
                     std::to_string(use.balloonsHit) + " balloons hit;";
        }
        EXPECT_GE(used, c.seedsAtLeast) << c.scene << tally;
    }
}

TEST(BotRecording, ClosesTheTipsAndReplaysToTheSameSummaryByteForByte) {
    TempFile record("bot-record");
    const std::string played =
        testing::runBinary("--headless --bot --scene Level_1 --seed 2 --steps 9000 --record " + record.path.string());
    const std::string script = readFile(record.path);
    EXPECT_NE(script.find("#@ seed 2"), std::string::npos);
    EXPECT_NE(script.find("#@ difficulty 1"), std::string::npos);
    EXPECT_NE(script.find("#@ upgrades none"), std::string::npos);
    EXPECT_NE(script.find("click LevelController/HUD/HintPanel/OkButton"), std::string::npos)
        << "Level_1's tips are closed with their OK";
    // The header alone carries the scene, seed and length: nothing else is given.
    const std::string replayed = testing::runBinary("--headless --input " + record.path.string());
    EXPECT_EQ(played, replayed);
}

TEST(BotRecording, TheBotAndAScriptCannotShareTheControls) {
    TempFile script("bot-and-input");
    { std::ofstream(script.path) << "1 press up\n"; }
    const std::string command = std::string(ZEPLARA_BINARY) + " --headless --bot --input " + script.path.string() +
                                " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const int recordAlone = std::system((std::string(ZEPLARA_BINARY) + " --headless --record x.txt > /dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(recordAlone), 2) << "--record without --bot";
}

TEST(BotRecording, ADamagedHeaderIsNamedWithItsFile) {
    TempFile script("bad-header");
    { std::ofstream(script.path) << "#@ seed minus-one\n1 press up\n"; }
    const std::string command = std::string(ZEPLARA_BINARY) + " --headless --input " + script.path.string() + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[1024];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find(script.path.string()), std::string::npos) << output;
    EXPECT_NE(output.find("'seed'"), std::string::npos) << output;
}

// The value of a "#@ NAME VALUE" line of a replay, or empty.
std::string headerValue(const std::string& script, const std::string& name) {
    std::istringstream lines(script);
    std::string line;
    const std::string prefix = "#@ " + name + " ";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    return {};
}

TEST(KeptReplays, EachPlaysBackToItsWinWithTheSameStarsAndMoney) {
    const fs::path folder = fs::path(ZEPLARA_SOURCE_DIR) / "tests" / "replays";
    int replays = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
#ifdef ZEPLARA_SANITIZED
        if (entry.path().stem() != "Level_1") continue;
#endif
        ++replays;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::string script = readFile(entry.path());
        const std::string advice = " -- a replay that stops winning after a change is recorded again by the bot with "
                                   "scripts/record-replays.sh, never edited by hand";
        const std::string scene = headerValue(script, "scene");
        ASSERT_FALSE(headerValue(script, "won-money").empty()) << "not a recorded win" << advice;
        const nlohmann::json summary =
            nlohmann::json::parse(testing::runBinary("--headless --input " + entry.path().string()), nullptr, false);
        ASSERT_FALSE(summary.is_discarded()) << advice;
        ASSERT_FALSE(summary.contains("error")) << summary["error"] << advice;
        EXPECT_EQ(summary["scene"], "SelectLevel") << "the replay no longer wins " << scene << advice;
        EXPECT_EQ(std::to_string(summary["state"]["money"].get<int>()), headerValue(script, "won-money")) << advice;
        const std::string level = "Level_";
        if (scene.rfind(level, 0) == 0) {
            const int index = std::stoi(scene.substr(level.size())) - 1;
            EXPECT_EQ(std::to_string(summary["state"]["levels"][index]["stars"].get<int>()),
                      headerValue(script, "won-stars"))
                << advice;
        }
    }
    EXPECT_GT(replays, 0) << "no replays in " << folder;
}

}  // namespace
}  // namespace zeplara
