#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Animator.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/WorldText.h"

namespace zeplara {

// Runs the "Demo" scene: walks the figure through running, flying, falling and dying on a loop
// of physics steps, bursts the bubble now and then, and wires the demo controls (the buttons
// count clicks and holds, the slider sets the animation speed, the text input is the caption).
class DemoDirector final : public Component {
    ZEPLARA_COMPONENT(DemoDirector)
public:
    ObjectRef player;  // moved around; its children are the figure and the balloons
    ComponentRef<Animator> figure;
    ObjectRef balloons;
    ObjectRef bubble;  // its first child carries the burst animator
    ComponentRef<WorldText> caption;
    ComponentRef<WorldText> captionShadow;
    ComponentRef<UIText> status;
    ComponentRef<UIButton> clickButton;
    ComponentRef<UIButton> holdButton;
    ComponentRef<UIText> buttonReport;
    ComponentRef<UISlider> speedSlider;
    ComponentRef<UIText> speedLabel;
    ComponentRef<UITextInput> captionInput;
    // Steps of one loop of the figure's walk, and between two bubble bursts.
    int loopSteps = 500;
    int bubbleSteps = 220;

    void describe(Fields& fields) override;
    void onStart() override;
    void onStep() override;

private:
    void report();
    void setCaption(const std::string& text);
    int step_ = 0;
    int clicks_ = 0;
    int holding_ = 0;
};

}  // namespace zeplara
