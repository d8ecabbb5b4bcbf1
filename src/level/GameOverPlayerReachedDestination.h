#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

// Wins the level each time the player enters this object's trigger area.
class GameOverPlayerReachedDestination final : public Component {
    ZEPLARA_COMPONENT(GameOverPlayerReachedDestination)
public:
    ObjectRef gameController;

    void describe(Fields& fields) override;
    void onTriggerEnter(const Contact& contact) override;
};

}  // namespace zeplara
