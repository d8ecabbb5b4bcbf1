/*
 * Checks when the engine calls a component's hooks and what happens to objects over their life:
 * creation, start, steps, destruction, copying and scene changes. A recording component writes its
 * hooks into one shared journal, and the tests compare that journal, or the component's own
 * counters, with the expected order. Frames are driven by hand with a fixed length, so the number
 * of steps is known. Further tests cover the clock that turns elapsed time into steps, the stamps
 * that tell when a tree changed shape, and changes made from inside a running step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "core/TestContent.h"
#include "platform/core/Registry.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

// One list for all recorders of all engines in the process. It outlives an engine, so a test that
// builds several engines finds the earlier entries still in it.
std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

// Writes every hook call into the journal as "<label>:<hook>".
class Recorder final : public Component {
    ZEPLARA_COMPONENT(Recorder)
public:
    std::string label;
    int steps = 0;
    int frames = 0;
    // These two switches let a scene file trigger a change from inside a hook, where the order of
    // calls matters most.
    bool destroySelfOnCreate = false;
    bool enablePartnerOnStart = false;
    ObjectRef target;
    ComponentRef<Recorder> partner;

    // The two counters are left out, so content cannot set them.
    void describe(Fields& fields) override {
        fields.add("label", label)
            .add("destroySelfOnCreate", destroySelfOnCreate)
            .add("enablePartnerOnStart", enablePartnerOnStart)
            .add("target", target)
            .add("partner", partner);
    }
    void onCreate() override {
        journal().push_back(label + ":create");
        // The entry above is written first, so the journal shows the creation even though the
        // object goes away with it.
        if (destroySelfOnCreate) engine().destroy(gameObject());
    }
    void onStart() override {
        journal().push_back(label + ":start");
        // The partner may be unset or already gone, in which case the reference reads as null.
        if (enablePartnerOnStart && partner.get()) partner.get()->setEnabled(true);
    }
    void onStep() override {
        ++steps;
        journal().push_back(label + ":step");
    }
    // Only counted: frames leave no entry in the journal, so the expected lists need not mention
    // them.
    void onFrame() override { ++frames; }
    void onSceneLoaded(int index) override { journal().push_back(label + ":loaded" + std::to_string(index)); }
};

// The extra keys are merged into the component and replace equal ones. Keys of the object itself,
// such as children or active, have to be set on the returned value.
json recorderObject(const std::string& name, const std::string& label, json extra = json::object()) {
    json component{{"type", "Recorder"}, {"label", label}};
    component.update(extra);
    return {{"name", name}, {"components", {component}}};
}

class Lifecycle : public ::testing::Test {
protected:
    // Runs before each test of this fixture. The journal is shared, so without clearing it a test
    // would see the entries of the one before.
    void SetUp() override {
        Registry::instance().add<Recorder>();
        journal().clear();
    }
    TestContent content;
};

TEST_F(Lifecycle, SceneLoadCreatesEveryObjectInFileOrderBeforeAnyStart) {
    json parent = recorderObject("P", "p");
    // Creation goes down into a child before moving on to the next root, so c comes between p and
    // q.
    parent["children"] = {recorderObject("C", "c")};
    content.scene("S", {parent, recorderObject("Q", "q")});
    auto engine = content.engine("S");
    // A frame of exactly one step's length runs one step. All starts come before the first step,
    // not each start directly before its own step.
    engine->runOneFrame(Time::STEP_SECONDS);
    const std::vector<std::string> expected = {"p:create", "c:create", "q:create", "p:start", "c:start",
                                               "q:start",  "p:step",   "c:step",   "q:step"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(Lifecycle, CopyRunsCreationInsideTheCallAndStartBeforeItsFirstStep) {
    content.scene("S", json::array());
    content.templ("T", recorderObject("T", "t"));
    auto engine = content.engine("S");
    // The copy is complete when the call returns: its component exists, has been created and the
    // position is in place. Only the start is left for the next step.
    GameObject* copy = engine->instantiate(engine->findTemplate("T"), {1, 2, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(journal(), std::vector<std::string>{"t:create"});
    EXPECT_NE(copy->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(copy->position(), Vec3(1, 2, 0));
    engine->runStep();
    EXPECT_EQ(journal(), (std::vector<std::string>{"t:create", "t:start", "t:step"}));
}

TEST_F(Lifecycle, InactiveObjectsGetNoCallsAndKeepTheirStateWhenReactivated) {
    json hidden = recorderObject("H", "h");
    hidden["active"] = false;
    content.scene("S", {recorderObject("A", "a"), hidden});
    auto engine = content.engine("S");
    for (int i = 0; i < 3; ++i) engine->runOneFrame(Time::STEP_SECONDS);
    auto* active = engine->findObject("A")->getComponent<Recorder>();
    auto* inactive = engine->findObject("H")->getComponent<Recorder>();
    EXPECT_EQ(active->steps, 3);
    EXPECT_EQ(inactive->steps, 0);
    // Loading a scene makes the component of an inactive object but holds back its creation hook.
    EXPECT_FALSE(inactive->created());

    engine->findObject("H")->setActive(true);
    // The creation hook runs inside setActive(), before any further frame.
    EXPECT_TRUE(inactive->created());
    engine->runOneFrame(Time::STEP_SECONDS);
    EXPECT_EQ(inactive->steps, 1);

    // The count goes from 3 to 4 in the frame that first stepped H, stays at 4 in the frame while
    // A is off, and reaches 5 in the one after.
    engine->findObject("A")->setActive(false);
    engine->runOneFrame(Time::STEP_SECONDS);
    engine->findObject("A")->setActive(true);
    engine->runOneFrame(Time::STEP_SECONDS);
    EXPECT_EQ(active->steps, 5);  // kept its count through the pause, no second creation
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "a:create"), 1);
}

// Whether a component steps follows its object's activity in the tree however that changes:
// through a parent, a move to another parent, a component added to an inactive object, a copy.
TEST_F(Lifecycle, AComponentStepsExactlyWhileItsObjectIsActiveInTheTree) {
    struct Case {
        const char* name;
        std::function<Recorder*(Engine&)> change;  // returns the recorder to watch
        int steps;                                  // of the watched one over the next 3 frames
    };
    // Looks the recorder up by path, so it only works while C is still under P.
    auto child = [](Engine& engine) { return engine.findObject("P/C")->getComponent<Recorder>(); };
    const Case cases[] = {
        {"left alone", child, 3},
        {"its parent turned off",
         [&](Engine& engine) {
             engine.findObject("P")->setActive(false);
             return child(engine);
         },
         0},
        {"its parent turned off and on",
         [&](Engine& engine) {
             engine.findObject("P")->setActive(false);
             engine.findObject("P")->setActive(true);
             return child(engine);
         },
         3},
        {"moved under an inactive object",
         [&](Engine& engine) {
             // Fetched before the move, since the path P/C leads nowhere afterwards.
             Recorder* watched = child(engine);
             engine.findObject("P/C")->setParent(engine.findObject("Off"));
             return watched;
         },
         0},
        {"moved out from under an inactive object",
         [&](Engine& engine) {
             GameObject& made = engine.createObject("Made", engine.findObject("Off"));
             // Added while the object is still inactive through its parent. Leaving that parent is
             // what turns it active, without a call to setActive().
             auto& added = made.addComponent<Recorder>();
             made.setParent(nullptr);
             return &added;
         },
         3},
        {"added to an inactive object",
         [&](Engine& engine) { return &engine.findObject("Off")->addComponent<Recorder>(); }, 0},
        {"added to an inactive object turned on",
         [&](Engine& engine) {
             auto* added = &engine.findObject("Off")->addComponent<Recorder>();
             engine.findObject("Off")->setActive(true);
             return added;
         },
         3},
        {"in a copy of its parent",
         [&](Engine& engine) {
             GameObject* copy = engine.instantiate(*engine.findObject("P"), {0, 0, 0});
             return copy->find("C")->getComponent<Recorder>();
         },
         3},
        {"in a copy of an inactive object",
         [&](Engine& engine) {
             engine.findObject("Off")->addComponent<Recorder>();
             // The copy takes over the inactive state of its original, so its recorder does not
             // step either.
             GameObject* copy = engine.instantiate(*engine.findObject("Off"), {0, 0, 0});
             return copy->getComponent<Recorder>();
         },
         0},
    };
    json parent{{"name", "P"}};
    parent["children"] = {recorderObject("C", "c")};
    json off{{"name", "Off"}, {"active", false}};
    content.scene("S", {parent, off});
    for (const Case& c : cases) {
        // A new engine for each case, so that no change carries over into the next one.
        auto engine = content.engine("S");
        // Lets the scene's own recorder start first. It then has a step behind it, which is why
        // the count is compared with the one taken after the change.
        engine->runOneFrame(Time::STEP_SECONDS);
        Recorder* watched = c.change(*engine);
        ASSERT_NE(watched, nullptr) << c.name;
        const int before = watched->steps;
        for (int i = 0; i < 3; ++i) engine->runOneFrame(Time::STEP_SECONDS);
        EXPECT_EQ(watched->steps - before, c.steps) << c.name;
    }
}

// A component that cannot start yet waits over many steps and still starts on the step after
// it could, whether the step's caller or another component's start made it ready.
TEST_F(Lifecycle, AWaitingComponentStartsTheStepAfterItIsEnabled) {
    // Late stands before Waker in the file and so comes first in each pass, which puts its turn
    // behind it when Waker's start enables it.
    json late = recorderObject("Late", "late", {{"enabled", false}});
    json waker = recorderObject("Waker", "waker", {{"enabled", false}, {"enablePartnerOnStart", true}, {"partner", "Late"}});
    content.scene("S", {late, waker});
    auto engine = content.engine("S");
    for (int i = 0; i < 5; ++i) engine->runStep();
    // Both were created although disabled: that state holds back the start and the steps, not the
    // creation.
    EXPECT_EQ(journal(), (std::vector<std::string>{"late:create", "waker:create"}));

    engine->findObject("Waker")->getComponent<Recorder>()->setEnabled(true);
    engine->runStep();
    // The waker's start enabled the other after its turn in that pass had gone: no step unstarted.
    EXPECT_EQ(journal(), (std::vector<std::string>{"late:create", "waker:create", "waker:start", "waker:step"}));
    // From here the journal holds the next step alone. Late starts in it and, being first in
    // order, also steps before Waker.
    journal().clear();
    engine->runStep();
    EXPECT_EQ(journal(), (std::vector<std::string>{"late:start", "late:step", "waker:step"}));
}

TEST_F(Lifecycle, ComponentThatDestroysItsObjectDuringCreationStopsThere) {
    json single = recorderObject("M", "m", {{"destroySelfOnCreate", true}});
    // A second component and a child come after the one that destroys the object. Neither may be
    // created, so m2 and child must not appear in the journal.
    single["components"].push_back({{"type", "Recorder"}, {"label", "m2"}});
    single["children"] = {recorderObject("Child", "child")};
    content.scene("S", {single, recorderObject("Other", "o")});
    auto engine = content.engine("S");
    engine->runOneFrame(Time::STEP_SECONDS);
    // The rest of the scene is not affected: the next root is created, started and stepped as
    // usual.
    EXPECT_EQ(journal(), (std::vector<std::string>{"m:create", "o:create", "o:start", "o:step"}));
    EXPECT_EQ(engine->findObject("M"), nullptr);
}

TEST_F(Lifecycle, DestructionIsDeferredAndHandlesReadEmptyAfterIt) {
    json parent = recorderObject("P", "p");
    parent["children"] = {recorderObject("C", "c")};
    content.scene("S", json::array({parent}));
    auto engine = content.engine("S");
    GameObject* p = engine->findObject("P");
    // Taken while everything exists. After the frame below the pointer p must not be used any
    // more, whereas a handle can still be asked.
    Handle<GameObject> parentHandle = p->handle();
    Handle<GameObject> childHandle = p->find("C")->handle();
    Handle<Recorder> componentHandle = p->find("C")->getComponent<Recorder>()->handle<Recorder>();
    engine->destroy(*p);
    EXPECT_TRUE(parentHandle);  // still there until the end of the step or frame
    engine->runOneFrame(Time::STEP_SECONDS);
    EXPECT_FALSE(parentHandle);
    // The child and its component were never destroyed by name; they go along with the parent.
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(componentHandle.get(), nullptr);
    EXPECT_TRUE(engine->roots().empty());
}

TEST_F(Lifecycle, CopyRemapsReferencesInsideAndKeepsThoseOutside) {
    json outside = recorderObject("Outside", "outside");
    // One reference leads out of the copied tree and one into it, and the child below points back
    // up at the root, so both directions inside the tree are covered.
    json source = recorderObject("Source", "source", {{"target", "Outside"}, {"partner", "Source/Inner"}});
    source["children"] = {recorderObject("Inner", "inner", {{"target", "Source"}})};
    content.scene("S", {outside, source});
    auto engine = content.engine("S");
    GameObject* original = engine->findObject("Source");
    GameObject* copy = engine->instantiate(*original, {3, 0, 0});
    auto* copyRoot = copy->getComponent<Recorder>();
    auto* copyInner = copy->find("Inner")->getComponent<Recorder>();
    // Outside is not part of what was copied, so the copy shares it with the original. The two
    // checks after this one expect the copy's own objects, not those of Source.
    EXPECT_EQ(copyRoot->target.get(), engine->findObject("Outside"));
    EXPECT_EQ(copyRoot->partner.get(), copyInner);
    EXPECT_EQ(copyInner->target.get(), copy);
    EXPECT_EQ(copyRoot->label, "source");
}

TEST_F(Lifecycle, SurvivorsGetTheAfterLoadCallAndOthersGo) {
    content.scene("First", {recorderObject("Keeper", "keeper"), recorderObject("Leaver", "leaver")});
    content.scene("Second", {recorderObject("New", "new")});
    auto engine = content.engine("First");
    // Must come before the scene change, as a root not marked this way is removed with its scene.
    engine->keepAcrossLoads(*engine->findObject("Keeper"));
    Handle<GameObject> leaver = engine->findObject("Leaver")->handle();
    engine->loadScene("Second");
    EXPECT_EQ(engine->activeSceneName(), "First");  // takes effect at the end of the frame
    engine->runOneFrame(Time::STEP_SECONDS);
    EXPECT_EQ(engine->activeSceneName(), "Second");
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    EXPECT_FALSE(leaver);
    EXPECT_NE(engine->findObject("Keeper"), nullptr);
    // Second is the second scene added, so its index is 1. The new scene's own recorder gets no
    // such call, as the next check shows.
    EXPECT_NE(std::find(journal().begin(), journal().end(), "keeper:loaded1"), journal().end());
    EXPECT_EQ(std::find(journal().begin(), journal().end(), "new:loaded1"), journal().end());
}

TEST_F(Lifecycle, ScenesLoadByNameAndIndexAndAnUnknownNameKeepsTheCurrentOne) {
    content.scene("First", {recorderObject("A", "a")});
    content.scene("Second", {recorderObject("B", "b")});
    auto engine = content.engine("First");
    // Scenes are numbered from 0 in the order they were added, so this asks for Second.
    engine->loadScene(1);
    engine->runOneFrame(Time::STEP_SECONDS);
    EXPECT_EQ(engine->activeSceneName(), "Second");
    engine->loadScene("First");
    engine->runOneFrame(Time::STEP_SECONDS);
    EXPECT_EQ(engine->activeSceneName(), "First");

    // Drops the messages of the loads above, so the log read at the end belongs to the three bad
    // requests.
    Log::takeCaptured();
    // Second.json does exist at that path, yet a scene is found by its name in the build list and
    // not by a path.
    engine->loadScene("../scenes/Second");
    engine->loadScene("Nowhere");
    engine->loadScene(7);
    engine->runOneFrame(Time::STEP_SECONDS);
    EXPECT_EQ(engine->activeSceneName(), "First");
    EXPECT_NE(engine->findObject("A"), nullptr);
    const std::string log = Log::takeCaptured();
    EXPECT_NE(log.find("'Nowhere' is not in the build list"), std::string::npos);
    EXPECT_NE(log.find("index 7"), std::string::npos);
}

TEST(Clock, StepsPerFrameFollowElapsedTimeAndScale) {
    struct Case {
        double seconds;
        float scale;
        // One entry for each frame in a row, since what a frame returns depends on the time left
        // over from the frames before it.
        std::vector<int> expectedSteps;
    };
    // A step is 0.02 s long. Frames of 0.05 s give 2 steps with 0.01 s left, then 3 from 0.06 s
    // with nothing left, then 2 again. The time scale multiplies the frame's length first, so 0.02
    // s at scale 0.5 gives a step every second frame. A frame of a whole second is held to the
    // limit, and so is the one after it.
    const Case cases[] = {
        {0.02, 1.0f, {1, 1, 1}},
        {0.01, 1.0f, {0, 1, 0, 1}},
        {0.05, 1.0f, {2, 3, 2}},
        {0.02, 2.0f, {2, 2}},
        {0.02, 0.5f, {0, 1, 0, 1}},
        {0.02, 0.0f, {0, 0, 0}},
        {1.00, 1.0f, {Time::MAX_STEPS_PER_FRAME, Time::MAX_STEPS_PER_FRAME}},
    };
    for (const Case& c : cases) {
        // A new clock for each case, so it starts with no time left over.
        Time time;
        time.setTimeScale(c.scale);
        std::vector<int> got;
        for (size_t i = 0; i < c.expectedSteps.size(); ++i) got.push_back(time.beginFrame(c.seconds));
        EXPECT_EQ(got, c.expectedSteps) << c.seconds << " s at scale " << c.scale;
    }
}

TEST_F(Lifecycle, TimeScaleZeroRunsFramesButNoSteps) {
    content.scene("S", {recorderObject("A", "a")});
    auto engine = content.engine("S");
    engine->time().setTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) engine->runOneFrame(Time::STEP_SECONDS);
    auto* recorder = engine->findObject("A")->getComponent<Recorder>();
    EXPECT_EQ(recorder->steps, 0);
    EXPECT_EQ(recorder->frames, 10);
    // The clock agrees with the hooks: it counted the ten frames and not one step.
    EXPECT_EQ(engine->time().stepCount(), 0u);
    EXPECT_EQ(engine->time().frameCount(), 10u);
}

// What a reader keeping its findings per root relies on: each change to the shape of a tree moves
// the stamp of the root it happened under and of no other root, and a root new to the scene comes
// with a stamp above any count seen before (even where it takes a gone root's place in memory).
TEST_F(Lifecycle, EachChangeToATreesShapeMovesTheStampOfItsRootAlone) {
    json a = recorderObject("A", "a");
    a["children"] = {recorderObject("Kid", "kid")};
    content.scene("S", {a, recorderObject("B", "b"), recorderObject("C", "c")});
    content.templ("T", recorderObject("T", "t"));
    struct Case {
        const char* change;
        std::function<void(Engine&)> apply;
        // Names of the roots whose stamp has to change. Roots that are new after the change are
        // not listed, as they are checked in another way.
        std::set<std::string> moved;  // of the roots there before
    };
    const auto kid = [](Engine& engine) -> GameObject& { return *engine.findObject("A/Kid"); };
    // A move between two roots changes both trees. Where a root leaves the top level, as C does
    // when put under B, only the receiving root is left to compare.
    const Case cases[] = {
        {"a child made", [](Engine& engine) { engine.createObject("New", engine.findObject("A")); }, {"A"}},
        {"a root made", [](Engine& engine) { engine.createObject("New"); }, {}},
        {"a copy made", [](Engine& engine) { engine.instantiate(engine.findTemplate("T"), {}); }, {}},
        {"a child destroyed", [&](Engine& engine) { engine.destroy(kid(engine)); }, {"A"}},
        {"a component destroyed", [&](Engine& engine) { engine.destroy(*kid(engine).getComponent<Recorder>()); }, {"A"}},
        {"a component added", [&](Engine& engine) { kid(engine).addComponent<Recorder>(); }, {"A"}},
        {"a tag set", [&](Engine& engine) { kid(engine).setTag("Ground"); }, {"A"}},
        {"a child moved to another root", [&](Engine& engine) { kid(engine).setParent(engine.findObject("B")); }, {"A", "B"}},
        {"a root put under another", [](Engine& engine) { engine.findObject("C")->setParent(engine.findObject("B")); }, {"B"}},
        {"a child made a root", [&](Engine& engine) { kid(engine).setParent(nullptr); }, {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        auto engine = content.engine("S");
        // Keyed by address, because a root made later may share a name with another but not the
        // address of one that still exists.
        std::map<const GameObject*, unsigned long long> before;
        for (const GameObject* root : engine->roots()) before[root] = root->shapeStamp();
        const unsigned long long count = engine->shapeCount();
        c.apply(*engine);
        // Destruction waits for the end of a step or frame, so the stamps are read only after one
        // has run. The starts and steps in that frame must not move a stamp themselves.
        engine->runOneFrame(Time::STEP_SECONDS);
        EXPECT_GT(engine->shapeCount(), count);
        for (const GameObject* root : engine->roots()) {
            const auto was = before.find(root);
            if (was == before.end()) {
                // A root not seen before, such as Kid once it has left A. Its stamp has to lie
                // above the count taken before the change.
                EXPECT_GT(root->shapeStamp(), count) << root->name();
            } else {
                // Checks both directions: a listed root must have a different stamp, and one not
                // listed must have kept its stamp.
                EXPECT_EQ(root->shapeStamp() != was->second, c.moved.count(root->name()) == 1) << root->name();
            }
        }
    }
    // Two engines on the same scene never count alike, so findings kept from one are never taken
    // for the other's.
    auto first = content.engine("S");
    auto second = content.engine("S");
    EXPECT_NE(first->shapeCount(), second->shapeCount());
    EXPECT_NE(first->roots().front()->shapeStamp(), second->roots().front()->shapeStamp());
}

// Changes one step into another component, from inside a step: the steps see each change at
// once, for the components after it in creation order, as they would asked one by one.
class Switcher final : public Component {
    ZEPLARA_COMPONENT(Switcher)
public:
    // No step count is ever -1, so nothing happens until a test sets this.
    int at = -1;
    int steps = 0;
    std::function<void(Engine&)> change;
    void onStep() override {
        // The count is raised on each step, whether or not there is a change to make. The
        // comparison uses the value from before, so the change runs once, in the step that finds
        // steps equal to at.
        if (steps++ == at && change) change(engine());
    }
};

TEST_F(Lifecycle, AChangeMadeDuringAStepReachesTheComponentsStillToStep) {
    Registry::instance().add<Switcher>();
    auto recorder = [](Engine& engine, const char* name) { return engine.findObject(name)->getComponent<Recorder>(); };
    struct Case {
        const char* name;
        std::function<void(Engine&)> before;  // between frames, after every component started
        std::function<void(Engine&)> during;  // in the switcher's second step
        // Steps of the recorders before and after the switcher. A change in the second frame can
        // still affect the later one's step in that frame, but the earlier one has already had its
        // turn.
        int earlySteps, lateSteps;            // over three frames
    };
    // Late, enabled in the second frame, steps in the second and third, which makes 2. Early,
    // enabled at the same moment, steps only in the third, which makes 1. Late, disabled or
    // destroyed then, has only its step from the first frame, even though a destroyed object is
    // removed later.
    const Case cases[] = {
        {"nothing", [](Engine&) {}, [](Engine&) {}, 3, 3},
        {"enables the later one", [&](Engine& e) { recorder(e, "Late")->setEnabled(false); },
         [&](Engine& e) { recorder(e, "Late")->setEnabled(true); }, 3, 2},
        {"disables the later one", [](Engine&) {}, [&](Engine& e) { recorder(e, "Late")->setEnabled(false); }, 3, 1},
        {"turns the later one's object on", [&](Engine& e) { e.findObject("Late")->setActive(false); },
         [&](Engine& e) { e.findObject("Late")->setActive(true); }, 3, 2},
        {"turns the later one's object off", [](Engine&) {}, [&](Engine& e) { e.findObject("Late")->setActive(false); }, 3, 1},
        {"destroys the later one", [](Engine&) {}, [&](Engine& e) { e.destroy(*e.findObject("Late")); }, 3, 1},
        {"enables the earlier one", [&](Engine& e) { recorder(e, "Early")->setEnabled(false); },
         [&](Engine& e) { recorder(e, "Early")->setEnabled(true); }, 1, 3},
        {"enables both, the later one again after a change of its own",
         [&](Engine& e) {
             recorder(e, "Early")->setEnabled(false);
             recorder(e, "Late")->setEnabled(false);
         },
         [&](Engine& e) {
             recorder(e, "Early")->setEnabled(true);
             // Turning the object off and on while its component is still disabled must neither
             // lose its place in the running step nor give it a second step there.
             e.findObject("Late")->setActive(false);
             e.findObject("Late")->setActive(true);
             recorder(e, "Late")->setEnabled(true);
         },
         1, 2},
        {"adds a component to the later object", [](Engine&) {},
         [&](Engine& e) { e.findObject("Late")->addComponent<Recorder>().label = "added"; }, 3, 3},
    };
    json switcher{{"name", "Switcher"}, {"components", {{{"type", "Switcher"}}}}};
    // The order in the file decides the order of steps, so the switcher has to stand between the
    // two recorders.
    content.scene("S", {recorderObject("Early", "early"), switcher, recorderObject("Late", "late")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = content.engine("S");
        // Gets all the starts done, so that the counts below are not mixed up with a component
        // still waiting for its first step.
        engine->runOneFrame(Time::STEP_SECONDS);
        c.before(*engine);
        auto* sw = engine->findObject("Switcher")->getComponent<Switcher>();
        // One frame has run, so steps is 1 and at becomes 2. The switcher finds that value in the
        // second of the three frames below.
        sw->at = sw->steps + 1;
        sw->change = c.during;
        // The journal is cleared only before the whole test, so each case counts from where the
        // earlier ones ended.
        const size_t from = journal().size();
        for (int i = 0; i < 3; ++i) engine->runOneFrame(Time::STEP_SECONDS);
        // Counts entries in the journal instead of asking the component, since one case has
        // destroyed Late by now. The recorder added in the last case has its own label and stays
        // out of both counts.
        auto stepsOf = [&](const std::string& label) {
            return static_cast<int>(std::count(journal().begin() + static_cast<long>(from), journal().end(), label + ":step"));
        };
        EXPECT_EQ(stepsOf("early"), c.earlySteps);
        EXPECT_EQ(stepsOf("late"), c.lateSteps);
    }
}

}  // namespace
}  // namespace zeplara
