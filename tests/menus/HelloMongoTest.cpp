#include <gtest/gtest.h>

#include <filesystem>

#include "app/Runner.h"
#include "menus/HelloMongo.h"
#include "platform/core/Engine.h"
#include "platform/services/FeedbackClient.h"

namespace zeplara {
namespace {

// Without a database configured the opinion waits in the outbox, ready for a run that has one.
TEST(HelloMongo, OpinionGoesToTheOutboxOfTheRunningGame) {
    const auto data = std::filesystem::temp_directory_path() / ("zeplara-hello-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    {
        RunOptions options;
        options.contentDir = ZEPLARA_CONTENT_DIR;
        options.dataDir = data.string();
        options.scene = "SelectLevel";
        HeadlessRunner runner(options);
        ASSERT_TRUE(runner.start()) << runner.error();
        FeedbackClient* feedback = runner.engine().service<FeedbackClient>();
        ASSERT_NE(feedback, nullptr);
        const int before = feedback->pendingCount();
        HelloMongo::SendUserOpinion(runner.engine(), "  Great game!\nMore levels please.");
        EXPECT_EQ(feedback->pendingCount(), before + 1);
    }
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace zeplara
