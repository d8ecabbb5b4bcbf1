/*
 * Hands the message to the feedback service, and quietly drops it when the engine has no such
 * service.
 */
#include "menus/HelloMongo.h"

#include "platform/core/Engine.h"
#include "platform/services/FeedbackClient.h"

namespace zeplara {

void HelloMongo::SendUserOpinion(const Engine& engine, const std::string& message) {
    FeedbackClient* feedback = engine.service<FeedbackClient>();
    if (feedback) feedback->sendUserOpinion(message);
}

}  // namespace zeplara
