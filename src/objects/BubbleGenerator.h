#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Makes bubbles as its children: a plain one keeps one at a time and makes the next
// `SPAWN_DELAY` + 1 steps after the last is gone, a fast one makes one every `SPAWN_DELAY` + 1
// steps. A new bubble sounds through the generator's clip list.
class BubbleGenerator final : public Component {
    ZEPLARA_COMPONENT(BubbleGenerator)
public:
    static constexpr int SPAWN_DELAY = 60;

    TemplateRef bubblePrefab;
    bool fastGenerator = false;

    void describe(Fields& fields) override;
    void onStep() override;

    int liveChildren() const;

private:
    int counter = -1;
};

}  // namespace zeplara
