#include <gtest/gtest.h>

#include "menus/HelloMongo.h"
#include "platform/core/Engine.h"
#include "platform/services/FeedbackClient.h"
#include "support/ShippedRun.h"

namespace zeplara {
namespace {

// Without a database configured the opinion waits in the outbox, ready for a run that has one.
TEST(HelloMongo, OpinionGoesToTheOutboxOfTheRunningGame) {
    testing::ShippedRun run("hello");
    run.open("SelectLevel");
    ASSERT_FALSE(HasFatalFailure());
    FeedbackClient* feedback = run.engine().service<FeedbackClient>();
    ASSERT_NE(feedback, nullptr);
    const int before = feedback->pendingCount();
    HelloMongo::SendUserOpinion(run.engine(), "  Great game!\nMore levels please.");
    EXPECT_EQ(feedback->pendingCount(), before + 1);
}

}  // namespace
}  // namespace zeplara
