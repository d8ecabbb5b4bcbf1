/*
 * Builds the deployment settings from built-in defaults, then a JSON file, then environment
 * variables, each later source overriding the earlier. String settings run through one table that
 * pairs a file key and a variable name with a check and a destination field, while the cheat
 * condition has its own parsers that meet in a single range check. Bad input is logged and does
 * not stop loading. The store link is completed last because it can depend on the final
 * application identifier.
 */
#include "platform/services/DeploymentSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/base/JsonFile.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/services/WebAddress.h"

namespace zeplara {
namespace {

// A slider never lands exactly on a value; this much either side counts as on it.
constexpr float VOLUME_TOLERANCE = 0.01f;
constexpr int MAX_CHEAT_PRESSES = 1000;
constexpr const char* STORE_PAGE_PREFIX = "https://play.google.com/store/apps/details?id=";

// Must list each file key that load reads; one missing here would still be applied but also be
// reported as unknown.
const std::set<std::string> FILE_KEYS = {"storeLink",         "privacyUrl",  "applicationId",
                                         "analyticsEndpoint", "feedbackUri", "cheats"};

// Wants at least two dot-separated segments, each starting with a letter and going on with
// letters, digits or underscores. "com.example" passes; "game" has one segment, "a..b" an empty
// one and "a.1b" a segment starting with a digit, so all three are refused.
bool isApplicationId(const std::string& id) {
    if (id.empty() || id.size() > 255) return false;
    int segments = 0;
    bool segmentStart = true;
    for (const char c : id) {
        if (c == '.') {
            if (segmentStart) return false;
            segmentStart = true;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digitOrUnderscore = (c >= '0' && c <= '9') || c == '_';
        if (segmentStart) {
            if (!letter) return false;
            ++segments;
            segmentStart = false;
        } else if (!letter && !digitOrUnderscore) {
            return false;
        }
    }
    // A trailing dot leaves segmentStart set, which is how "a.b." is refused.
    return !segmentStart && segments >= 2;
}

// Checks only the scheme and the absence of control characters; host and options are not examined.
bool isFeedbackUri(const std::string& uri) {
    const bool mongoScheme = uri.rfind("mongodb://", 0) == 0 || uri.rfind("mongodb+srv://", 0) == 0;
    if (!mongoScheme) return false;
    for (const char c : uri) {
        // Where char is signed, bytes of 0x80 and above would be negative and be mistaken for
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool isVolume(double value) { return std::isfinite(value) && value >= 0.0 && value <= 1.0; }

// Takes doubles so that a fraction or a huge number is refused before the narrowing cast to int.
// NaN needs the explicit finite test because it passes both range comparisons. `out` is written
// only on success.
bool makeCheats(double presses, double sound, double music, CheatsCondition& out) {
    if (!std::isfinite(presses) || presses < 1 || presses > MAX_CHEAT_PRESSES) return false;
    if (presses != std::floor(presses) || !isVolume(sound) || !isVolume(music)) return false;
    out = {true, static_cast<int>(presses), static_cast<float>(sound), static_cast<float>(music)};
    return true;
}

// "off", "" or "PRESSES:SOUND:MUSIC", e.g. "7:0:1".
bool parseCheats(const std::string& text, CheatsCondition& out) {
    if (text.empty() || text == "off") {
        out = {};
        return true;
    }
    std::istringstream in(text);
    double presses = 0;
    double sound = 0;
    double music = 0;
    char colon1 = 0;
    char colon2 = 0;
    // Extraction skips blanks, so "7 : 0 : 1" reads like "7:0:1"; a missing part such as "7:0"
    // fails here.
    if (!(in >> presses >> colon1 >> sound >> colon2 >> music) || colon1 != ':' || colon2 != ':') {
        return false;
    }
    in >> std::ws;
    // Only end of input matters: std::ws may set the fail bit when the stream has already ended,
    // so the stream's own state is not tested. "7:0:1x" stops at the x and is refused.
    return in.eof() && makeCheats(presses, sound, music, out);
}

// Null and false mean off, a string follows the same syntax as the environment variable, and an
// object gives three numbers. Anything else, true included, is refused.
bool cheatsFromJson(const nlohmann::json& value, CheatsCondition& out) {
    if (value.is_null() || (value.is_boolean() && !value.get<bool>())) {
        out = {};
        return true;
    }
    if (value.is_string()) return parseCheats(value.get<std::string>(), out);
    if (!value.is_object()) return false;
    const auto number = [&](const char* key) {
        const auto it = value.find(key);
        // A missing or non-numeric entry becomes NaN, which makeCheats refuses, so a half-filled
        // object cannot switch cheats on.
        return it != value.end() && it->is_number() ? it->get<double>() : NAN;
    };
    return makeCheats(number("pressCount"), number("soundVolume"), number("musicVolume"), out);
}

using Check = bool (*)(const std::string&);

// Empty counts as valid here, so a later source can clear an address that an earlier one set.
bool isOptionalWebAddress(const std::string& value) { return value.empty() || isWebAddress(value); }
bool isOptionalFeedbackUri(const std::string& value) { return value.empty() || isFeedbackUri(value); }
// A web page, or the store's own page in its scheme.
bool isStoreLinkValue(const std::string& value) {
    return isWebAddress(value) || isStoreAddress(value, DeploymentSettings::STORE_SCHEME);
}

// One string setting: where it is read from and what it must look like. A rejected value is
// named by where it came from only, so the secret never reaches the log.
struct StringSetting {
    const char* fileKey;
    const char* envName;
    Check check;
    std::string DeploymentSettings::*field;
};

std::optional<nlohmann::json> readFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code form does not throw. A file that is not there is normal and gives no warning,
    // unlike one that cannot be parsed.
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    nlohmann::json root;
    std::string failure;
    // The parser's own message quotes the text near the fault, which may be the secret.
    if (!JsonFile::read(file.string(), root, failure, JsonFile::Quote::Position)) {
        Log::warning("settings: " + failure + "; using defaults");
        return std::nullopt;
    }
    if (root.is_object()) return root;
    Log::warning("settings: " + printablePath(file.string()) + " is not a JSON object; using defaults");
    return std::nullopt;
}

// Names the unknown keys of the file in one line: each escaped and shortened, the first few
// only, so a hostile file cannot flood or forge the log.
void reportUnknownKeys(const nlohmann::json& root, const std::filesystem::path& file) {
    constexpr std::size_t NAMED = 5;
    constexpr std::size_t KEY_BYTES = 40;
    std::string named;
    std::size_t unknown = 0;
    for (const auto& item : root.items()) {
        if (FILE_KEYS.count(item.key()) != 0) continue;
        // Goes on counting past the limit without naming: seven unknown keys give five names and
        // "and 2 more".
        if (++unknown > NAMED) continue;
        named += (named.empty() ? "\"" : ", \"") + printableText(item.key(), KEY_BYTES) + "\"";
    }
    if (unknown == 0) return;
    if (unknown > NAMED) named += " and " + std::to_string(unknown - NAMED) + " more";
    Log::warning("settings: " + std::string(unknown == 1 ? "unknown key " : "unknown keys ") + named + " in " +
                 printablePath(file.string()) + " ignored");
}

}  // namespace

// The press count is a minimum, while both volumes must lie near their targets. For "7:0:1", 9
// presses with sound 0.005 and music 0.995 hold; sound 0.02 does not.
bool CheatsCondition::holds(int presses, float sound, float music) const {
    return enabled && presses >= pressCount && std::fabs(sound - soundVolume) <= VOLUME_TOLERANCE &&
           std::fabs(music - musicVolume) <= VOLUME_TOLERANCE;
}

DeploymentSettings::Environment DeploymentSettings::processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        // An unset variable differs from one set to nothing: the first leaves the setting alone,
        // the second is checked as an empty value. The text is copied because getenv's pointer may
        // not survive later changes to the environment.
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

DeploymentSettings::DeploymentSettings() : applicationId_(DEFAULT_APPLICATION_ID) {}

DeploymentSettings DeploymentSettings::load(const std::filesystem::path& file, const Environment& environment) {
    DeploymentSettings settings;
    const StringSetting strings[] = {
        {"storeLink", ENV_STORE_LINK, &isStoreLinkValue, &DeploymentSettings::storeLink_},
        {"privacyUrl", ENV_PRIVACY_URL, &isOptionalWebAddress, &DeploymentSettings::privacyUrl_},
        {"applicationId", ENV_APP_ID, &isApplicationId, &DeploymentSettings::applicationId_},
        {"analyticsEndpoint", ENV_ANALYTICS_ENDPOINT, &isOptionalWebAddress,
         &DeploymentSettings::analyticsEndpoint_},
        {"feedbackUri", ENV_FEEDBACK_URI, &isOptionalFeedbackUri, &DeploymentSettings::feedbackUri_},
    };
    // A refused value leaves the field untouched. The log line gets the origin but not the value.
    const auto take = [&](const StringSetting& setting, const std::string& value,
                          const std::string& origin) {
        if (setting.check(value)) {
            settings.*setting.field = value;
        } else {
            Log::warning(std::string("settings: ") + origin + " is not a valid value; using the default");
        }
    };

    if (const auto root = readFile(file)) {
        reportUnknownKeys(*root, file);
        for (const auto& setting : strings) {
            const auto it = root->find(setting.fileKey);
            if (it == root->end()) continue;
            const std::string origin = std::string("\"") + setting.fileKey + "\" in " + printablePath(file.string());
            if (!it->is_string()) {
                Log::warning("settings: " + origin + " must be a string; using the default");
                continue;
            }
            take(setting, it->get<std::string>(), origin);
        }
        if (const auto it = root->find("cheats"); it != root->end()) {
            if (!cheatsFromJson(*it, settings.cheats_)) {
                Log::warning("settings: \"cheats\" in " + printablePath(file.string()) +
                             " is not a valid condition; cheats stay off");
                // Makes sure a refused condition ends as off, whatever the field held.
                settings.cheats_ = {};
            }
        }
    }

    // Runs after the file pass, so a valid variable replaces the file's value.
    for (const auto& setting : strings) {
        if (const auto value = environment(setting.envName)) take(setting, *value, setting.envName);
    }
    if (const auto value = environment(ENV_CHEATS)) {
        if (!parseCheats(*value, settings.cheats_)) {
            Log::warning(std::string("settings: ") + ENV_CHEATS + " is not a valid condition; cheats stay off");
            // Unlike the strings, a malformed variable also cancels a valid condition from the
            // file: doubt leaves cheats off.
            settings.cheats_ = {};
        }
    }
    // The store page follows the identifier unless a link was given.
    if (settings.storeLink_.empty()) settings.storeLink_ = STORE_PAGE_PREFIX + settings.applicationId_;
    return settings;
}

}  // namespace zeplara
