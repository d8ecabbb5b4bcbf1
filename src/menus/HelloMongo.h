#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zeplara {

class Engine;

// Sends a player's written opinion to the feedback database. As a component it does nothing.
class HelloMongo final : public Component {
    ZEPLARA_COMPONENT(HelloMongo)
public:
    // Queues the opinion for the feedback database and returns at once; nothing is shown to
    // the player, whether it arrives or not.
    static void SendUserOpinion(const Engine& engine, const std::string& message);
};

}  // namespace zeplara
