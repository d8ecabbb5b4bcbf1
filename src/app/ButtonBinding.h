#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Binds the UI button on its object to game operations named in content, e.g. a click that
// runs "GameController.PlayButton" on the scene's controller object. The names are checked
// when the scene loads.
class ButtonBinding final : public Component {
    ZEPLARA_COMPONENT(ButtonBinding)
public:
    ObjectRef target;
    std::vector<AssetRef> onClick;
    std::vector<AssetRef> onPress;
    std::vector<AssetRef> onRelease;

    void describe(Fields& fields) override;
    void onCreate() override;
};

}  // namespace zeplara
