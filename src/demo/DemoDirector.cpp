/*
 * Drives a scripted showcase from a step counter and a handful of control callbacks. onStart hooks
 * the buttons, slider and text input, whose callbacks change the counts, the animation speed and
 * the caption. After that onStep turns the step count into a position in the LEGS table, moves the
 * player root, feeds the animator its parameters and cycles the bubble. References are tested
 * before use, so a scene may leave some of them unset.
 */
#include "demo/DemoDirector.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/ui/SpriteRenderer.h"

namespace zeplara {

namespace {

// One leg of the figure's loop: from `start` to `end` over steps [begin, finish).
struct Leg {
    int begin;
    int finish;
    Vec2 start;
    Vec2 end;
    bool facingLeft;
    bool onGround;
    bool moving;
    bool dead;
};

constexpr float GROUND = -2.75f;
// Fractions of the loop, so a longer loop only slows the walk down.
const Leg LEGS[] = {
    {0, 50, {-5.5f, GROUND}, {-5.5f, GROUND}, false, true, false, false},
    {50, 150, {-5.5f, GROUND}, {-2.5f, GROUND}, false, true, true, false},
    {150, 260, {-2.5f, GROUND}, {-3.5f, GROUND + 2.6f}, true, false, true, false},
    {260, 350, {-3.5f, GROUND + 2.6f}, {-3.9f, GROUND}, true, false, false, false},
    {350, 420, {-3.9f, GROUND}, {-3.9f, GROUND}, true, true, false, true},
    {420, 500, {-3.9f, GROUND}, {-5.5f, GROUND}, true, true, true, false},
};
// Equals the last leg's finish. Legs must stay in ascending order without gaps, since onStep picks
// by begin alone and divides by finish minus begin.
constexpr int LEG_UNITS = 500;

}  // namespace

void DemoDirector::describe(Fields& fields) {
    fields.add("player", player).add("figure", figure).add("balloons", balloons).add("bubble", bubble);
    fields.add("caption", caption).add("captionShadow", captionShadow).add("status", status);
    fields.add("clickButton", clickButton).add("holdButton", holdButton).add("buttonReport", buttonReport);
    fields.add("speedSlider", speedSlider).add("speedLabel", speedLabel).add("captionInput", captionInput);
    fields.add("loopSteps", loopSteps).add("bubbleSteps", bubbleSteps);
}

void DemoDirector::onStart() {
    if (clickButton) {
        clickButton->addOnClick([this] {
            ++clicks_;
            report();
        });
    }
    if (holdButton) {
        holdButton->addEntry(ButtonEvent::Press, [this] {
            ++holding_;
            report();
        });
        holdButton->addEntry(ButtonEvent::Release, [this] {
            // Stops at zero, so a release without a counted press cannot cancel out a later press.
            holding_ = std::max(0, holding_ - 1);
            report();
        });
    }
    if (speedSlider) {
        speedSlider->addOnValueChanged([this](float value) {
            if (figure) figure->speed = value;
            char text[64];
            std::snprintf(text, sizeof text, "Animation speed %.2fx", static_cast<double>(value));
            if (speedLabel) speedLabel->text = text;
        });
        // The figure takes the slider's starting value here; the label is written only by the
        // callback.
        if (figure) figure->speed = speedSlider->value;
    }
    if (captionInput) {
        captionInput->onValueChanged.push_back([this](const std::string& text) { setCaption(text); });
        // An empty input leaves the scene's own caption in place at the start; clearing it later
        // shows the placeholder.
        if (!captionInput->text.empty()) setCaption(captionInput->text);
    }
    report();
}

void DemoDirector::setCaption(const std::string& text) {
    const std::string shown = text.empty() ? std::string("(type a caption)") : text;
    if (caption) caption->text = shown;
    if (captionShadow) captionShadow->text = shown;
}

void DemoDirector::report() {
    if (!buttonReport) return;
    // Two clicks and one held pointer give "Clicked 2 times  -  held by 1 pointer".
    std::string text = clicks_ == 0 ? "Not clicked yet" : "Clicked " + std::to_string(clicks_) + (clicks_ == 1 ? " time" : " times");
    if (holding_ > 0) text += "  -  held by " + std::to_string(holding_) + (holding_ == 1 ? " pointer" : " pointers");
    buttonReport->text = text;
}

void DemoDirector::onStep() {
    ++step_;
    const int loop = std::max(1, loopSteps);
    // Scales the step to a range from 0 up to, but not including, 500: with loopSteps 1000, step
    // 400 gives unit 200.
    const float unit = static_cast<float>(step_ % loop) * static_cast<float>(LEG_UNITS) / static_cast<float>(loop);
    const Leg* leg = &LEGS[0];
    // The last leg already begun wins: unit 200 picks the one from 150 to 260, with progress
    // 50/110, about 0.45.
    for (const Leg& candidate : LEGS) {
        if (unit >= static_cast<float>(candidate.begin)) leg = &candidate;
    }
    const float progress = (unit - static_cast<float>(leg->begin)) / static_cast<float>(leg->finish - leg->begin);
    const Vec2 at = leg->start + (leg->end - leg->start) * progress;
    if (GameObject* root = player.get()) {
        const Vec3 before = root->position();
        root->setPosition({at.x, at.y, before.z});
        // A half turn about y mirrors the figure, which is how characters face left.
        root->setLocalEulerAngles({0.0f, leg->facingLeft ? 180.0f : 0.0f, 0.0f});
        if (figure) {
            // The leg's length in seconds, so that the velocity matches the movement shown: at
            // loopSteps 1000 the 110-unit climb lasts 220 steps.
            const float seconds = static_cast<float>(leg->finish - leg->begin) * static_cast<float>(loop) /
                                  static_cast<float>(LEG_UNITS) * static_cast<float>(Time::STEP_SECONDS);
            figure->setFloat("verticalVelocity", (leg->end.y - leg->start.y) / seconds);
        }
    }
    if (figure) {
        figure->setBool("isOnTheGround", leg->onGround);
        figure->setBool("leftOrRightPressed", leg->moving);
        figure->setBool("playerIsDead", leg->dead);
    }
    if (GameObject* strings = balloons.get()) strings->setActive(!leg->dead);
    if (status && figure) status->text = "Animator state: " + figure->currentState();

    GameObject* bubbleRoot = bubble.get();
    GameObject* picture = bubbleRoot ? bubbleRoot->child(0) : nullptr;
    if (!picture) return;
    auto* burst = picture->getComponent<Animator>();
    auto* sprite = picture->getComponent<SpriteRenderer>();
    // With bubbleSteps 220 the burst starts at step 110 and a fresh bubble returns at step 220,
    // then this repeats. The minimum of 2 keeps the modulus off zero.
    const int phase = step_ % std::max(2, bubbleSteps);
    if (phase == bubbleSteps / 2 && burst) burst->setEnabled(true);
    if (phase == 0 && burst && sprite) {
        // A fresh bubble: the burst animator waits, disabled, for the next pop.
        burst->setEnabled(false);
        sprite->setSprite("demo_bubble");
    }
}

}  // namespace zeplara
