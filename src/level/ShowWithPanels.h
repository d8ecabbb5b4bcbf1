#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Draws its UI (texts and images, its children's too) only while one of `panels` is open, such as
// the level's earnings, which count up only while a panel has the game frozen.
class ShowWithPanels final : public Component {
    ZEPLARA_COMPONENT(ShowWithPanels)
public:
    std::vector<ObjectRef> panels;

    void describe(Fields& fields) override;
    void onCreate() override;
    void onFrame() override;

private:
    void show(bool shown);
    bool shown_ = true;
};

}  // namespace zeplara
