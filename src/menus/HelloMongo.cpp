/*
 * Hands an opinion to the current engine's feedback service; without an engine or that service the
 * message is dropped silently.
 */
#include "menus/HelloMongo.h"

#include "platform/core/Engine.h"
#include "platform/services/FeedbackClient.h"

namespace zeplara {

ZEPLARA_REGISTER_COMPONENT(HelloMongo)

void HelloMongo::SendUserOpinion(const std::string& message) {
    Engine* engine = Engine::current();
    FeedbackClient* feedback = engine ? engine->service<FeedbackClient>() : nullptr;
    if (feedback) feedback->sendUserOpinion(message);
}

}  // namespace zeplara
