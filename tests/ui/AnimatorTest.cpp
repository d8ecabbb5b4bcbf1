/*
 * Plays an animated figure through small scenes and checks which state its parameters lead to and
 * which sprite its renderer then shows. Each test calls figureScene, which writes the rules as a
 * content file, loads a fresh scene and points animator_ and sprite_ at the figure's components;
 * the test then sets parameters, advances with steps and reads the state and sprite back. Both
 * pointers belong to the returned engine, so they must not be used after it is gone. Sprites and
 * animator definitions sit in static stores outside the engine, hence the clearing in TearDown and
 * between sets of bad rules.
 */
#include <functional>

#include <gtest/gtest.h>

#include "core/TestContent.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorDefinition.h"
#include "platform/ui/SpriteAssets.h"
#include "platform/ui/SpriteRenderer.h"

namespace zeplara {
namespace {

using nlohmann::json;
using testing::TestContent;

// Two ways out can hold at once, and then the order decides: a dead figure off the ground and
// falling fits both "dead" and "fall", and "dead" is listed first. That first transition names no
// "from", so it applies whatever the state. BadRules edits by position and counts on "run" being
// states[1] and "dead" being transitions[0], with 4 parameters, 7 states and 7 transitions in all.
const json FIGURE_RULES = {
    {"version", 1},
    {"parameters", {{"isOnTheGround", true}, {"leftOrRightPressed", false}, {"playerIsDead", false}, {"verticalVelocity", 0}}},
    {"initial", "idle"},
    {"states",
     {{{"name", "idle"}, {"sprite", "idle"}},
      {{"name", "run"}, {"frames", {"run0", "run1"}}, {"fps", 10}},
      {{"name", "fly"}, {"sprite", "fly"}},
      {{"name", "fall"}, {"sprite", "fall"}},
      {{"name", "dead"}, {"sprite", "dead"}},
      {{"name", "pop"}, {"frames", {"pop0", "pop1"}}, {"fps", 25}, {"loop", false}},
      {{"name", "gone"}, {"sprite", ""}}}},
    {"transitions",
     {{{"to", "dead"}, {"when", {{"playerIsDead", true}}}},
      {{"from", "dead"}, {"to", "idle"}, {"when", {{"playerIsDead", false}}}},
      {{"from", {"idle", "fly", "fall"}}, {"to", "run"}, {"when", {{"isOnTheGround", true}, {"leftOrRightPressed", true}}}},
      {{"from", {"run", "fly", "fall"}}, {"to", "idle"}, {"when", {{"isOnTheGround", true}, {"leftOrRightPressed", false}}}},
      {{"from", {"idle", "run", "fall"}}, {"to", "fly"}, {"when", {{"isOnTheGround", false}, {"verticalVelocity", {{"above", -0.5}}}}}},
      {{"from", {"idle", "run", "fly"}}, {"to", "fall"}, {"when", {{"isOnTheGround", false}, {"verticalVelocity", {{"below", -0.5}}}}}},
      {{"from", "pop"}, {"to", "gone"}, {"atEnd", true}}}}};

class Animation : public ::testing::Test {
protected:
    // Each sprite that the rules name needs a file here: a frame without one fails the load, as
    // the 'run9' case below shows.
    void SetUp() override {
        for (const char* name : {"idle", "run0", "run1", "fly", "fall", "dead", "pop0", "pop1"}) {
            content.write(std::string("sprites/") + name + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"/>");
        }
    }
    // The stores are static and outlive the fixture, and the tests reuse the controller name
    // "figure" for different rules, so nothing may be left for the next test.
    void TearDown() override {
        SpriteAssets::clear();
        AnimatorDefinition::clear();
    }
    // Returns the engine even when the scene failed to load, so that a test can read lastError().
    // Fields in `animator` are merged into the Animator component, as {"enabled", false} is for
    // the disabled case.
    std::unique_ptr<Engine> figureScene(const json& rules, json animator = json::object()) {
        // The rules must be on disk before content.engine() below loads the scene that refers to
        // them.
        content.write("animators/figure.json", rules.dump());
        json component{{"type", "Animator"}, {"controller", "figure"}};
        component.update(animator);
        // The number goes up here and is reused as it stands when the engine is asked for, so both
        // name the same scene: "S1" on the first call, "S2" on the second. Loops that build
        // several engines thus get a scene of their own each time.
        content.scene("S" + std::to_string(++scenes_),
                      {{{"name", "Figure"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "idle"}}, component}}}});
        auto engine = content.engine("S" + std::to_string(scenes_));
        // After a failed load there is no Figure, and the pointers become null instead of still
        // pointing into the engine of an earlier call.
        animator_ = engine->findObject("Figure") ? engine->findObject("Figure")->getComponent<Animator>() : nullptr;
        sprite_ = engine->findObject("Figure") ? engine->findObject("Figure")->getComponent<SpriteRenderer>() : nullptr;
        return engine;
    }
    // Each frame is given exactly one physics step of time, so at time scale 1 `count` is also the
    // number of steps the animator sees.
    void steps(Engine& engine, int count) {
        for (int i = 0; i < count; ++i) engine.runOneFrame(Time::STEP_SECONDS);
    }

    TestContent content;
    // Not owned: the engine returned by figureScene owns the object and its components.
    Animator* animator_ = nullptr;
    SpriteRenderer* sprite_ = nullptr;
    int scenes_ = 0;
};

TEST_F(Animation, ParametersChooseTheState) {
    struct Case {
        bool ground, moving, dead;
        float verticalVelocity;
        const char* state;
        const char* sprite;
    };
    // The third case is in the air at speed 1, above the -0.5 limit, so it flies although a
    // direction is pressed. The fourth, at -2, is below the limit and falls. The two dead cases
    // also fit "run" and "fall", and check that death comes first.
    const Case cases[] = {
        {true, false, false, 0, "idle", "idle"},  {true, true, false, 0, "run", "run0"},
        {false, true, false, 1, "fly", "fly"},    {false, false, false, -2, "fall", "fall"},
        {true, true, true, 0, "dead", "dead"},    {false, false, true, -2, "dead", "dead"},
    };
    for (const Case& c : cases) {
        // A new engine per case starts again from "idle"; otherwise the result would depend on the
        // state the case before had reached.
        auto engine = figureScene(FIGURE_RULES);
        ASSERT_NE(animator_, nullptr) << engine->lastError();
        animator_->setBool("isOnTheGround", c.ground);
        animator_->setBool("leftOrRightPressed", c.moving);
        animator_->setBool("playerIsDead", c.dead);
        animator_->setFloat("verticalVelocity", c.verticalVelocity);
        steps(*engine, 1);
        EXPECT_EQ(animator_->currentState(), c.state) << c.state;
        EXPECT_EQ(sprite_->spriteName(), c.sprite) << c.state;
        EXPECT_EQ(animator_->getBool("playerIsDead"), c.dead);
        EXPECT_FLOAT_EQ(animator_->getFloat("verticalVelocity"), c.verticalVelocity);
    }
}

// Declared parameters live apart from the others; both must read back what was set.
TEST_F(Animation, DeclaredAndUndeclaredParametersReadBackWhatWasSet) {
    auto engine = figureScene(FIGURE_RULES);
    ASSERT_NE(animator_, nullptr);
    EXPECT_TRUE(animator_->getBool("isOnTheGround"));  // the declared default
    EXPECT_FALSE(animator_->getBool("neverSet"));
    EXPECT_EQ(animator_->getFloat("neverSet"), 0.0f);
    animator_->setBool("isOnTheGround", false);
    animator_->setBool("extra", true);
    animator_->setFloat("verticalVelocity", -2.0f);
    animator_->setFloat("extraSpeed", 3.5f);
    EXPECT_FALSE(animator_->getBool("isOnTheGround"));
    EXPECT_TRUE(animator_->getBool("extra"));
    EXPECT_EQ(animator_->getFloat("verticalVelocity"), -2.0f);
    EXPECT_EQ(animator_->getFloat("extraSpeed"), 3.5f);
    // The rules read the declared ones: off the ground and falling fast.
    steps(*engine, 1);
    EXPECT_EQ(animator_->currentState(), "fall");
}

// The step that enters "run" shows its first frame, and the counts that follow start from there.
TEST_F(Animation, SequencesAdvanceWithPhysicsStepsAtTheirFrameRateTimesTheSpeed) {
    auto engine = figureScene(FIGURE_RULES);
    animator_->setBool("leftOrRightPressed", true);
    steps(*engine, 1);
    ASSERT_EQ(animator_->currentState(), "run");
    // 10 frames a second: a frame lasts 5 steps of 0.02 s.
    steps(*engine, 5);
    EXPECT_EQ(sprite_->spriteName(), "run1");
    steps(*engine, 5);
    EXPECT_EQ(sprite_->spriteName(), "run0") << "the run loops";
    animator_->speed = 2.0f;
    // At double speed a frame lasts 0.05 s, which is 2.5 steps, so two steps are too few and the
    // third brings the next frame.
    steps(*engine, 3);
    EXPECT_EQ(sprite_->spriteName(), "run1");
    engine->time().setTimeScale(0.0f);
    // A copy, so that the comparison is with the name as it was and not with the renderer's
    // current one.
    const std::string frozen = sprite_->spriteName();
    for (int i = 0; i < 20; ++i) engine->runOneFrame(Time::STEP_SECONDS);
    EXPECT_EQ(sprite_->spriteName(), frozen) << "a paused game freezes its animations";
}

// No transition leads to "pop", so play() is the way in, and it puts pop0 in place at once, before
// a step is run. The rules for "idle" do not list "pop" as a source either, so standing on the
// ground does not cut the sequence short.
TEST_F(Animation, ASequenceThatDoesNotLoopEndsAndCanLeadOn) {
    auto engine = figureScene(FIGURE_RULES);
    steps(*engine, 1);
    ASSERT_TRUE(animator_->play("pop"));
    EXPECT_EQ(sprite_->spriteName(), "pop0");
    // At 25 frames a second a frame lasts 0.04 s, or 2 steps: pop1 comes after 2 steps and the
    // sequence is over after 4. The 3 further steps below make 5, past the end, where the "atEnd"
    // transition leads to "gone".
    steps(*engine, 2);
    EXPECT_EQ(sprite_->spriteName(), "pop1");
    steps(*engine, 3);
    EXPECT_EQ(animator_->currentState(), "gone");
    EXPECT_EQ(sprite_->spriteName(), "") << "an empty frame shows nothing";
    EXPECT_FALSE(animator_->play("nonsense"));
}

TEST_F(Animation, ADisabledAnimatorLeavesTheSpriteAloneAndStartsOverWhenEnabled) {
    auto engine = figureScene(FIGURE_RULES, {{"enabled", false}});
    sprite_->setSprite("fly");
    animator_->setBool("leftOrRightPressed", true);
    steps(*engine, 10);
    EXPECT_EQ(sprite_->spriteName(), "fly");
    // Enabling puts the initial state and its sprite in place immediately, over the "fly" set by
    // hand. The pressed direction is acted on at the next step.
    animator_->setEnabled(true);
    EXPECT_EQ(animator_->currentState(), "idle");
    EXPECT_EQ(sprite_->spriteName(), "idle");
    steps(*engine, 1);
    EXPECT_EQ(animator_->currentState(), "run") << "parameters set while disabled still count";
}

// Each case spoils one thing in a copy of the good rules. The failure shows in two places:
// lastError() says that the scene found no such animator, while the log names the rules file and
// the reason.
TEST_F(Animation, BadRulesFailTheSceneLoadNamingTheProblem) {
    struct Case {
        const char* what;
        // Edits the case's own copy of the rules in place.
        std::function<void(json&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"an unknown version", [](json& rules) { rules["version"] = 2; }, "unsupported version"},
        {"a transition to no state", [](json& rules) { rules["transitions"][0]["to"] = "limbo"; }, "no state 'limbo'"},
        {"a condition on an undeclared parameter",
         [](json& rules) { rules["transitions"][0]["when"] = {{"isFlying", true}}; }, "no bool parameter 'isFlying'"},
        {"a float tested like a bool",
         [](json& rules) { rules["transitions"][0]["when"] = {{"verticalVelocity", true}}; }, "no bool parameter"},
        {"a frame that is not a sprite", [](json& rules) { rules["states"][1]["frames"][1] = "run9"; }, "no sprite named 'run9'"},
        {"a sequence without a frame rate", [](json& rules) { rules["states"][1].erase("fps"); }, "frame rate"},
        {"frames past the limit", [](json& rules) {
             // "run" has 2 frames already, so 300 more make 302. The text looked for stops at "has
             // 30" and so matches the start of that count.
             for (int i = 0; i < 300; ++i) rules["states"][1]["frames"].push_back(rules["states"][1]["frames"][0]);
         }, "states[1].frames: has 30"},
        {"states past the limit", [](json& rules) {
             // 7 states and 70 more make 77. The new names differ from each other, so the count is
             // the one thing wrong.
             for (int i = 0; i < 70; ++i) rules["states"].push_back({{"name", "s" + std::to_string(i)}, {"sprite", "idle"}});
         }, "states: has 7"},
        {"transitions past the limit", [](json& rules) {
             // 7 transitions and 260 more make 267, which "has 26" matches.
             for (int i = 0; i < 260; ++i) rules["transitions"].push_back(rules["transitions"][0]);
         }, "transitions: has 26"},
        {"parameters past the limit", [](json& rules) {
             // Parameters are keys of a JSON object, where a repeated name would replace the
             // earlier one; the numbered names make all 70 count, giving 74 with the 4 declared.
             for (int i = 0; i < 70; ++i) rules["parameters"]["p" + std::to_string(i)] = true;
         }, "parameters: has 7"},
        {"a parameter name that forges a line", [](json& rules) { rules["parameters"]["x\n[error] forged"] = "text"; },
         "parameters.x\\n[error] forged"},
    };
    // The errors are expected here, so they are kept off the test output until the loop is done
    // and read through takeCaptured() instead.
    Log::setStderrEnabled(false);
    for (const Case& c : cases) {
        json rules = FIGURE_RULES;
        c.spoil(rules);
        // Whatever was captured earlier is taken and dropped, so that `logged` holds what this
        // case's load wrote.
        Log::takeCaptured();
        auto engine = figureScene(rules);
        const std::string logged = Log::takeCaptured();
        EXPECT_EQ(animator_, nullptr) << c.what << ": the scene should not load";
        EXPECT_NE(engine->lastError().find("no animator named 'figure'"), std::string::npos) << c.what << ": " << engine->lastError();
        EXPECT_NE(logged.find("animators/figure.json"), std::string::npos) << c.what << ": " << logged;
        // The last case puts a real line break in a parameter name and looks for a backslash
        // followed by n: it passes when the log writes the break out escaped, on the same line.
        EXPECT_NE(logged.find(c.message), std::string::npos) << c.what << ": " << logged;
        // The next case writes different rules under the same name, so no definition may be kept
        // from this one.
        AnimatorDefinition::clear();
    }
    Log::setStderrEnabled(true);
}

// A script keeps one parameter for every animator it drives: its place must follow the rules of
// the animator it is used with, whichever it was used with before.
TEST_F(Animation, AKeptParameterFollowsTheRulesOfTheAnimatorItIsUsedWith) {
    // JSON objects keep their keys sorted by name, and these are sorted already:
    // leftOrRightPressed comes third here and second in FIGURE_RULES, whichever of the two orders
    // is used.
    const json otherRules = {{"version", 1},
                             {"parameters", {{"aFirst", false}, {"aSecond", false}, {"leftOrRightPressed", false}}},
                             {"initial", "idle"},
                             {"states", {{{"name", "idle"}, {"sprite", "idle"}}, {{"name", "run"}, {"sprite", "run0"}}}},
                             {"transitions", {{{"from", "idle"}, {"to", "run"}, {"when", {{"leftOrRightPressed", true}}}}}}};
    content.write("animators/other.json", otherRules.dump());
    auto engine = figureScene(FIGURE_RULES);
    ASSERT_NE(animator_, nullptr) << engine->lastError();
    // The object stays inactive while it is put together, so the controller's name is set before
    // the animator becomes active. The engine owns the result.
    auto animated = [&](const char* name, const char* controller) -> Animator& {
        GameObject& object = engine->createObject(name);
        object.setActive(false);
        object.addComponent<SpriteRenderer>();
        auto& made = object.addComponent<Animator>();
        made.controller.name = controller;
        object.setActive(true);
        return made;
    };
    Animator& other = animated("Other", "other");
    Animator& ruleless = animated("Ruleless", "");
    Animator::Parameter pressed("leftOrRightPressed");
    Animator::Parameter undeclared("notInTheRules");

    // The kept parameter meets an animator without rules first, so having found no declared place
    // there must not stick when it is used on the others.
    ruleless.setBool(pressed, true);
    EXPECT_TRUE(ruleless.getBool("leftOrRightPressed")) << "an animator without rules keeps it aside";
    // Declared second in one set of rules and third in the other: used by turns on both.
    for (int round = 0; round < 2; ++round) {
        // A place remembered from the wrong animator would show: the figure's second place is
        // aSecond in the other rules, and the other's third place is playerIsDead in the figure's.
        // The rounds write true and then false, and each use follows one on a different animator.
        other.setBool(pressed, round == 0);
        animator_->setBool(pressed, round == 0);
        EXPECT_EQ(other.getBool("leftOrRightPressed"), round == 0);
        EXPECT_EQ(animator_->getBool("leftOrRightPressed"), round == 0);
        EXPECT_FALSE(other.getBool("aSecond")) << "its neighbour in the rules is left alone";
        EXPECT_FALSE(animator_->getBool("playerIsDead"));
        EXPECT_TRUE(animator_->getBool("isOnTheGround"));
    }
    animator_->setBool(pressed, true);
    other.setBool(pressed, true);
    // One undeclared name takes a bool and a float, and both must read back.
    animator_->setBool(undeclared, true);
    animator_->setFloat(undeclared, 2.5f);
    EXPECT_TRUE(animator_->getBool("notInTheRules"));
    EXPECT_EQ(animator_->getFloat("notInTheRules"), 2.5f);
    steps(*engine, 1);
    EXPECT_EQ(animator_->currentState(), "run");
    EXPECT_EQ(other.currentState(), "run");
    EXPECT_EQ(ruleless.currentState(), "");
    Animator::Parameter both("verticalVelocity");
    animator_->setBool(both, true);
    animator_->setFloat(both, -2.0f);
    EXPECT_EQ(animator_->getFloat("verticalVelocity"), -2.0f) << "one kept name set as a bool, then as a float";
}

// A state that no way out left at the last step is not looked at again until something it
// reads changes: every kind of change must still lead out at the next step.
TEST_F(Animation, AStateThatHeldLeavesAtTheStepAfterAnythingItReadsChanges) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> change;
        const char* state;
        const char* sprite;
    };
    // The cases below capture these two by reference, so they are declared first and outlive them.
    Animator::Parameter pressed("leftOrRightPressed");
    Animator::Parameter velocity("verticalVelocity");
    // In the float cases the figure leaves the ground while its speed is still 0, which alone
    // would mean "fly"; the choice is made at the step, when the speed is already -2. In "nothing
    // read", "extra" is in no rule and isOnTheGround is set to the value it had, so "idle" stays.
    const Case cases[] = {
        {"a bool by name", [](Animator& a) { a.setBool("leftOrRightPressed", true); }, "run", "run0"},
        {"a bool kept", [&](Animator& a) { a.setBool(pressed, true); }, "run", "run0"},
        {"a float by name", [](Animator& a) { a.setBool("isOnTheGround", false); a.setFloat("verticalVelocity", -2.0f); }, "fall", "fall"},
        {"a float kept", [&](Animator& a) { a.setBool("isOnTheGround", false); a.setFloat(velocity, -2.0f); }, "fall", "fall"},
        {"a jump to a state", [](Animator& a) { a.play("fly"); a.setBool("isOnTheGround", false); a.setFloat("verticalVelocity", -2.0f); }, "fall", "fall"},
        {"nothing read", [](Animator& a) { a.setBool("extra", true); a.setBool("isOnTheGround", true); }, "idle", "idle"},
    };
    for (const Case& c : cases) {
        auto engine = figureScene(FIGURE_RULES);
        ASSERT_NE(animator_, nullptr) << engine->lastError();
        // Several steps without a change make "idle" a state that has held before the change
        // comes.
        steps(*engine, 5);
        ASSERT_EQ(animator_->currentState(), "idle");
        c.change(*animator_);
        steps(*engine, 1);
        EXPECT_EQ(animator_->currentState(), c.state) << c.what;
        EXPECT_EQ(sprite_->spriteName(), c.sprite) << c.what;
    }
}

// The animator skips putting a frame in place that it put there already; a sprite named over it,
// or another renderer taking the place of its own, must still show the animator's frame.
TEST_F(Animation, TheFrameComesBackOverASpriteNamedMeanwhileAndOnANewRenderer) {
    auto engine = figureScene(FIGURE_RULES);
    ASSERT_NE(animator_, nullptr) << engine->lastError();
    steps(*engine, 3);
    sprite_->setSprite("fly");
    steps(*engine, 1);
    EXPECT_EQ(sprite_->spriteName(), "idle") << "named over on a frame already shown";

    GameObject& figure = animator_->gameObject();
    auto& replacement = figure.addComponent<SpriteRenderer>();
    replacement.setSprite("dead");
    steps(*engine, 1);
    EXPECT_EQ(replacement.spriteName(), "dead") << "a second renderer is not the animator's";
    // sprite_ must not be used from here on; the checks go through the replacement.
    engine->destroy(*sprite_);
    steps(*engine, 1);
    EXPECT_EQ(replacement.spriteName(), "idle") << "the first one gone, the next takes the frames";
    animator_->setBool("leftOrRightPressed", true);
    // One step enters "run" and five more, 0.1 s at 10 frames a second, bring its second frame.
    steps(*engine, 6);
    EXPECT_EQ(replacement.spriteName(), "run1");
}

}  // namespace
}  // namespace zeplara
