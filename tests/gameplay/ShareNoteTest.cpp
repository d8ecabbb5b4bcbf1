/*
 * Clicks the title screen's share button and follows the "Copied" note through its time on screen.
 * Time is counted in frames of 0.02 s, and the note should last 1.5 s, or 75 frames, from the
 * latest share.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/ShareNote.h"
#include "platform/core/Engine.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/services/PlatformServices.h"
#include "state/GameStatus.h"
#include "support/ShippedRun.h"

namespace zeplara {
namespace {

// The title screen run headless, one physics step (0.02 s) per frame, with its own data folder.
class TitleShare : public ::testing::Test, public testing::ShippedRun {
protected:
    TitleShare() : ShippedRun("share") {}
    void SetUp() override {
        open("TitleScene");
        frames(2);
    }
    void clickShare() {
        std::string error;
        ASSERT_TRUE(UiEventSystem::click(*runner->engine().findObject("Canvas/ShareButton"), error)) << error;
    }
    bool noteShown() {
        // A note that does not exist counts as hidden, and so does one under an inactive parent.
        GameObject* note = runner->engine().findObject("Canvas/CopiedNote");
        return note && note->activeInTree();
    }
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
    // Now 100 frames, or 2 s, after the first share: the note would be gone had the second not
    // restarted it.
    frames(50);
    EXPECT_TRUE(noteShown()) << "the second share restarted the note's time";
    // Makes 80 frames since the second share, 1.6 s, just past the note's time.
    frames(30);
    EXPECT_FALSE(noteShown()) << "and it goes after a second and a half";
    frames(100);
    EXPECT_FALSE(noteShown()) << "for good";
}

}  // namespace
}  // namespace zeplara
