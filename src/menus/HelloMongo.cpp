#include "menus/HelloMongo.h"

#include "platform/core/Engine.h"
#include "platform/services/FeedbackClient.h"

namespace zeplara {

void HelloMongo::SendUserOpinion(const std::string& message) {
    Engine* engine = Engine::current();
    FeedbackClient* feedback = engine ? engine->service<FeedbackClient>() : nullptr;
    if (feedback) feedback->sendUserOpinion(message);
}

}  // namespace zeplara
