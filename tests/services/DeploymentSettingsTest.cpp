#include "platform/services/DeploymentSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

#include "platform/base/Log.h"
#include "platform/services/RecordingPlatformServices.h"
#include "platform/services/WebAddress.h"
#include "services/ServicesTestSupport.h"

namespace zeplara {
namespace {

const std::string SECRET_URI = "mongodb://zeplara:S3cretPassw0rd@db.example.invalid:27017/orvantdb";

class DeploymentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setStderrEnabled(false);
        Log::takeCaptured();
    }
    void TearDown() override { Log::setStderrEnabled(true); }

    std::filesystem::path file() const { return dir.path() / DeploymentSettings::FILE_NAME; }
    void writeSettings(const std::string& text) const { std::ofstream(file()) << text; }

    DeploymentSettings load() const {
        return DeploymentSettings::load(file(), [this](const std::string& name) -> std::optional<std::string> {
            const auto it = environment.find(name);
            if (it == environment.end()) return std::nullopt;
            return it->second;
        });
    }

    test::TempDir dir;
    std::map<std::string, std::string> environment;
};

TEST_F(DeploymentSettingsTest, DefaultsAreSafeWithNoFileAndNoEnvironment) {
    const DeploymentSettings settings = load();
    EXPECT_EQ(settings.applicationId(), "com.zeplara.game");
    EXPECT_EQ(settings.storeLink(), "https://play.google.com/store/apps/details?id=com.zeplara.game");
    EXPECT_EQ(settings.privacyUrl(), "");
    EXPECT_EQ(settings.analyticsEndpoint(), "");
    EXPECT_EQ(settings.feedbackUri(), "");
    EXPECT_FALSE(settings.cheats().enabled);
    EXPECT_FALSE(settings.cheats().holds(1000, 0.0f, 0.0f));
    EXPECT_EQ(Log::takeCaptured(), "");
}

TEST_F(DeploymentSettingsTest, TheFileSetsValuesAndTheEnvironmentOverridesThem) {
    writeSettings(R"({
        "storeLink": "https://example.com/store/zeplara",
        "privacyUrl": "https://example.com/privacy",
        "applicationId": "com.example.zeplara",
        "analyticsEndpoint": "http://127.0.0.1:9/events",
        "feedbackUri": ")" + SECRET_URI + R"(",
        "cheats": {"pressCount": 7, "soundVolume": 0.0, "musicVolume": 1.0}
    })");
    DeploymentSettings fromFile = load();
    EXPECT_EQ(fromFile.storeLink(), "https://example.com/store/zeplara");
    EXPECT_EQ(fromFile.privacyUrl(), "https://example.com/privacy");
    EXPECT_EQ(fromFile.applicationId(), "com.example.zeplara");
    EXPECT_EQ(fromFile.analyticsEndpoint(), "http://127.0.0.1:9/events");
    EXPECT_EQ(fromFile.feedbackUri(), SECRET_URI);
    EXPECT_TRUE(fromFile.cheats().holds(7, 0.0f, 1.0f));

    environment = {{"ZEPLARA_STORE_LINK", "https://example.org/s"},
                   {"ZEPLARA_PRIVACY_URL", "https://example.org/p"},
                   {"ZEPLARA_APP_ID", "org.example.other"},
                   {"ZEPLARA_ANALYTICS_ENDPOINT", ""},  // Set but empty: turns the path off.
                   {"ZEPLARA_FEEDBACK_URI", "mongodb://127.0.0.1:1/"},
                   {"ZEPLARA_CHEATS", "off"}};
    DeploymentSettings overridden = load();
    EXPECT_EQ(overridden.storeLink(), "https://example.org/s");
    EXPECT_EQ(overridden.privacyUrl(), "https://example.org/p");
    EXPECT_EQ(overridden.applicationId(), "org.example.other");
    EXPECT_EQ(overridden.analyticsEndpoint(), "");
    EXPECT_EQ(overridden.feedbackUri(), "mongodb://127.0.0.1:1/");
    EXPECT_FALSE(overridden.cheats().enabled);
    EXPECT_EQ(Log::takeCaptured(), "");
}

TEST_F(DeploymentSettingsTest, TheStorePageFollowsTheIdentifierUnlessALinkIsGiven) {
    environment = {{"ZEPLARA_APP_ID", "org.example.balloons"}};
    EXPECT_EQ(load().storeLink(), "https://play.google.com/store/apps/details?id=org.example.balloons");
}

TEST_F(DeploymentSettingsTest, AMalformedFileIsReportedWithoutTheSecretAndDefaultsAreUsed) {
    const std::string MALFORMED[] = {
        R"({"feedbackUri": ")" + SECRET_URI,                         // cut short inside the secret
        R"({"feedbackUri": ")" + SECRET_URI + R"(" "storeLink": "y"})",  // missing comma after it
        R"({"feedbackUri": )" + SECRET_URI + "}",                     // unquoted
        R"(["not", "an", "object"])",
    };
    for (const std::string& content : MALFORMED) {
        SCOPED_TRACE(content);
        writeSettings(content);
        const DeploymentSettings settings = load();
        EXPECT_EQ(settings.feedbackUri(), "");
        EXPECT_EQ(settings.applicationId(), "com.zeplara.game");
        const std::string log = Log::takeCaptured();
        EXPECT_NE(log.find("[warning] settings:"), std::string::npos) << log;
        EXPECT_EQ(log.find("S3cretPassw0rd"), std::string::npos) << log;
        EXPECT_EQ(log.find("db.example.invalid"), std::string::npos) << log;
    }
}

TEST_F(DeploymentSettingsTest, BadValuesFallBackToTheirDefaultsAndNameOnlyTheirSource) {
    writeSettings(R"json({"storeLink": 42, "privacyUrl": "javascript:alert(1)", "applicationId": "not an id",
                      "feedbackUri": "S3cretPassw0rd@db.example.invalid", "colour": "red"})json");
    environment = {{"ZEPLARA_ANALYTICS_ENDPOINT", "file:///etc/passwd"},
                   {"ZEPLARA_FEEDBACK_URI", "http://S3cretPassw0rd@db.example.invalid/"}};
    const DeploymentSettings settings = load();
    EXPECT_EQ(settings.storeLink(), "https://play.google.com/store/apps/details?id=com.zeplara.game");
    EXPECT_EQ(settings.privacyUrl(), "");
    EXPECT_EQ(settings.applicationId(), "com.zeplara.game");
    EXPECT_EQ(settings.analyticsEndpoint(), "");
    EXPECT_EQ(settings.feedbackUri(), "");
    const std::string log = Log::takeCaptured();
    for (const char* named : {"\"storeLink\"", "\"privacyUrl\"", "\"applicationId\"", "\"feedbackUri\"",
                              "\"colour\"", "ZEPLARA_ANALYTICS_ENDPOINT", "ZEPLARA_FEEDBACK_URI"}) {
        EXPECT_NE(log.find(named), std::string::npos) << named << "\n" << log;
    }
    EXPECT_EQ(log.find("S3cretPassw0rd"), std::string::npos) << log;
}

TEST_F(DeploymentSettingsTest, APrivacyLinkThatIsNoAddressIsRefused) {
    for (const char* link : {"http://[::1", "https://\xC3\xBCn\xC3\xAF.example/\xC3\xA9", "https://user@example.com/"}) {
        SCOPED_TRACE(link);
        writeSettings(nlohmann::json({{"privacyUrl", link}}).dump());
        EXPECT_EQ(load().privacyUrl(), "");
    }
    writeSettings(nlohmann::json({{"privacyUrl", "https://[2001:db8::1]:8443/privacy"}}).dump());
    EXPECT_EQ(load().privacyUrl(), "https://[2001:db8::1]:8443/privacy");
}

TEST_F(DeploymentSettingsTest, AStoreLinkIsTakenWhenTheStorePageOpenerWouldOpenIt) {
    const std::string fallback = "https://play.google.com/store/apps/details?id=com.zeplara.game";
    const struct {
        const char* link;
        bool taken;
    } cases[] = {
        {"market://details?id=com.zeplara.game", true},
        {"https://example.com/store/zeplara", true},
        {"market://", false},
        {"market://details?id=a b", false},
        {"market:details?id=com.zeplara.game", false},
        {"marketplace://details?id=com.zeplara.game", false},
        {"ftp://example.com/zeplara", false},
        {"http://[::1", false},
        {"https://\xC3\xBCn\xC3\xAF.example/\xC3\xA9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        for (const bool fromEnvironment : {false, true}) {
            environment.clear();
            if (fromEnvironment) {
                writeSettings("{}");
                environment["ZEPLARA_STORE_LINK"] = c.link;
            } else {
                writeSettings(nlohmann::json({{"storeLink", c.link}}).dump());
            }
            const DeploymentSettings settings = load();
            EXPECT_EQ(settings.storeLink(), c.taken ? std::string(c.link) : fallback);
            // What the settings keep, the store page opener opens.
            RecordingPlatformServices platform(settings.applicationId(), dir.path());
            platform.configureStorePage(settings.storeLink(), DeploymentSettings::STORE_SCHEME);
            EXPECT_TRUE(platform.openStorePage());
            EXPECT_EQ(platform.lastOpenedUrl(), std::optional<std::string>(settings.storeLink()));
        }
    }
}

TEST_F(DeploymentSettingsTest, CheatsConditionsParseOrStayOff) {
    struct Case {
        const char* text;
        bool enabled;
        int presses;
        float sound;
        float music;
    };
    const Case CASES[] = {
        {"7:0:1", true, 7, 0.0f, 1.0f},
        {"12:0.25:0.5", true, 12, 0.25f, 0.5f},
        {"off", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"0:0:1", false, 0, 0, 0},      // no presses needed would show them to everyone
        {"7:1.5:1", false, 0, 0, 0},    // a volume outside 0..1 can never be met
        {"7.5:0:1", false, 0, 0, 0},
        {"7:0", false, 0, 0, 0},
        {"7:0:1:9", false, 0, 0, 0},
        {"seven", false, 0, 0, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        environment = {{"ZEPLARA_CHEATS", c.text}};
        const CheatsCondition cheats = load().cheats();
        EXPECT_EQ(cheats.enabled, c.enabled);
        if (!c.enabled) continue;
        EXPECT_EQ(cheats.pressCount, c.presses);
        EXPECT_FLOAT_EQ(cheats.soundVolume, c.sound);
        EXPECT_FLOAT_EQ(cheats.musicVolume, c.music);
    }
}

TEST_F(DeploymentSettingsTest, TheCheatsConditionNeedsThePressesAndBothVolumes) {
    const CheatsCondition cheats{true, 7, 0.0f, 1.0f};
    EXPECT_FALSE(cheats.holds(6, 0.0f, 1.0f));
    EXPECT_TRUE(cheats.holds(7, 0.0f, 1.0f));
    EXPECT_TRUE(cheats.holds(8, 0.004f, 0.996f));  // a slider a hair off its end still counts
    EXPECT_FALSE(cheats.holds(7, 0.1f, 1.0f));
    EXPECT_FALSE(cheats.holds(7, 0.0f, 0.9f));
}

TEST(WebAddressTest, OnlyHttpAndHttpsAddressesWithAHostPass) {
    struct Case {
        std::string address;
        bool ok;
    };
    const Case CASES[] = {
        {"https://play.google.com/store/apps/details?id=com.zeplara.game", true},
        {"http://127.0.0.1:8080/events", true},
        {"HTTPS://Example.com", true},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--option", false},
        {"", false},
        // The host: a DNS name of ASCII labels, an IPv4 address or a bracketed IPv6 one.
        {"http://[::1", false},
        {"http://[::1]", true},
        {"http://[::1]:8080/events", true},
        {"http://[2001:db8:0:0:0:0:2:1]/", true},
        {"http://[::ffff:192.0.2.1]/", true},
        {"http://[1::2::3]/", false},
        {"http://[::g]/", false},
        {"http://[1:2:3:4:5:6:7:8:9]/", false},
        {"http://[::1]x/", false},
        {"http://::1/", false},
        {"https://\xC3\xBCn\xC3\xAF.example/\xC3\xA9", false},
        {"https://xn--n-eha2c.example/%C3%A9", true},
        {"https://-bad.example/", false},
        {"https://a..b/", false},
        {"https://exa_mple.com/", false},
        {"https://1.2.3.4/", true},
        {"https://256.1.1.1/", false},
        {"https://1.2.3/", false},
        {"https://" + std::string(64, 'a') + ".example/", false},
        {"https://user@example.com/", false},
        {"https://example.com\\@evil.example/", false},
        // The port: 1 to 65535, never empty.
        {"http://example.com:443/", true},
        {"http://example.com:/", false},
        {"http://example.com:0/", false},
        {"http://example.com:65536/", false},
        {"http://example.com:80x/", false},
        // The rest: the characters an address holds, anything else percent-encoded.
        {"https://example.com/a%20b?q=1&r=a:b@c#top", true},
        {"https://example.com/a%2", false},
        {"https://example.com/a%zz", false},
        {"https://example.com/#a#b", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com/<tag>", false},
        {"https://example.com/" + std::string(2040, 'a'), false},
    };
    for (const Case& c : CASES) EXPECT_EQ(isWebAddress(c.address), c.ok) << c.address.substr(0, 80);
}

TEST(WebAddressTest, StoreAddressesAreParsedTheSameWayInTheirOwnScheme) {
    struct Case {
        const char* address;
        const char* scheme;
        bool ok;
    };
    const Case CASES[] = {
        {"market://details?id=com.zeplara.game", "market", true},
        {"MARKET://details?id=com.zeplara.game", "market", true},
        {"market://details?id=com.zeplara.game", "", false},
        {"market://details?id=com.zeplara.game", "itms-apps", false},
        {"market://", "market", false},
        {"market://details?id=a b", "market", false},
        {"market://[::1?id=a", "market", false},
        {"market://d\xC3\xA9tails?id=a", "market", false},
        {"https://example.com/", "market", false},
    };
    for (const Case& c : CASES) EXPECT_EQ(isStoreAddress(c.address, c.scheme), c.ok) << c.address << " " << c.scheme;
    const auto parsed = parseWebAddress("HTTP://[::1]:8080/a?b#c");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->scheme, "http");
    EXPECT_EQ(parsed->host, "::1");
    EXPECT_EQ(parsed->port, 8080);
    EXPECT_EQ(parsed->rest, "/a?b#c");
}

}  // namespace
}  // namespace zeplara
