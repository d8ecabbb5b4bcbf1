#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ClassWideState.h"
#include "app/Runner.h"
#include "menus/ShareNote.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/services/PlatformServices.h"
#include "state/GameStatus.h"

namespace zeplara {
namespace {

// The title screen run headless, one physics step (0.02 s) per frame, with its own data folder.
class TitleShare : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        Log::setThreshold(LogLevel::Error);
        data = std::filesystem::temp_directory_path() /
               ("zeplara-share-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(data);
        resetClassWideState();
        RunOptions options;
        options.contentDir = ZEPLARA_CONTENT_DIR;
        options.dataDir = data.string();
        options.scene = "TitleScene";
        runner = std::make_unique<HeadlessRunner>(options);
        ASSERT_TRUE(runner->start()) << runner->error();
        frames(2);
    }
    void TearDown() override {
        runner.reset();
        std::filesystem::remove_all(data);
        resetClassWideState();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(runner->advance()) << runner->error();
    }
    void clickShare() {
        std::string error;
        ASSERT_TRUE(UiEventSystem::click(*runner->engine().findObject("Canvas/ShareButton"), error)) << error;
    }
    bool noteShown() {
        GameObject* note = runner->engine().findObject("Canvas/CopiedNote");
        return note && note->activeInTree();
    }
    std::filesystem::path data;
    std::unique_ptr<HeadlessRunner> runner;
};

TEST_F(TitleShare, ShareShowsACopiedNoteForAMomentAndAnotherShareRestartsIt) {
    EXPECT_FALSE(noteShown()) << "nothing to tell before a share";
    clickShare();
    ASSERT_TRUE(runner->engine().service<PlatformServices>()->lastShare()) << "the share itself still happens";
    ASSERT_TRUE(noteShown());
    GameObject* label = runner->engine().findObject("Canvas/CopiedNote/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<UIText>()->text, "Copied");

    frames(50);  // one second
    EXPECT_TRUE(noteShown()) << "long enough to read";
    clickShare();
    frames(50);
    EXPECT_TRUE(noteShown()) << "the second share restarted the note's time";
    frames(30);
    EXPECT_FALSE(noteShown()) << "and it goes after a second and a half";
    frames(100);
    EXPECT_FALSE(noteShown()) << "for good";
}

}  // namespace
}  // namespace zeplara
