#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zeplara {

// When the settings screen reveals its maintenance buttons: after enough presses of the
// game-speed button while the stored sound and music volumes sit at set values. Off by default.
struct CheatsCondition {
    bool enabled = false;     // false: the buttons never show
    int pressCount = 0;       // presses of the game-speed button needed, at least 1
    float soundVolume = 0.0f; // the stored sound volume needed, 0..1
    float musicVolume = 0.0f; // the stored music volume needed, 0..1

    // True when enabled, `presses` has reached pressCount and both volumes (0..1) match theirs.
    bool holds(int presses, float sound, float music) const;
};

// The deployment values of the game: a settings file in the data folder, each value overridable
// by an environment variable, with safe defaults (empty endpoint and connection string: those
// features are off). The feedback connection string is a secret and is never logged.
// The file is one JSON object with any of "storeLink", "privacyUrl", "applicationId",
// "analyticsEndpoint", "feedbackUri" (strings) and "cheats" ({"pressCount", "soundVolume",
// "musicVolume"}, or "off").
class DeploymentSettings final {
public:
    // Looks an environment variable up; nothing when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    // The settings file's name inside the data folder.
    static constexpr const char* FILE_NAME = "settings.json";
    // The phone store's own scheme ("market://details?id=..."): the only one beside http(s) a
    // store link may use, here and in the store page opener.
    static constexpr const char* STORE_SCHEME = "market";
    // The identifier used when none is set.
    static constexpr const char* DEFAULT_APPLICATION_ID = "com.zeplara.game";
    // The environment variables that override the file, one per value; ZEPLARA_CHEATS reads
    // "PRESSES:SOUND:MUSIC" (e.g. "7:0:1") or "off".
    static constexpr const char* ENV_STORE_LINK = "ZEPLARA_STORE_LINK";
    static constexpr const char* ENV_PRIVACY_URL = "ZEPLARA_PRIVACY_URL";
    static constexpr const char* ENV_APP_ID = "ZEPLARA_APP_ID";
    static constexpr const char* ENV_ANALYTICS_ENDPOINT = "ZEPLARA_ANALYTICS_ENDPOINT";
    static constexpr const char* ENV_FEEDBACK_URI = "ZEPLARA_FEEDBACK_URI";
    static constexpr const char* ENV_CHEATS = "ZEPLARA_CHEATS";

    // The process environment (getenv).
    static Environment processEnvironment();

    // Reads `file` (a missing file is fine), then applies the environment. A malformed file or
    // value is reported in the log (never with the secret in it) and its defaults are used.
    static DeploymentSettings load(const std::filesystem::path& file,
                         const Environment& environment = processEnvironment());

    // All defaults.
    DeploymentSettings();

    // The game's store page, shared with friends (defaults to the Play Store page of the id).
    const std::string& storeLink() const { return storeLink_; }
    // The maker's privacy-policy page; empty when none is set.
    const std::string& privacyUrl() const { return privacyUrl_; }
    // The application identifier, as reverse-domain name.
    const std::string& applicationId() const { return applicationId_; }
    // Where custom analytics events are posted; empty means that path is off.
    const std::string& analyticsEndpoint() const { return analyticsEndpoint_; }
    // The feedback database's MongoDB connection string; a secret; empty means feedback is off.
    const std::string& feedbackUri() const { return feedbackUri_; }
    // The unlock condition of the settings screen's maintenance buttons.
    const CheatsCondition& cheats() const { return cheats_; }

private:
    std::string storeLink_;
    std::string privacyUrl_;
    std::string applicationId_;
    std::string analyticsEndpoint_;
    std::string feedbackUri_;
    CheatsCondition cheats_;
};

}  // namespace zeplara
