#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

namespace zeplara::testing {

// A throw-away content folder: a build list, a layer table and whatever scenes and templates
// a test writes into it.
class TestContent {
public:
    TestContent() : dir_("content") {
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "templates");
        layers({"Default", "A", "B"}, {{"A", "B"}});
    }

    std::string dir() const { return dir_.string(); }

    void write(const std::string& relative, const std::string& text) { dir_.write(relative, text); }
    void layers(const std::vector<std::string>& names, const std::vector<std::pair<std::string, std::string>>& apart) {
        nlohmann::json doc{{"version", 1}, {"layers", names}, {"noContact", nlohmann::json::array()}};
        for (const auto& [a, b] : apart) doc["noContact"].push_back({a, b});
        write("layers.json", doc.dump());
    }
    // Adds a scene to the build list (in call order) with these root objects.
    void scene(const std::string& name, nlohmann::json objects) {
        // A braced single object reaches here as that object rather than a list of one.
        if (objects.is_object()) objects = nlohmann::json::array({objects});
        scenes_.push_back(name);
        write("scenes/" + name + ".json", nlohmann::json{{"version", 1}, {"objects", objects}}.dump());
        nlohmann::json list = nlohmann::json::array();
        for (const auto& scene : scenes_) list.push_back({{"name", scene}, {"file", "scenes/" + scene + ".json"}});
        write("build.json", nlohmann::json{{"version", 1}, {"scenes", list}}.dump());
    }
    void templ(const std::string& name, const nlohmann::json& object) {
        write("templates/" + name + ".json", nlohmann::json{{"version", 1}, {"object", object}}.dump());
    }
    // An engine on this content with the first scene loaded.
    std::unique_ptr<Engine> engine(const std::string& sceneName = "") {
        auto made = engineOn(dir());
        if (made->lastError().empty() && !sceneName.empty()) made->loadSceneNow(sceneName);
        return made;
    }

private:
    TempFolder dir_;
    std::vector<std::string> scenes_;
};

// What loading a damaged scene does once a good one (with an object "Stays") is running: a
// damaged scene must fail with an error and leave the good one as it was.
struct DamagedSceneLoad {
    bool loaded = true;
    std::string error;
    std::string activeScene;
    bool goodObjectStays = false;
    bool anyOfItsObjects = true;  // an object "Obj" of the damaged scene
};

inline DamagedSceneLoad loadDamagedScene(const std::string& sceneText) {
    TestContent content;
    content.scene("Good", {{{"name", "Stays"}}});
    content.scene("Bad", nlohmann::json::array());
    content.write("scenes/Bad.json", sceneText);
    auto engine = content.engine("Good");
    Log::takeCaptured();
    DamagedSceneLoad load;
    load.loaded = engine->loadSceneNow("Bad");
    load.error = engine->lastError();
    load.activeScene = engine->activeSceneName();
    load.goodObjectStays = engine->findObject("Stays") != nullptr;
    load.anyOfItsObjects = engine->findObject("Obj") != nullptr;
    return load;
}

}  // namespace zeplara::testing
