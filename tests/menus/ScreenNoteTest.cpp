/*
 * Checks the short note a screen shows after a button press: that a page could not be opened, that
 * none is set, or thanks for an opinion sent. The screen tests start a scene, press the real
 * button and read the label under Canvas/Note. Whether a page opens is decided by the recording
 * platform service, so no browser is involved. The last test calls the text builder directly,
 * without a scene.
 */
#include "ShopFixture.h"
#include "menus/ScreenNote.h"
#include "menus/SelectLevelController.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UITextInput.h"
#include "platform/services/RecordingPlatformServices.h"

namespace zeplara::testing {
namespace {

class ScreenNotes : public ShopFixture {
protected:
    // The service belongs to the running engine, so call this after start. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    void browserMissing(bool missing) {
        auto* platform = dynamic_cast<RecordingPlatformServices*>(engine().service<PlatformServices>());
        ASSERT_NE(platform, nullptr);
        platform->setBrowserMissing(missing);
    }
    // A hidden note reads as the empty string, whatever text its label still holds.
    std::string note() { return shown("Canvas/Note") ? component<UIText>("Canvas/Note/Label").text : ""; }
    SelectLevelController& levels() { return component<SelectLevelController>("SceneController"); }
};

// Has to match the privacyUrl written out in the settings below, since the expected messages are
// built from it.
const std::string PRIVACY = "https://example.com/privacy";

// A page button whose page does not open says so, naming the address; one whose page opens, or
// a page that opens after all, shows nothing.
TEST_F(ScreenNotes, APageThatDoesNotOpenIsNamedOnScreen) {
    // A missing privacyUrl is reported even when a browser is there, while a missing storeLink
    // shows no note: the two buttons treat an absent setting differently.
    const struct {
        const char* scene;
        const char* button;
        const char* settings;
        bool browser;
        std::string said;
    } cases[] = {
        {"TitleScene", "Canvas/PrivacyButton", R"({"privacyUrl": "https://example.com/privacy"})", false,
         "Could not open " + PRIVACY},
        {"TitleScene", "Canvas/PrivacyButton", R"({"privacyUrl": "https://example.com/privacy"})", true, ""},
        {"TitleScene", "Canvas/PrivacyButton", "{}", true, "No page is set to open"},
        {"Settings", "Canvas/PrivacyButton", R"({"privacyUrl": "https://example.com/privacy"})", false,
         "Could not open " + PRIVACY},
        {"Settings", "Canvas/PrivacyButton", R"({"privacyUrl": "https://example.com/privacy"})", true, ""},
        {"SelectLevel", "Canvas/RateOurGame2/Panel/YesButton",
         R"({"storeLink": "market://details?id=com.zeplara.game"})", false,
         "Could not open market://details?id=com.zeplara.game"},
        {"SelectLevel", "Canvas/RateOurGame2/Panel/YesButton", "{}", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.settings + (c.browser ? " with" : " without") + " a browser");
        // Set before the scene starts, so that the run begins with this case's settings.
        deploymentSettings(c.settings);
        start(c.scene);
        browserMissing(!c.browser);
        // The Yes button sits in a popup, which has to be open before it can be pressed.
        if (std::string(c.scene) == "SelectLevel") levels().ShowRateOurGame2();
        EXPECT_EQ(note(), "");
        click(c.button);
        EXPECT_EQ(note(), c.said);
        // With no note expected there is nothing to wait out, so the 200 frames are spent only on
        // cases that showed one.
        if (c.said.empty()) continue;
        // A few seconds later the note is gone by itself.
        frames(200);
        EXPECT_EQ(note(), "");
    }
}

TEST_F(ScreenNotes, ASentOpinionIsThankedAndAnEmptyOneIsNot) {
    for (const std::string opinion : {"Lovely chickens", ""}) {
        SCOPED_TRACE("opinion \"" + opinion + "\"");
        start("SelectLevel");
        levels().ShowSendOpinion();
        component<UITextInput>("Canvas/SendOpinion/Panel/Input").setText(opinion);
        click("Canvas/SendOpinion/Panel/SendButton");
        // The popup closes for an empty opinion as well; only the thanks are left out.
        EXPECT_FALSE(shown("Canvas/SendOpinion"));
        EXPECT_EQ(note(), opinion.empty() ? "" : ScreenNote::THANK_YOU);
    }
}

TEST(ScreenNoteText, ALongAddressIsQuotedShortAndEscaped) {
    const std::string text = ScreenNote::pageNotOpenedText("https://example.com/" + std::string(500, 'a') + "\n");
    // The address is 521 characters long with its newline. The bound allows the 15 characters of
    // the opening words, QUOTED_ADDRESS for the address and 3 more.
    EXPECT_LE(text.size(), std::string("Could not open ").size() + ScreenNote::QUOTED_ADDRESS + 3);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace zeplara::testing
