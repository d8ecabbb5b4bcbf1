/*
 * Feeds damaged, oversized and hostile input to the content loader, the running physics, the text
 * helpers, the settings reader and the built program, and checks how it is turned away. Most tests
 * walk a table of cases whose name is printed on failure, so one loop body serves all its rows.
 * The in-process tests write a content folder through TestContent, start an engine on it, then
 * read lastError() or the captured log. That log is shared by the whole process, so tests drain it
 * before the step they judge. The later program tests start the binary through a shell and judge
 * its exit code and output.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <functional>

#include "TestContent.h"
#include "app/GameRun.h"
#include "platform/base/JsonFile.h"
#include "platform/base/Text.h"
#include "platform/core/Body.h"
#include "platform/core/Collider.h"
#include "platform/core/ConstantForce.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/services/DeploymentSettings.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

// `depth` arrays inside each other around `inner`, as text (a json value that deep could not
// even be built and destroyed safely).
std::string nestedArrays(int depth, const std::string& inner = "1") {
    // The brackets balance, so a depth of 2 gives [[1]]. The text is valid JSON and its depth is
    // the one thing wrong with it.
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// A scene whose one object nests `depth` children deep, as text.
std::string nestedChildrenScene(int depth) {
    // A depth of 1 gives one object with an empty children list. Each further step opens an object
    // and an array, so the JSON nests two levels for each scene object.
    std::string text = R"({"version": 1, "objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// The component goes in as raw text, not as a json value, so numbers such as 1e999, which a double
// cannot hold, reach the file as written.
std::string sceneWithComponent(const std::string& componentText) {
    return R"({"version": 1, "objects": [{"name": "Obj", "components": [)" + componentText + "]}]}";
}

// validUtf8 changes text only where bytes are invalid, so text that comes back equal was valid
// already.
bool isValidUtf8(const std::string& text) { return validUtf8(text) == text; }

// An integer field for content to overflow.
class Counted final : public Component {
    ZEPLARA_COMPONENT(Counted)
public:
    // Must stay an int: 99999999999 is past the 32-bit maximum of 2147483647 but fits the parser's
    // 64-bit integers, so the refusal has to come from reading this field and not from parsing.
    int count = 0;
    void describe(Fields& fields) override { fields.add("count", count); }
};

TEST(ContentFaults, DamagedSceneFilesFailTheLoadNamingTheFileAndKeepTheScene) {
    // Registered before any load, so the row using this type gets as far as its count field and
    // the message can name it.
    Registry::instance().add<Counted>();
    struct Case {
        const char* name;
        std::string sceneText;
        std::vector<std::string> expectedParts;
    };
    // The limits differ by row: 1e999 is beyond a double (about 1.8e308), while 1e308 fits a
    // double but not a float (about 3.4e38), so the two fail at different stages with different
    // messages. Misspelt keys such as 'objcts' are intended. The bytes \xC3 and \xFF\xFE stand in
    // ordinary literals joined to the raw ones, because a raw literal would keep the backslashes
    // as text.
    const Case cases[] = {
        {"number beyond a double", sceneWithComponent(R"({"type": "Body", "mass": 1e999})"), {"Bad.json", "number too large"}},
        {"upper-case exponent", R"({"version": 1, "objects": [{"name": "Obj", "position": [1E400, 0]}]})", {"Bad.json", "number too large"}},
        {"number beyond a float", sceneWithComponent(R"({"type": "BoxCollider", "friction": 1e308})"), {"Bad.json", "'friction'", "does not fit in a float"}},
        {"integer beyond an int", sceneWithComponent(R"({"type": "Counted", "count": 99999999999})"), {"'count'", "too large"}},
        {"children without end", nestedChildrenScene(6000), {"Bad.json", "nested deeper than"}},
        {"array without end", sceneWithComponent(R"({"type": "EdgeCollider", "points": )" + nestedArrays(100000) + "}"), {"Bad.json", "nested deeper than"}},
        {"objects too deep", nestedChildrenScene(40), {"Bad.json", "nested deeper than"}},
        {"unknown top-level key", R"({"version": 1, "objects": [], "objcts": []})", {"Bad.json", "unknown key 'objcts'"}},
        {"a very long unknown key", R"({"version": 1, "objects": [], ")" + std::string(100000, 'k') + R"(": 1})", {"Bad.json", "unknown key 'kkk"}},
        {"cut inside a character", std::string(R"({"version": 1, "objects": [{"name": "A)") + "\xC3", {"Bad.json", "not valid JSON"}},
        {"invalid UTF-8 in a name", std::string(R"({"version": 1, "objects": [{"name": "A)") + "\xFF\xFE" + R"("}]})", {"Bad.json", "not valid JSON"}},
        {"negative friction", sceneWithComponent(R"({"type": "CapsuleCollider", "friction": -1})"), {"'Obj'", "CapsuleCollider", "'friction'", "must be from 0"}},
        {"huge scale", R"({"version": 1, "objects": [{"name": "Obj", "scale": [1e20, 1e20]}]})", {"'Obj'", "scale", "must be from"}},
        {"huge position", R"({"version": 1, "objects": [{"name": "Obj", "position": [1e30, 0]}]})", {"'Obj'", "position"}},
        {"negative mass", sceneWithComponent(R"({"type": "Body", "mass": -2})"), {"Body", "'mass'"}},
        {"huge damping", sceneWithComponent(R"({"type": "Body", "linearDamping": 1e30})"), {"Body", "'linearDamping'"}},
        {"huge gravity scale", sceneWithComponent(R"({"type": "Body", "gravityScale": -1e9})"), {"Body", "'gravityScale'"}},
        {"huge size", sceneWithComponent(R"({"type": "BoxCollider", "size": [1e20, 1]})"), {"BoxCollider", "'size'"}},
        {"negative radius", sceneWithComponent(R"({"type": "CircleCollider", "radius": -1})"), {"CircleCollider", "'radius'"}},
        {"huge force", sceneWithComponent(R"({"type": "ConstantForce", "force": [0, 1e30]})"), {"ConstantForce", "'force'"}},
        {"huge joint distance", sceneWithComponent(R"({"type": "DistanceJoint", "distance": 1e30})"), {"DistanceJoint", "'distance'"}},
        {"edge point far away", sceneWithComponent(R"({"type": "EdgeCollider", "points": [[0, 0], [1e9, 0]]})"), {"EdgeCollider", "'points'"}},
        {"bounciness below 0", sceneWithComponent(R"({"type": "BoxCollider", "bounciness": -0.5})"), {"'bounciness'"}},
        {"unknown clip", sceneWithComponent(R"({"type": "AudioSourceComponent", "clip": "noSuchClip"})"), {"Bad.json", "'clip'", "no clip named 'noSuchClip'"}},
    };
    for (const Case& c : cases) {
        const testing::DamagedSceneLoad load = testing::loadDamagedScene(c.sceneText);
        EXPECT_FALSE(load.loaded) << c.name;
        const std::string& message = load.error;
        // The parts are looked for one by one, so a row fixes what the message mentions but not
        // the order or the wording between.
        for (const std::string& part : c.expectedParts) {
            EXPECT_NE(message.find(part), std::string::npos) << c.name << ": '" << part << "' not in: " << message.substr(0, 300);
        }
        // The bound matters most for the row with a key of 100000 characters: its message must
        // show the start of the key and still stay under 1000 bytes.
        EXPECT_LT(message.size(), 1000u) << c.name;
        EXPECT_TRUE(isValidUtf8(message)) << c.name;
        // A refused load must change nothing: the earlier scene is still active with its object,
        // and no object of the damaged scene is left behind, even when the fault comes after some
        // objects were read.
        EXPECT_EQ(load.activeScene, "Good") << c.name;
        EXPECT_TRUE(load.goodObjectStays) << c.name;
        EXPECT_FALSE(load.anyOfItsObjects) << c.name;
    }
}

// Counterpart to the unknown clip row above: without it, a check that refused every clip name
// would pass. The clip is found by the file's name without its extension, beep for
// sounds/beep.json.
TEST(ContentFaults, AClipTheLibraryHoldsLoads) {
    TestContent content;
    content.write("sounds/beep.json",
                  R"({"version": 1, "voices": [{"wave": "sine", "note": "A4", "length": 0.1}]})");
    content.scene("S", {{{"name", "Obj"}, {"components", {{{"type", "AudioSourceComponent"}, {"clip", "beep"}}}}}});
    auto engine = content.engine("S");
    EXPECT_EQ(engine->activeSceneName(), "S") << engine->lastError();
}

TEST(ContentFaults, DamagedBuildListLayersAndTemplatesNameTheirFile) {
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        std::vector<std::string> expectedParts;
        // The build list and the layers are read by loadContent(), so their faults show there. A
        // template's faults come out when a scene that uses it is loaded, and until then the
        // content load succeeds.
        bool atContentLoad;  // else when the scene using the template loads
    };
    const Case cases[] = {
        {"build list number beyond a double", "build.json", R"({"version": 1e999, "scenes": []})", {"build.json", "number too large"}, true},
        {"build list with no scene", "build.json", R"({"version": 1, "scenes": []})", {"build.json", "at least one scene"}, true},
        {"build list unknown key", "build.json", R"({"version": 1, "scenes": [], "extra": 1})", {"build.json", "unknown key 'extra'"}, true},
        {"build list entry unknown key", "build.json", R"({"version": 1, "scenes": [{"name": "S", "file": "scenes/S.json", "flie": 1}]})", {"build.json", "scenes[0]", "unknown key 'flie'"}, true},
        {"build list nesting", "build.json", R"({"version": 1, "scenes": )" + nestedArrays(100000) + "}", {"build.json", "nested deeper"}, true},
        {"layers number beyond a double", "layers.json", R"({"version": 1, "layers": ["Default"], "noContact": [[1E400]]})", {"layers.json", "number too large"}, true},
        {"layers unknown key", "layers.json", R"({"version": 1, "layers": ["Default"], "noContatc": []})", {"layers.json", "unknown key 'noContatc'"}, true},
        {"layers noContact not a list", "layers.json", R"({"version": 1, "layers": ["Default"], "noContact": 5})", {"layers.json", "noContact"}, true},
        {"template number beyond a double", "templates/T.json", R"({"version": 1, "object": {"name": "T", "rotation": -1e999}})", {"T.json", "number too large"}, false},
        {"template unknown key", "templates/T.json", R"({"version": 1, "object": {"name": "T"}, "objects": []})", {"T.json", "unknown key 'objects'"}, false},
        {"template including itself", "templates/T.json", R"({"version": 1, "object": {"name": "T", "children": [{"name": "C", "template": "T"}]}})", {"'T'", "contains itself"}, false},
    };
    for (const Case& c : cases) {
        TestContent content;
        content.scene("S", {{{"name", "User"}, {"template", "T"}}});
        content.templ("T", {{"name", "T"}});
        // Written last, over the good scene and template above, so the row's file is the one
        // damaged part of an otherwise working folder.
        content.write(c.file, c.text);
        Engine engine(content.dir());
        const bool contentLoaded = engine.loadContent();
        std::string message = engine.lastError();
        if (c.atContentLoad) {
            EXPECT_FALSE(contentLoaded) << c.name;
        } else {
            // A template row means nothing if the content load already failed, so this stops the
            // whole test, including the rows still to come.
            ASSERT_TRUE(contentLoaded) << c.name << ": " << message;
            EXPECT_FALSE(engine.loadSceneNow("S")) << c.name;
            // Read again, because the text taken earlier belongs to the content load, which
            // succeeded for these rows.
            message = engine.lastError();
        }
        for (const std::string& part : c.expectedParts) {
            EXPECT_NE(message.find(part), std::string::npos) << c.name << ": '" << part << "' not in: " << message;
        }
    }
}

// `count` copies of `one`, each named apart.
json copies(int count, json one) {
    // Starts as an explicit array, so a count of 0 gives an empty list and not null.
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        // Replaces any name the caller gave. The numbering starts at 0, and the limit tests rely
        // on it: the eleventh copy is O10. The parameter is a copy, so the caller's value keeps
        // its own name.
        one["name"] = "O" + std::to_string(i);
        list.push_back(one);
    }
    return list;
}

// Repeats the same component, which is enough where just the number of components on an object
// counts.
json components(int count, const json& one) { return json(std::vector<json>(static_cast<size_t>(count), one)); }

// Each limit just past what it allows, and at it: the load fails naming the file and the field,
// and the scene before it stays.
TEST(ContentFaults, ContentPastTheLimitsIsRefusedNamingTheFileAndContentAtThemLoads) {
    const json plain = {{"name", "O"}};
    const json box = {{"type", "BoxCollider"}};
    const json generator = {{"type", "BubbleGenerator"}};
    const json bigTemplate = {{"name", "Big"}, {"children", copies(99, plain)}};  // 100 objects
    // Points 0.01 apart put 1025 of them between 0 and 10.24, so their coordinates stay small and
    // the length of the list is the one reason to refuse it.
    const auto points = [](int count) {
        json list = json::array();
        for (int i = 0; i < count; ++i) list.push_back({i * 0.01, 0});
        return list;
    };
    struct Case {
        const char* name;
        json objects;
        json templ;  // T.json, when not null
        std::vector<std::string> expectedParts;  // empty: the scene loads
    };
    // Template copies count in full: ten copies of the 100-object template make 1000 objects, and
    // the eleventh, O10, passes 1024. A template's root counts too, so 256 children make 257
    // objects. With 3 components from the template, 32 - 3 = 29 may be added, and 30 is one too
    // many. The 33 generators sit one to a child, so no object passes its own limit of 32 and the
    // limit per type has to catch them; in the same way the 33rd copy in a scene is O32.
    const Case cases[] = {
        {"objects past the scene's limit", copies(1025, plain), nullptr, {"Bad.json", "makes more than 1024 objects in this scene"}},
        {"objects at the scene's limit", copies(1024, plain), nullptr, {}},
        {"template copies past the scene's limit", copies(11, {{"template", "T"}}), bigTemplate,
         {"Bad.json", "object 'O10': template", "makes more than 1024 objects in this scene"}},
        {"objects past a template's limit", {{{"name", "User"}, {"template", "T"}}}, {{"name", "T"}, {"children", copies(256, plain)}},
         {"T.json", "makes more than 256 objects in this template"}},
        {"components past an object's limit", {{{"name", "Obj"}, {"components", components(33, box)}}}, nullptr,
         {"Bad.json", "'Obj': components", "has 33 components, at most 32"}},
        {"components at an object's limit", {{{"name", "Obj"}, {"components", components(32, box)}}}, nullptr, {}},
        {"components added past a template's own", {{{"name", "Obj"}, {"template", "T"}, {"components", components(30, box)}}},
         {{"name", "T"}, {"components", components(3, box)}}, {"'Obj': components", "has 30 components besides the template's, at most 29"}},
        {"an array field past its limit", {{{"name", "Obj"}, {"components", {{{"type", "EdgeCollider"}, {"points", points(1025)}}}}}}, nullptr,
         {"Bad.json", "EdgeCollider: field 'points'", "has 1025 entries, at most 1024"}},
        {"an array field at its limit", {{{"name", "Obj"}, {"components", {{{"type", "EdgeCollider"}, {"points", points(1024)}}}}}}, nullptr, {}},
        {"a template of 1000 bubble generators", {{{"name", "User"}, {"template", "T"}}}, {{"name", "T"}, {"components", components(1000, generator)}},
         {"T.json", "has 1000 components, at most 32"}},
        {"generators spread over a template's children", {{{"name", "User"}, {"template", "T"}}},
         {{"name", "T"}, {"children", copies(33, {{"components", {generator}}})}},
         {"T.json", "makes more than 32 BubbleGenerator components in this template"}},
        {"generators past the scene's limit", copies(33, {{"template", "T"}}), {{"name", "T"}, {"components", {generator}}},
         {"Bad.json", "object 'O32': template", "makes more than 32 BubbleGenerator components in this scene"}},
        {"generators at the scene's limit", copies(32, {{"template", "T"}}), {{"name", "T"}, {"components", {generator}}}, {}},
    };
    for (const Case& c : cases) {
        TestContent content;
        content.scene("Good", {{{"name", "Stays"}}});
        content.scene("Bad", c.objects);
        // A null template writes no T.json; the rows without one never refer to it.
        if (!c.templ.is_null()) content.templ("T", c.templ);
        // Starts on a good scene, so there is one to keep when the second load is refused.
        auto engine = content.engine("Good");
        Log::takeCaptured();
        // One check serves both kinds of row: the load must succeed exactly when no message parts
        // are expected.
        EXPECT_EQ(engine->loadSceneNow("Bad"), c.expectedParts.empty()) << c.name << ": " << engine->lastError();
        if (c.expectedParts.empty()) continue;
        const std::string message = engine->lastError();
        for (const std::string& part : c.expectedParts) {
            EXPECT_NE(message.find(part), std::string::npos) << c.name << ": '" << part << "' not in: " << message.substr(0, 300);
        }
        EXPECT_EQ(engine->activeSceneName(), "Good") << c.name;
    }
}

TEST(ContentFaults, ABuildListPastItsLimitIsRefusedAtTheContentLoad) {
    // The last allowed count and the first refused one, so a limit that is off by one in either
    // direction fails here.
    for (const int scenes : {256, 257}) {
        TestContent content;
        // Empty scenes are enough, since the number of entries in the build list is what is
        // counted.
        for (int i = 0; i < scenes; ++i) content.scene("S" + std::to_string(i), json::array());
        Engine engine(content.dir());
        EXPECT_EQ(engine.loadContent(), scenes <= 256) << scenes;
        if (scenes > 256) {
            EXPECT_NE(engine.lastError().find("build.json: scenes: has 257 scenes, at most 256"), std::string::npos)
                << engine.lastError();
        }
    }
}

TEST(ContentFaults, TemplatesStackedPastTheDepthLimitAreRefused) {
    // Each file is shallow; together they would nest 3 x 20 objects.
    TestContent content;
    json chain = {{"name", "Leaf"}};
    // The leaf and 19 wrappers make 20 objects. The inner braces turn the chain so far into a list
    // with one child.
    for (int i = 0; i < 19; ++i) chain = {{"name", "N"}, {"children", {chain}}};
    content.templ("Deep", chain);
    content.templ("Twice", {{"name", "A"}, {"children", {{{"name", "B"}, {"template", "Deep"}}}}});
    json scene = {{"name", "C"}, {"template", "Twice"}};
    // C ends up under 19 wrappers and brings in Twice, which in turn brings in Deep. The depth
    // must therefore be carried across template borders; counting afresh in each file would let
    // this scene through.
    for (int i = 0; i < 19; ++i) scene = {{"name", "S"}, {"children", {scene}}};
    content.scene("Good", {{{"name", "Stays"}}});
    content.scene("S", scene);
    auto engine = content.engine("Good");
    EXPECT_FALSE(engine->loadSceneNow("S"));
    EXPECT_NE(engine->lastError().find("nested deeper than"), std::string::npos) << engine->lastError();
    EXPECT_EQ(engine->activeSceneName(), "Good");
}

// A small physics scene with a body on a floor, and a script's worth of hostile values.
TEST(ContentFaults, ScriptValuesPhysicsCannotHoldAreRefusedAndTheOldValueKept) {
    TestContent content;
    content.scene("S", {{{"name", "Floor"}, {"components", {{{"type", "BoxCollider"}, {"size", {10, 1}}}}}},
                        {{"name", "Ball"},
                         {"position", {0, 2}},
                         {"components",
                          {{{"type", "Body"}, {"mass", 1}},
                           {{"type", "CapsuleCollider"}, {"size", {0.5, 1}}},
                           {{"type", "ConstantForce"}}}}}});
    auto engine = content.engine("S");
    // Stops here on failure, since the object and component pointers fetched next would have
    // nothing to point at.
    ASSERT_EQ(engine->activeSceneName(), "S") << engine->lastError();
    GameObject* ball = engine->findObject("Ball");
    GameObject* floor = engine->findObject("Floor");
    // These pointers belong to the scene. They stay usable because the test never loads another
    // one, and the lambdas below capture them by reference.
    auto* body = ball->getComponent<Body>();
    auto* capsule = ball->getComponent<CapsuleCollider>();
    auto* floorBox = floor->getComponent<BoxCollider>();
    auto* push = ball->getComponent<ConstantForce>();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Drops what the load logged, so the counts at the end cover the cases alone.
    Log::takeCaptured();

    // The rows share one engine and run in order, so a bad value that slipped into the physics
    // would spoil the later rows as well. Both non-finite values and finite but huge ones such as
    // 1e20 and 1e30 are tried. Where the last function just returns true, the row relies on the
    // ball's position staying finite, and the constant force is also checked after the loop.
    const struct {
        const char* name;
        std::function<void()> act;
        std::function<bool()> kept;
    } cases[] = {
        {"mass", [&] { body->setMass(-1); }, [&] { return body->mass == 1.0f; }},
        {"gravity scale", [&] { body->setGravityScale(nan); }, [&] { return body->gravityScale == 1.0f; }},
        {"damping", [&] { body->setLinearDamping(inf); }, [&] { return body->linearDamping == 0.0f; }},
        {"velocity", [&] { body->setVelocity({nan, 0}); }, [&] { return std::isfinite(body->velocity().x); }},
        {"force", [&] { body->addForce({1e30f, 0}); }, [&] { return true; }},
        {"box size", [&] { floorBox->setSize({1e20f, 1e20f}); }, [&] { return floorBox->size == Vec2(10, 1); }},
        {"scale", [&] { floor->setLocalScale({1e20f, 1e20f, 1}); }, [&] { return floor->localScale() == Vec3(1, 1, 1); }},
        {"position", [&] { ball->setLocalPosition({nan, 0, 0}); }, [&] { return std::isfinite(ball->localPosition().x); }},
        {"friction written directly", [&] {
             // Writing the field skips any setter, so the value is first judged when a shape is
             // built from it. Switching the object off and on forces that.
             capsule->friction = -1;
             ball->setActive(false);  // the shape is made anew, taking the field
             ball->setActive(true);
         }, [&] { return capsule->friction >= 0.0f; }},
        {"constant force written directly", [&] { push->force = {inf, 0}; }, [&] { return true; }},
    };
    for (const auto& c : cases) {
        c.act();
        // A few steps give a value that was wrongly accepted time to reach the ball's position,
        // and give a refusal that happens in each step the chance to be logged again.
        for (int i = 0; i < 5; ++i) engine->runOneFrame(Time::STEP_SECONDS);
        EXPECT_TRUE(c.kept()) << c.name;
        EXPECT_TRUE(std::isfinite(ball->position().x) && std::isfinite(ball->position().y)) << c.name;
    }
    // The field was set to infinity directly, so a finite value here means the refused one was
    // also replaced in the component.
    EXPECT_TRUE(std::isfinite(push->force.x));
    const std::string log = Log::takeCaptured();
    // Three ways in are covered: a setter call, a field read when the shape is built, and a field
    // read while stepping.
    EXPECT_NE(log.find("refused Body mass"), std::string::npos) << log;
    EXPECT_NE(log.find("refused friction"), std::string::npos) << log;
    EXPECT_NE(log.find("refused ConstantForce force"), std::string::npos) << log;
    // Once per object and value, not once per step.
    EXPECT_EQ(log.find("refused ConstantForce force"), log.rfind("refused ConstantForce force")) << log;
}

TEST(ContentFaults, ATreeOfScalesTooLargeForPhysicsLeavesTheObjectWithoutAShape) {
    TestContent content;
    // No single value is refused when the file is read, but the scales multiply down the tree:
    // 1000 x 1000 on a box of 100 makes 100 million units. Only the combined size is too large, so
    // it has to be caught when the shape is made.
    content.scene("S", {{{"name", "Big"},
                         {"scale", {1000, 1000}},
                         {"children", {{{"name", "Bigger"},
                                        {"scale", {1000, 1000}},
                                        {"components", {{{"type", "BoxCollider"}, {"size", {100, 100}}}}}}}}}});
    // Drained before the engine is made, not after, because the refusal may already be logged
    // while the scene loads.
    Log::takeCaptured();
    auto engine = content.engine("S");
    ASSERT_EQ(engine->activeSceneName(), "S") << engine->lastError();
    for (int i = 0; i < 3; ++i) engine->runOneFrame(Time::STEP_SECONDS);
    // The component stays on its object, and just the shape is missing. The scene goes on running
    // without it.
    EXPECT_FALSE(engine->findObject("Big/Bigger")->getComponent<BoxCollider>()->hasShape());
    EXPECT_NE(Log::takeCaptured().find("refused collider shape"), std::string::npos);
}

TEST(ContentFaults, TextThatIsNotUtf8IsReplacedInTheLogAndTheSummary) {
    Log::takeCaptured();
    // Holds a byte that is never valid in UTF-8, a two-byte lead with no second byte, a terminal
    // colour sequence and a carriage return. Raw control bytes could recolour or overwrite lines
    // in a terminal.
    Log::warning("bad \xFF\xC3 end\x1B[31m red\r");
    const std::string logged = Log::takeCaptured();
    EXPECT_TRUE(isValidUtf8(logged)) << logged;
    EXPECT_EQ(logged.find('\x1B'), std::string::npos);
    EXPECT_EQ(logged.find('\r'), std::string::npos);
    // The escape byte is written out as visible text and not dropped, so a reader can still see
    // what was there.
    EXPECT_NE(logged.find("\\x1b[31m red"), std::string::npos) << logged;

    TestContent content;
    content.scene("S", {{{"name", "A"}}});
    content.write("input.txt", "1 press \xFF\xFE\n");
    struct Case {
        const char* name;
        std::string scene;
        std::string input;
    };
    // The bad bytes arrive by two routes, an option and the contents of a file, and both must end
    // up in the error text in replaced form.
    const Case cases[] = {
        {"scene name from the command line", "S\xFF\xC3", ""},
        {"input script line", "S", content.dir() + "/input.txt"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.contentDir = content.dir();
        // Kept inside the test's own folder, so runs do not share or leave data elsewhere.
        options.dataDir = content.dir() + "/data";
        options.scene = c.scene;
        options.inputFile = c.input;
        options.steps = 2;
        GameRun runner(options);
        EXPECT_FALSE(runner.play()) << c.name;
        EXPECT_TRUE(isValidUtf8(runner.error())) << c.name;
        std::string text;
        // By default nlohmann's dump throws on invalid UTF-8, so an error text with raw bytes
        // could lose the whole summary. Parsing below needs the text, hence the assert.
        ASSERT_NO_THROW(text = runner.summaryText()) << c.name;
        const json summary = json::parse(text);
        // These three bytes are the Unicode replacement character, U+FFFD. Finding it shows that
        // the bad bytes were replaced and not silently removed.
        EXPECT_NE(summary["error"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos) << c.name << text;
    }
}

TEST(ContentFaults, TextHelpersReplaceEscapeAndShorten) {
    struct Case {
        std::string in;
        std::size_t max;
        std::string valid;
        std::string printable;
    };
    // validUtf8 replaces bad bytes one by one and leaves control characters alone, so the three
    // bytes of an encoded surrogate give three replacements. printableText also escapes control
    // characters and shortens. The limit counts bytes and leaves out the dots: 200 letters at 10
    // give ten and "...". It never splits a character: three two-byte characters at 5 keep two of
    // them, 4 bytes, because the fifth byte would be half of the third.
    const Case cases[] = {
        {"plain", 80, "plain", "plain"},
        {"caf\xC3\xA9", 80, "caf\xC3\xA9", "caf\xC3\xA9"},
        {"cut \xC3", 80, "cut \xEF\xBF\xBD", "cut \xEF\xBF\xBD"},
        {"over\xC0\xAFlong", 80, "over\xEF\xBF\xBD\xEF\xBF\xBDlong", "over\xEF\xBF\xBD\xEF\xBF\xBDlong"},
        {"sur\xED\xA0\x80", 80, "sur\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "sur\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"line\nbreak\x01", 80, "line\nbreak\x01", "line\\nbreak\\x01"},
        {std::string(200, 'a'), 10, std::string(200, 'a'), "aaaaaaaaaa..."},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 5, "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validUtf8(c.in), c.valid) << c.in;
        EXPECT_EQ(printableText(c.in, c.max), c.printable) << c.in;
    }
}

// Each test gets a fresh folder, and load() puts the given text in it as the settings file.
class SettingsFile : public ::testing::Test {
protected:
    TestContent folder;
    std::filesystem::path file() const { return std::filesystem::path(folder.dir()) / "settings.json"; }
    DeploymentSettings load(const std::string& text) {
        folder.write("settings.json", text);
        // Drained just before the load, so a test that reads the log afterwards sees the messages
        // of this load alone.
        Log::takeCaptured();
        // The lookup answers every name with no value, so the result depends on the file and the
        // defaults and not on the machine running the test.
        return DeploymentSettings::load(file(), [](const std::string&) { return std::optional<std::string>(); });
    }
};

TEST_F(SettingsFile, ADamagedFileGivesTheDefaultsAndALogNamingIt) {
    // The first text has a usable applicationId before the bad number, yet the default is
    // expected: a damaged file is dropped as a whole, not used up to the fault. The last one
    // breaks off inside a URI that carries a credential.
    const std::string cases[] = {
        R"({"applicationId": "com.example.game", "cheats": {"pressCount": 1e999}})",
        R"({"applicationId": 1E400})",
        R"({"applicationId": )" + nestedArrays(100000) + "}",
        R"({"feedbackUri": "mongodb://secret@host/)" + std::string("\xC3"),
    };
    for (const std::string& text : cases) {
        const DeploymentSettings settings = load(text);
        const std::string log = Log::takeCaptured();
        EXPECT_EQ(settings.applicationId(), DeploymentSettings::DEFAULT_APPLICATION_ID) << text.substr(0, 80);
        EXPECT_FALSE(settings.cheats().enabled);
        EXPECT_NE(log.find("settings.json"), std::string::npos) << log;
        EXPECT_NE(log.find("using defaults"), std::string::npos) << log;
        // A JSON parse error usually quotes the last text it read, which here would put the URI
        // into the log. The message must name the file and the fault without that excerpt.
        EXPECT_EQ(log.find("secret"), std::string::npos) << log;
    }
}

TEST_F(SettingsFile, UnknownKeysAreNamedEscapedShortAndCountedOnOneLine) {
    json document = json::object();
    // Holds a screen-clearing sequence and a line break; written raw, the second half would look
    // like a log line of its own.
    document["bad\x1b[2Jkey\nforged line"] = 1;
    document[std::string(100000, 'x')] = 1;
    for (int i = 0; i < 200000; ++i) document["k" + std::to_string(i)] = i;
    // The returned settings are not needed, since this test judges the log.
    load(document.dump());
    const std::string log = Log::takeCaptured();
    // One newline means one entry: a raw break in the key would add another, and a message for
    // each key would give about 200000.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log.substr(0, 500);
    EXPECT_LT(log.size(), 1000u);
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    EXPECT_NE(log.find("bad\\x1b[2Jkey\\nforged line"), std::string::npos) << log;
    // There are 200000 numbered keys and two special ones, 200002 in all. With 5 named, 199997 are
    // left to be counted.
    EXPECT_NE(log.find("and 199997 more"), std::string::npos) << log;
}

// The program itself: exit code and message, with a fresh data folder every time.
struct ProgramResult {
    // Stays -1 when the command could not be started, a value that no test expects.
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// With `program` false, `arguments` hold the whole command.
ProgramResult runProgram(const std::string& arguments, bool program = true) {
    ProgramResult result;
    // The arguments reach the shell as they are, so the caller must quote anything the shell would
    // interpret. The redirection comes last and merges both streams into the one pipe.
    const std::string command = (program ? std::string(ZEPLARA_BINARY) + " " : std::string()) + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    // The pipe is read to its end before pclose waits for the program; otherwise a program with
    // much output could block on a full pipe. The buffer has no terminator, so the length is
    // passed when appending.
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = pclose(pipe);
    // A process ended by a signal is reported as 128 plus the signal number, as shells do, so
    // signal 11 gives 139. A crash therefore cannot pass for the ordinary failure code 1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// A content folder, a build list entry or a scene name may be any bytes of any length: the
// message names them by a short escaped excerpt that keeps the file's own name.
TEST(ContentFaults, MessagesQuoteLongOrHostileNamesAsShortEscapedExcerpts) {
    TestContent content;
    content.scene("S", {{{"name", "A"}}});
    const std::string hostile = "\x1b[2J\x07" + std::string(5000, 'N');
    // Replaces the build list with one whose second entry points to a file that does not exist.
    // The case below picks it by its index, 1, which avoids passing the name itself on the command
    // line.
    json list = {{"version", 1}, {"scenes", {{{"name", "S"}, {"file", "scenes/S.json"}}, {{"name", hostile}, {"file", "scenes/" + hostile + ".json"}}}}};
    content.write("build.json", list.dump());
    const std::string data = " --data " + content.dir() + "/data";
    struct Case {
        const char* name;
        std::string arguments;
        const char* says;
    };
    // The $'...' form is bash quoting that turns \x1b into the real escape byte; the doubled
    // backslash in C++ leaves that work to bash. Keep the lengths near 100000: Linux allows 131072
    // bytes for a single argument, and past that the command would not start at all.
    const Case cases[] = {
        {"content folder", "--headless --steps 1 --content $'/nowhere/\\x1b[2J" + std::string(100000, 'C') + "'" + data, "/build.json: cannot be opened"},
        {"build list entry", "--headless --steps 1 --scene 1 --content " + content.dir() + data, ".json: cannot be opened"},
        {"scene name", "--headless --steps 1 --scene $'\\x1b[2J" + std::string(100000, 'S') + "' --content " + content.dir() + data, "is not in the build list"},
    };
    for (const Case& c : cases) {
        // Run through bash by name, because the shell behind popen need not know the $'...'
        // quoting. Standard output is thrown away inside, so the checks below see what the program
        // wrote to standard error.
        const ProgramResult result = runProgram("bash -c \"" + std::string(ZEPLARA_BINARY) + " " + c.arguments + " > /dev/null\"", false);
        EXPECT_EQ(result.exitCode, 1) << c.name << ": " << result.output.substr(0, 600);
        EXPECT_NE(result.output.find(c.says), std::string::npos) << c.name << ": " << result.output.substr(0, 600);
        EXPECT_LT(result.output.size(), 1500u) << c.name << ": " << result.output.substr(0, 600);
        // The raw control bytes must be gone, while the check for the escaped form makes sure the
        // name was still quoted and not left out.
        EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << c.name;
        EXPECT_EQ(result.output.find('\x07'), std::string::npos) << c.name;
        EXPECT_NE(result.output.find("\\x1b[2J"), std::string::npos) << c.name << ": " << result.output.substr(0, 600);
    }
}

TEST(ContentFaults, APathIsShortenedAroundItsMiddleKeepingTheFileName) {
    // The path is 2022 bytes long and has its control byte in the middle, in the stretch that is
    // cut away.
    const std::string path = "/data/" + std::string(1000, 'd') + "/\x1b" + std::string(1000, 'e') + "/settings.json";
    const std::string shown = printablePath(path);
    // The 240 bytes also used as the limit below, plus three for the dots.
    EXPECT_LE(shown.size(), 243u);
    // Searching backwards from position 0 can match only there, which makes this a test for the
    // beginning of the text.
    EXPECT_EQ(shown.rfind("/data/dd", 0), 0u) << shown;
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    // 14 is the length of "/settings.json", so the file name must come through whole at the very
    // end.
    EXPECT_EQ(shown.substr(shown.size() - 14), "/settings.json") << shown;
    EXPECT_EQ(printablePath("/short/\x1b.json"), "/short/\\x1b.json");
    EXPECT_EQ(printablePath(std::string(300, 'a') + "\xC3\xA9z", 240).substr(0, 3), "aaa");
    // 159 bytes follow the two-byte character, so a tail of 160 bytes would start on its second
    // byte. The cut has to move off it, or the result is not valid UTF-8.
    EXPECT_TRUE(isValidUtf8(printablePath(std::string(300, 'a') + "\xC3\xA9" + std::string(159, 'z'), 240)));
}

TEST(ContentFaults, TheProgramReportsAnOverflowingNumberAndStartsDespiteDamagedSettings) {
    TestContent content;
    content.scene("S", {{{"name", "A"}}});
    // Placed in the folder passed as --data below, where the program looks for its settings.
    content.write("data/settings.json", R"({"applicationId": 1e999})");
    const ProgramResult damagedSettings =
        runProgram("--headless --scene S --steps 3 --content " + content.dir() + " --data " + content.dir() + "/data");
    // Damaged settings are reported but not fatal: the program falls back and still runs the
    // scene, which the summary in its output confirms. A damaged scene, in the second half, ends
    // with exit code 1.
    EXPECT_EQ(damagedSettings.exitCode, 0) << damagedSettings.output;
    EXPECT_NE(damagedSettings.output.find("settings.json"), std::string::npos) << damagedSettings.output;
    EXPECT_NE(damagedSettings.output.find("\"scene\": \"S\""), std::string::npos) << damagedSettings.output;

    content.write("scenes/S.json", R"({"version": 1, "objects": [{"name": "A", "position": [1e999, 0]}]})");
    // Uses another data folder, without the damaged settings, so the failure can come from the
    // scene alone.
    const ProgramResult overflow =
        runProgram("--headless --scene S --steps 3 --content " + content.dir() + " --data " + content.dir() + "/data2");
    EXPECT_EQ(overflow.exitCode, 1) << overflow.output;
    EXPECT_NE(overflow.output.find("S.json: a number too large"), std::string::npos) << overflow.output;
}

}  // namespace
}  // namespace zeplara
