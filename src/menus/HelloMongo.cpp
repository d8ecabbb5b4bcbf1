#include "menus/HelloMongo.h"

#include "platform/core/Engine.h"
#include "platform/services/FeedbackClient.h"

namespace zeplara {

ZEPLARA_REGISTER_COMPONENT(HelloMongo)

void HelloMongo::SendUserOpinion(const Engine& engine, const std::string& message) {
    FeedbackClient* feedback = engine.service<FeedbackClient>();
    if (feedback) feedback->sendUserOpinion(message);
}

}  // namespace zeplara
